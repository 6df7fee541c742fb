/*
 * Emits, moves and draws particles as camera-facing quads. Each step enters through
 * step_simulation, and advance first ages the living particles, then lets run_emission add new
 * ones, then refreshes the bounds. Emission works on a clock that excludes the start delay and
 * hands every new particle the age it would have by the end of the step, so results depend little
 * on frame rate. The state and the particle list together decide whether a system is alive, and
 * the step that ends its life runs the stop action.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/default_textures.h"

namespace engine {

namespace {
constexpr float pi = 3.14159265358979f;
constexpr float gravity = 9.81f;

// Uniform z and uniform angle give directions spread evenly over the sphere. The max keeps
// rounding from putting a negative number under the root.
Vec3 random_unit(float u, float v) {
  const float z = u * 2 - 1;
  const float a = v * 2 * pi;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

// Setting the lowest bit keeps the seed from being zero, a state xorshift can never leave.
ParticleSystem::ParticleSystem() : rng_(uint32_t(Random::generator()()) | 1u) {}

// Clocks, state and particles are left out on purpose, so they start from their defaults, and the
// seed is new so that copies don't emit in lockstep. A new setting has to be added to this list or
// copies will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Cloneable(o),
      duration(o.duration),
      looping(o.looping),
      start_delay(o.start_delay),
      play_on_awake(o.play_on_awake),
      start_lifetime(o.start_lifetime),
      start_speed(o.start_speed),
      start_size(o.start_size),
      start_rotation(o.start_rotation),
      start_color(o.start_color),
      gravity_modifier(o.gravity_modifier),
      simulation_space(o.simulation_space),
      simulation_speed(o.simulation_speed),
      use_unscaled_time(o.use_unscaled_time),
      max_particles(o.max_particles),
      stop_action(o.stop_action),
      emission_enabled(o.emission_enabled),
      rate_over_time(o.rate_over_time),
      rate_over_distance(o.rate_over_distance),
      bursts(o.bursts),
      shape(o.shape),
      color_over_lifetime_enabled(o.color_over_lifetime_enabled),
      color_over_lifetime(o.color_over_lifetime),
      size_over_lifetime_enabled(o.size_over_lifetime_enabled),
      size_over_lifetime(o.size_over_lifetime),
      velocity_over_lifetime(o.velocity_over_lifetime),
      drag(o.drag),
      angular_velocity(o.angular_velocity),
      texture(o.texture),
      blend(o.blend),
      tint(o.tint),
      rng_(uint32_t(Random::generator()()) | 1u) {}

float ParticleSystem::rand01() {
  // xorshift32: cheap, and each system has its own stream.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

std::vector<ParticleSystem*> ParticleSystem::family(bool with_children) {
  if (!with_children || !attached()) return {this};
  return object().get_components_in_children<ParticleSystem>(true);
}

void ParticleSystem::restart() {
  state_ = State::playing;
  emitting_ = true;
  elapsed_ = 0;
  cycle_time_ = 0;
  rate_carry_ = 0;
  distance_carry_ = 0;
  has_last_origin_ = false;
}

// Paused systems go on where they were, stopped ones start their clocks from zero, and those
// already playing are left alone. Particles still alive from an earlier run stay.
void ParticleSystem::play(bool with_children) {
  for (ParticleSystem* p : family(with_children)) {
    if (p->state_ == State::paused)
      p->state_ = State::playing;
    else if (p->state_ == State::stopped)
      p->restart();
  }
}

void ParticleSystem::stop(bool with_children, bool clear_particles) {
  for (ParticleSystem* p : family(with_children)) {
    // Read before the state changes, so clearing a system that was already done doesn't run its
    // stop action again.
    const bool was_alive = p->is_alive();
    p->state_ = State::stopped;
    p->emitting_ = false;
    if (!clear_particles) continue;  // the stop action waits for the last particle to die
    p->particles_.clear();
    if (was_alive) p->finish();
  }
}

void ParticleSystem::pause(bool with_children) {
  for (ParticleSystem* p : family(with_children))
    if (p->state_ == State::playing) p->state_ = State::paused;
}

void ParticleSystem::clear(bool with_children) {
  for (ParticleSystem* p : family(with_children)) p->particles_.clear();
}

// Works in any state, since advance keeps moving particles even when the system isn't playing. The
// zero step length makes spawn_one use the emitter's present position rather than a point on its
// path.
void ParticleSystem::emit(int count) {
  step_dt_ = 0;
  for (int i = 0; i < count; ++i) spawn_one(0);
  update_bounds();
}

// Goes straight to advance, so the particles of a paused system move too, and no stop action runs.
void ParticleSystem::simulate(float dt, bool with_children) {
  for (ParticleSystem* p : family(with_children)) p->advance(dt * p->simulation_speed);
}

void ParticleSystem::on_attached() {
  Renderer::on_attached();
  if (play_on_awake && object().active_in_hierarchy()) restart();
}

void ParticleSystem::on_object_active_changed(bool active) {
  // Deactivating kills the effect; activating again replays it from the start.
  particles_.clear();
  if (active && play_on_awake)
    restart();
  else if (!active)
    state_ = State::stopped;
  Renderer::on_object_active_changed(active);
}

void ParticleSystem::step_simulation(float dt, float unscaled_dt) {
  if (state_ == State::paused) return;
  const bool was_alive = is_alive();
  advance((use_unscaled_time ? unscaled_dt : dt) * simulation_speed);
  // Only the step that goes from alive to done triggers the action, so an idle system doesn't
  // repeat it every frame.
  if (was_alive && !is_alive()) finish();
}

void ParticleSystem::finish() {
  if (!attached() || object().is_template()) return;
  switch (stop_action) {
    case ParticleStopAction::none:
      return;
    case ParticleStopAction::disable:
      object().set_active(false);
      return;
    case ParticleStopAction::destroy:
      engine().destroy(&object());
      return;
  }
}

void ParticleSystem::advance(float dt) {
  if (dt <= 0 || (particles_.empty() && state_ != State::playing)) return;
  const bool world = simulation_space == SimulationSpace::world;
  Vec3 g(0, -gravity * gravity_modifier, 0);
  // Local particles turn with the object, so gravity is brought into its frame to keep pulling
  // down the world's y.
  if (!world && attached()) g = transform().inverse_transform_direction(g);
  // Drag 2 with a step of 0.1 keeps 0.8 of the velocity; with a step of 1 the clamp gives 0
  // instead of reversing it.
  const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
  // Age and move the living, keeping their order (oldest drawn first).
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += (p.velocity + velocity_over_lifetime) * dt;
    p.rotation += p.angular_velocity * dt;
    // Survivors are packed towards the front; out never passes i, so no unread particle is
    // overwritten.
    particles_[out++] = p;
  }
  particles_.resize(out);

  // Emission comes after the ageing loop because new particles already carry their age within this
  // step and would otherwise be moved twice.
  if (state_ == State::playing && emitting_) run_emission(dt);
  if (state_ == State::playing && !emitting_ && particles_.empty()) state_ = State::stopped;

  update_bounds();
}

void ParticleSystem::update_bounds() {
  // For culling, in world space.
  const bool world = simulation_space == SimulationSpace::world;
  if (particles_.empty()) {
    world_bounds_ = {attached() ? transform().position() : Vec3(0.0f), Vec3(0.0f)};
    return;
  }
  Vec3 lo(1e30f), hi(-1e30f);
  float biggest = 0;
  for (const Particle& p : particles_) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
    biggest = std::max(biggest, p.size);
  }
  Bounds b = Bounds::from_min_max(lo, hi);
  if (!world && attached()) b = b.transformed(transform().local_to_world());
  // A quad's corner lies about 0.71 of its size from the centre, so the box around the centres is
  // widened by the largest size, scaled as in draw.
  const float grow = size_over_lifetime_enabled ? 2.0f : 1.0f;  // curves may enlarge
  const Vec3 s = attached() ? glm::abs(transform().lossy_scale()) : Vec3(1.0f);
  b.extents += Vec3(biggest * grow * std::max({s.x, s.y, s.z}));
  world_bounds_ = b;
}

void ParticleSystem::run_emission(float dt) {
  const Vec3 origin = attached() ? transform().position() : Vec3(0.0f);
  // On the first step after a restart there is no earlier position, so a system moved while
  // stopped doesn't emit along that jump.
  step_origin_from_ = has_last_origin_ ? last_origin_ : origin;
  const float moved = has_last_origin_ ? glm::length(origin - last_origin_) : 0.0f;
  last_origin_ = origin;
  has_last_origin_ = true;

  step_dt_ = dt;
  const double t0 = elapsed_;
  elapsed_ += dt;
  // With a start delay of 1, a step from 0.9 to 1.1 becomes 0 to 0.1, so only the part after the
  // delay emits. The origin was stored above, so distance covered during the delay is not owed
  // later.
  const double run_from = std::max(0.0, t0 - double(start_delay));
  const double run_to = elapsed_ - double(start_delay);
  if (run_to <= 0) return;
  const double cycle = std::max(1e-3, double(duration));
  const double step_end = run_to;  // particle ages are measured from the end of this step

  if (emission_enabled && rate_over_distance > 0 && moved > 0) {
    // At 2 particles per unit, a move of 0.25 owes half a particle; the fraction is carried until
    // a whole one is due.
    distance_carry_ += moved * rate_over_distance;
    const int n = int(distance_carry_);
    distance_carry_ -= float(n);
    spawn(n, float(step_end - run_from), 0);
  }

  // Cuts the step at cycle ends. With a cycle of 5, a step from 4.9 to 5.2 is handled as 4.9 to 5
  // in cycle 0 and 0 to 0.2 in cycle 1.
  double a = run_from;
  while (a < run_to) {
    // The small offset counts a time rounded just below a boundary as the next cycle; otherwise
    // the piece could be empty and the loop would not advance.
    const double index = std::floor(a / cycle + 1e-9);
    // Also ends emission when looping is switched off after the first cycle has passed.
    if (!looping && index >= 1) {
      emitting_ = false;
      break;
    }
    const double base = index * cycle;
    const double ca = a - base;
    const double cb = std::min(run_to - base, cycle);
    if (emission_enabled) {
      rate_carry_ += float((cb - ca) * double(rate_over_time));
      const int n = int(rate_carry_);
      rate_carry_ -= float(n);
      spawn(n, float(step_end - (base + ca)), float(step_end - (base + cb)));
      for (const ParticleBurst& b : bursts) {
        const int repeats = b.cycles <= 0 ? 1 << 20 : b.cycles;
        for (int r = 0; r < repeats; ++r) {
          const double bt = double(b.time) + double(r) * double(std::max(b.interval, 1e-4f));
          // A repeat fires when ca <= bt < cb. With steps 0 to 0.1 and 0.1 to 0.2, a burst at 0.1
          // belongs to the second alone, so it fires once. Times only grow with r, hence the
          // break.
          if (bt >= cycle || bt >= cb) break;
          if (bt < ca) continue;
          if (b.probability < 1 && rand01() >= b.probability) continue;
          const int count = int(std::lround(b.count.sample(rand01())));
          spawn(count, float(step_end - (base + bt)), float(step_end - (base + bt)));
        }
      }
    }
    cycle_time_ = float(cb);
    a = base + cb;
    if (cb >= cycle) {
      // The state stays playing here; advance sets it to stopped once the last particle is gone.
      if (!looping) {
        emitting_ = false;
        break;
      }
      cycle_time_ = 0;
    }
  }
}

void ParticleSystem::spawn(int n, float from_ago, float to_ago) {
  for (int k = 0; k < n; ++k) {
    // Five particles from 0.1 to 0 get ages 0.1, 0.075, 0.05, 0.025 and 0, oldest first to match
    // the drawing order. A single one takes the youngest age.
    const float f = n > 1 ? float(k) / float(n - 1) : 1.0f;
    spawn_one(std::max(0.0f, from_ago + (to_ago - from_ago) * f));
  }
}

void ParticleSystem::spawn_one(float age) {
  // Particles over the limit are dropped, not postponed: the callers have already taken them off
  // their carries.
  if (int(particles_.size()) >= max_particles) return;
  const ParticleEmitterShape& sh = shape;
  Vec3 pos(0.0f), dir(0, 0, 1);
  const float thick = std::clamp(sh.radius_thickness, 0.0f, 1.0f);
  switch (sh.type) {
    case ParticleShape::point:
      dir = random_unit(rand01(), rand01());
      break;
    case ParticleShape::sphere:
    case ParticleShape::hemisphere: {
      dir = random_unit(rand01(), rand01());
      if (sh.type == ParticleShape::hemisphere) dir.z = std::abs(dir.z);
      // The cube root fills a full ball evenly by volume. With radius 2 and thickness 0.5, r runs
      // from 1 to 2.
      const float r = sh.radius * (1 - thick + thick * std::cbrt(rand01()));
      pos = dir * r;
      break;
    }
    case ParticleShape::circle:
    case ParticleShape::cone: {
      const float a = rand01() * glm::radians(sh.arc);
      // The square root evens out the area: a quarter of a disc lies within half its radius, and a
      // draw of 0.25 gives 0.5.
      const float rho = 1 - thick + thick * std::sqrt(rand01());
      const Vec3 radial(std::cos(a), std::sin(a), 0);
      pos = radial * (sh.radius * rho);
      if (sh.type == ParticleShape::circle) {
        dir = radial;
      } else {
        // Directions spread with the distance from the axis; a pointed cone spreads at random.
        const float spread = glm::radians(sh.angle) * (sh.radius > 0 ? rho : std::sqrt(rand01()));
        // With an angle of 25 and rho 0.5 the direction leans 12.5 degrees from +z and keeps unit
        // length.
        dir = radial * std::sin(spread) + Vec3(0, 0, std::cos(spread));
      }
      break;
    }
    case ParticleShape::box:
      pos = (Vec3(rand01(), rand01(), rand01()) - 0.5f) * sh.box_size;
      break;
    case ParticleShape::edge:
      pos = Vec3((rand01() * 2 - 1) * sh.radius, 0, 0);
      dir = Vec3(0, 1, 0);
      break;
  }
  if (sh.random_direction > 0) {
    const Vec3 r = random_unit(rand01(), rand01());
    const Vec3 mixed = dir + (r - dir) * std::clamp(sh.random_direction, 0.0f, 1.0f);
    const float len = glm::length(mixed);
    // Opposite directions can cancel out when mixed, leaving nothing to normalise, so the random
    // one is used.
    dir = len > 1e-6f ? mixed / len : r;
  }
  // Rotation comes before the offset, so it turns the shape about its own origin.
  if (sh.rotation != Vec3(0.0f)) {
    const Quat q = quat_from_euler(sh.rotation);
    pos = q * pos;
    dir = q * dir;
  }
  pos += sh.position;

  Particle p{};
  const float speed = start_speed.sample(rand01());
  if (simulation_space == SimulationSpace::world && attached()) {
    const Transform& t = transform();
    // Spread the spawn points over the emitter's path during this step, so a
    // moving emitter leaves a continuous stream rather than clumps.
    const Vec3 now = t.position();
    // An age of the whole step gives 1, the emitter's position at the step's start; age 0 gives
    // its present one.
    const float back = step_dt_ > 0 ? std::clamp(age / step_dt_, 0.0f, 1.0f) : 0.0f;
    p.position = t.transform_point(pos) + (step_origin_from_ - now) * back;
    p.velocity = t.transform_direction(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // The minimum keeps draw from dividing by a zero lifetime.
  p.lifetime = std::max(1e-3f, start_lifetime.sample(rand01()));
  p.size = start_size.sample(rand01());
  p.rotation = start_rotation.sample(rand01());
  p.angular_velocity = angular_velocity.sample(rand01());
  p.color = start_color.sample(rand01());
  p.age = 0;
  // Catches up on the part of the step since birth; a particle that would already have died is not
  // added.
  if (age > 0) {
    if (age >= p.lifetime) return;
    p.age = age;
    p.position += p.velocity * age;
  }
  particles_.push_back(p);
}

Bounds ParticleSystem::bounds() const { return world_bounds_; }

void ParticleSystem::draw(FrameBuilder& out) const {
  if (particles_.empty()) return;
  const ViewInfo& view = out.view();
  const bool world = simulation_space == SimulationSpace::world;
  const Mat4 m = world ? Mat4(1.0f) : transform().local_to_world();
  const Vec3 ls = glm::abs(transform().lossy_scale());
  const float scale = std::max({ls.x, ls.y, ls.z});
  const TexturePtr& tex = texture ? texture : soft_dot_texture();
  // Four vertices and six indices per particle, exactly what the loop below writes.
  FrameBuilder::Span s = out.reserve(tex, blend, false, uint32_t(particles_.size() * 4), uint32_t(particles_.size() * 6));
  SpriteVertex* v = s.vertices;
  uint32_t* idx = s.indices;
  uint32_t base = s.base;
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    Color c = p.color * tint;
    if (color_over_lifetime_enabled) c *= color_over_lifetime.evaluate(t);
    float size = p.size * scale;
    if (size_over_lifetime_enabled) size *= size_over_lifetime.evaluate(t);
    const Vec3 centre = world ? p.position : Vec3(m * Vec4(p.position, 1));
    const float h = size * 0.5f;
    Vec3 r = view.right * h, u = view.up * h;
    if (p.rotation != 0) {
      const float a = glm::radians(p.rotation), ca = std::cos(a), sa = std::sin(a);
      // Turns both half-axes in the view plane: at 90 degrees r becomes u and u becomes -r.
      const Vec3 r2 = r * ca + u * sa, u2 = u * ca - r * sa;
      r = r2, u = u2;
    }
    const uint32_t rgba = pack_rgba8(c);
    v[0] = {centre - r - u, Vec2(0, 0), rgba};
    v[1] = {centre + r - u, Vec2(1, 0), rgba};
    v[2] = {centre + r + u, Vec2(1, 1), rgba};
    v[3] = {centre - r + u, Vec2(0, 1), rgba};
    idx[0] = base, idx[1] = base + 1, idx[2] = base + 2, idx[3] = base, idx[4] = base + 2, idx[5] = base + 3;
    v += 4, idx += 6, base += 4;
  }
}

}  // namespace engine
