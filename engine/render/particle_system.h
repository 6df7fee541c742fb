#pragma once
// Particle systems: particles emitted over time and in bursts from a shape,
// simulated on the game clock every frame (with any renderer, the null one
// included) and drawn as camera-facing quads.
#include <cstdint>
#include <vector>

#include "engine/render/curves.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleShape : uint8_t {
  point,       // from the origin in every direction
  sphere,      // from a ball, outwards
  hemisphere,  // the half of the sphere towards +z
  circle,      // from a disc in the XY plane, outwards in the plane
  cone,        // from a disc in the XY plane, along +z spreading by `angle`
  box,         // from a box, along +z
  edge,        // from a segment along x (length 2 * radius), along +y
};

// What a system does to its object once it has stopped and its last particle
// has died: nothing, deactivate the object (a pooled effect goes back to its
// pool that way) or destroy it (a one-off effect removes itself).
enum class ParticleStopAction : uint8_t { none, disable, destroy };

// local: particles move with the object; world: they stay where they were emitted.
enum class SimulationSpace : uint8_t { local, world };

struct ParticleBurst {
  float time = 0;          // seconds into each cycle of the system
  MinMaxFloat count{30};   // rounded
  int cycles = 1;          // how often it repeats each cycle; 0: every interval until the cycle ends
  float interval = 0.01f;  // seconds between repeats
  float probability = 1;   // chance that a repeat fires
};

struct ParticleEmitterShape {
  ParticleShape type = ParticleShape::cone;
  float radius = 1.0f;
  float radius_thickness = 1.0f;  // 0: from the surface only; 1: from the whole volume
  float angle = 25.0f;            // cone: half-angle of the spread, degrees
  float arc = 360.0f;             // circle and cone: the part of the circle used, degrees
  Vec3 box_size{1.0f};
  Vec3 position{0.0f};            // offset of the shape from the object
  Vec3 rotation{0.0f};            // Euler degrees
  float random_direction = 0;     // 0..1: blends the shape's direction with a random one
};

struct Particle {
  Vec3 position;  // in the simulation space
  Vec3 velocity;
  float age;
  float lifetime;
  float size;
  float rotation;          // degrees, around the view axis
  float angular_velocity;  // degrees per second
  Color color;
};

class ParticleSystem final : public Cloneable<ParticleSystem, Renderer> {
 public:
  ParticleSystem();
  // A copy takes the settings, not the particles.
  ParticleSystem(const ParticleSystem& o);

  // --- Main ---
  float duration = 5.0f;  // one cycle, seconds
  bool looping = true;
  float start_delay = 0;
  bool play_on_awake = true;  // also restarts whenever the object is activated again
  MinMaxFloat start_lifetime{5.0f};
  MinMaxFloat start_speed{5.0f};
  MinMaxFloat start_size{1.0f};
  MinMaxFloat start_rotation{0.0f};  // degrees
  MinMaxColor start_color;
  float gravity_modifier = 0;  // times 9.81 down the world's y
  SimulationSpace simulation_space = SimulationSpace::local;
  float simulation_speed = 1.0f;
  bool use_unscaled_time = false;
  int max_particles = 1000;
  ParticleStopAction stop_action = ParticleStopAction::none;

  // --- Emission ---
  bool emission_enabled = true;
  float rate_over_time = 10.0f;  // particles per second while emitting
  float rate_over_distance = 0;  // particles per world unit the object moves
  std::vector<ParticleBurst> bursts;
  ParticleEmitterShape shape;

  // --- Over lifetime (t = age / lifetime) ---
  bool color_over_lifetime_enabled = false;
  Gradient color_over_lifetime;
  bool size_over_lifetime_enabled = false;
  Curve size_over_lifetime;  // multiplies the start size
  Vec3 velocity_over_lifetime{0.0f};  // added velocity, in the simulation space
  float drag = 0;                      // fraction of speed lost per second
  MinMaxFloat angular_velocity{0.0f};  // degrees per second

  // --- Look ---
  TexturePtr texture;  // null: a soft round dot
  BlendMode blend = BlendMode::alpha;
  Color tint{1.0f};

  // --- Control (with_children: also the systems on child objects) ---
  void play(bool with_children = true);
  // Stops emitting; the particles alive live on until they die (or clear them).
  void stop(bool with_children = true, bool clear_particles = false);
  void pause(bool with_children = true);
  void clear(bool with_children = true);
  // Emits count particles now, playing or not.
  void emit(int count);
  // Advances the system by dt seconds now (tests, warming up).
  void simulate(float dt, bool with_children = true);

  [[nodiscard]] bool is_playing() const { return state_ == State::playing; }
  [[nodiscard]] bool is_paused() const { return state_ == State::paused; }
  [[nodiscard]] bool is_stopped() const { return state_ == State::stopped; }
  [[nodiscard]] bool is_emitting() const { return state_ == State::playing && emitting_; }
  // Playing or with particles left.
  [[nodiscard]] bool is_alive() const { return state_ == State::playing || !particles_.empty(); }
  [[nodiscard]] int particle_count() const { return int(particles_.size()); }
  // Seconds into the current cycle.
  [[nodiscard]] float time() const { return cycle_time_; }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  [[nodiscard]] Bounds bounds() const override;

 protected:
  [[nodiscard]] bool wants_simulation() const override { return true; }
  void step_simulation(float dt, float unscaled_dt) override;
  void draw(FrameBuilder& out) const override;
  void on_object_active_changed(bool active) override;
  void on_attached() override;

 private:
  enum class State : uint8_t { stopped, playing, paused };
  std::vector<ParticleSystem*> family(bool with_children);
  void restart();
  // Runs the stop action, once the system has gone from alive to done.
  void finish();
  void advance(float dt);
  void run_emission(float dt);
  // Spawns n particles at times spread over [from, to] seconds before the end of this step.
  void spawn(int n, float from_ago, float to_ago);
  void spawn_one(float age);
  void update_bounds();
  [[nodiscard]] float rand01();

  State state_ = State::stopped;
  bool emitting_ = false;
  double elapsed_ = 0;    // since play, start delay included
  float cycle_time_ = 0;
  float rate_carry_ = 0;  // fractional particles owed by the rate
  float distance_carry_ = 0;
  bool has_last_origin_ = false;
  Vec3 last_origin_{0.0f};
  Vec3 step_origin_from_{0.0f};  // the emitter's world position at the start of this step
  float step_dt_ = 0;
  uint32_t rng_ = 1;
  std::vector<Particle> particles_;
  Bounds world_bounds_;
};

}  // namespace engine
