#include "engine/physics3d/pointer_dispatch3d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"

namespace engine {

PointerEvents3D::PointerEvents3D(Engine& engine) : engine_(engine) {}

void PointerEvents3D::set_camera(Camera* camera) {
  camera_ = Handle<Camera>(camera);
}

Camera* PointerEvents3D::camera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::main(engine_);
}

PointerEvents3D::State& PointerEvents3D::state_for(int id) {
  for (State& s : pointers_)
    if (s.id == id) return s;
  pointers_.push_back(State{});
  pointers_.back().id = id;
  return pointers_.back();
}

const PointerEvents3D::State* PointerEvents3D::find_state(int id) const {
  for (const State& s : pointers_)
    if (s.id == id) return &s;
  return nullptr;
}

Object* PointerEvents3D::hovered(int pointer_id) const {
  const State* s = find_state(pointer_id);
  return s ? s->hover.get() : nullptr;
}

Object* PointerEvents3D::pressed(int pointer_id) const {
  const State* s = find_state(pointer_id);
  return s ? s->press.get() : nullptr;
}

PointerEvents3D::Hit PointerEvents3D::hit_test(Vec2 screen) const {
  Hit hit;
  Camera* cam = camera();
  auto* physics = engine_.find_service<Physics3D>();
  if (!cam || !physics) return hit;
  const Ray ray = cam->screen_point_to_ray(screen);
  const auto found = physics->raycast(ray, cam->far_clip - cam->near_clip, layer_mask_ & cam->culling_mask);
  if (!found) return hit;
  hit.collider = found->collider;
  hit.target = found->rigidbody ? &found->rigidbody->object() : &found->collider->object();
  hit.world = found->point;
  return hit;
}

// The point under the pointer at the object's depth from the camera (for drags away from it).
Vec3 PointerEvents3D::world_point(Vec2 screen, const Object* at) const {
  Camera* cam = camera();
  if (!cam) return Vec3(screen, 0);
  const Transform& ct = cam->transform();
  const float depth = at ? glm::dot(at->transform().position() - ct.position(), ct.forward()) : cam->near_clip;
  return cam->screen_to_world(Vec3(screen, depth));
}

void PointerEvents3D::dispatch_pointer(const PointerSample& s) {
  const bool looks = !s.consumed && s.phase != PointerPhase::leave;
  const Hit hit = looks ? hit_test(s.screen_position) : Hit{};
  // Callbacks may destroy objects or add pointers: hold handles and the id, never references.
  const Handle<Object> under(hit.target);
  const Handle<Collider> under_collider(hit.collider);
  const int id = s.pointer_id;
  auto event = [&](Component* collider, Vec3 world) {
    PointerEvent e;
    e.pointer_id = id;
    e.screen_position = s.screen_position;
    e.world_position = world;
    e.collider = collider;
    return e;
  };
  auto send = [](Object* target, auto&& fn) {
    if (target) for_each_pointer_listener(*target, fn);
  };
  auto release = [&](bool may_click) {
    State& st = state_for(id);
    const Handle<Object> pressed_object = st.press;
    Collider* pressed_collider = st.press_collider.get();
    st.press.reset();
    st.press_collider.reset();
    if (!pressed_object) return;
    const PointerEvent e = event(pressed_collider, world_point(s.screen_position, pressed_object.get()));
    send(pressed_object.get(), [&](PointerListener& l) { l.on_pointer_up(e); });
    if (may_click && pressed_object && pressed_object.get() == under.get())
      send(pressed_object.get(), [&](PointerListener& l) { l.on_pointer_click(e); });
  };

  // A pointer that goes away lets go before it leaves what it is over.
  if (s.phase == PointerPhase::leave) release(false);

  // Hover next, so a press lands on an object the pointer has entered.
  {
    State& st = state_for(id);
    const Handle<Object> before = st.hover;
    if (under.get() != before.get() || (!under && st.hover.id().index != 0)) {
      Collider* old_collider = st.hover_collider.get();
      st.hover = under;
      st.hover_collider = under_collider;
      if (Object* b = before.get()) {
        const PointerEvent e = event(old_collider, world_point(s.screen_position, b));
        send(b, [&](PointerListener& l) { l.on_pointer_exit(e); });
      }
      if (Object* now = under.get()) {
        const PointerEvent e = event(under_collider.get(), hit.world);
        send(now, [&](PointerListener& l) { l.on_pointer_enter(e); });
      }
    }
  }

  switch (s.phase) {
    case PointerPhase::hover:
      break;
    case PointerPhase::down: {
      if (state_for(id).press) release(false);  // a press whose up never came
      if (!under) break;
      State& st = state_for(id);
      st.press = under;
      st.press_collider = under_collider;
      const PointerEvent e = event(under_collider.get(), hit.world);
      send(under.get(), [&](PointerListener& l) { l.on_pointer_down(e); });
      break;
    }
    case PointerPhase::held: {
      State& st = state_for(id);
      Object* target = st.press.get();
      if (!target || s.consumed) break;
      const PointerEvent e = event(st.press_collider.get(), world_point(s.screen_position, target));
      send(target, [&](PointerListener& l) { l.on_pointer_drag(e); });
      break;
    }
    case PointerPhase::up:
      release(!s.consumed);
      break;
    case PointerPhase::leave:
      std::erase_if(pointers_, [id](const State& st) { return st.id == id; });
      break;
  }
}

void PointerEvents3D::dispatch_pointers(std::span<const PointerSample> samples) {
  std::vector<int> gone;
  for (const State& st : pointers_)
    if (std::none_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.pointer_id == st.id; }))
      gone.push_back(st.id);
  for (int gone_id : gone) {
    PointerSample leave;
    leave.pointer_id = gone_id;
    leave.phase = PointerPhase::leave;
    dispatch_pointer(leave);
  }
  for (const PointerSample& s : samples) dispatch_pointer(s);
}

}  // namespace engine
