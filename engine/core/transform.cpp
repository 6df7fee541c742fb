/*
 * Stores each pose relative to the parent and derives the world pose from the chain above it.
 * Local setters write the value and mark the node and its descendants dirty; local_to_world
 * rebuilds a matrix only when one is read. World setters convert into the parent's space and then
 * go through the local setters. Changes of parent or sibling order also bump a global counter that
 * tree caches compare.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {
uint64_t hierarchy_changes = 0;
}

uint64_t hierarchy_version() { return hierarchy_changes; }
void note_hierarchy_changed() { ++hierarchy_changes; }

Quat quat_from_euler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  // z first, then x, then y: q = qy * qx * qz
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

static float wrap360(float a) {
  // fmod keeps the sign, so -90 stays -90 and then becomes 270. A tiny negative angle plus 360 can
  // round to exactly 360, which the last test folds to 0 to keep the result below 360.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0.0f;
  return a;
}

Vec3 euler_from_quat(const Quat& qin) {
  // Inverse of qy * qx * qz (rotation matrix R = Ry Rx Rz).
  const Mat4 m = glm::toMat4(glm::normalize(qin));
  // Column-major: m[col][row]
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  // asin gives only -90 to 90, so angles may read back as another triple for the same rotation:
  // (120, 0, 0) returns as about (60, 180, 180).
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about a quarter degree of straight up or down, y and z turn about the same axis and
    // can't be told apart, so z is set to 0 and y carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat angle_axis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

void Transform::mark_dirty() const {
  // The early return relies on a clean node having only clean ancestors, which holds because
  // local_to_world cleans the parent before the child.
  if (dirty_) return;  // a dirty node's descendants are dirty already
  dirty_ = true;
  for (Transform* c : children_) c->mark_dirty();
}

void Transform::set_local_position(const Vec3& p) {
  local_position_ = p;
  mark_dirty();
}
void Transform::set_local_rotation(const Quat& q) {
  local_rotation_ = glm::normalize(q);
  mark_dirty();
}
void Transform::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  mark_dirty();
}

const Mat4& Transform::local_to_world() const {
  if (dirty_) {
    // Read right to left: scale, then rotate, then move into the parent's space.
    Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::toMat4(local_rotation_) * glm::scale(Mat4(1.0f), local_scale_);
    world_ = parent_ ? parent_->local_to_world() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(local_to_world()[3]); }

Quat Transform::rotation() const {
  Quat q = local_rotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
  return q;
}

// Multiplies scales per axis and ignores rotation, so it is only approximate when a turned child
// sits under an unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
  Vec3 s = local_scale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->local_scale_;
  return s;
}

void Transform::set_position(const Vec3& p) {
  set_local_position(parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1)) : p);
}

void Transform::set_rotation(const Quat& q) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::translate(const Vec3& d, bool world_space) {
  if (world_space)
    set_position(position() + d);
  else
    set_local_position(local_position_ + local_rotation_ * d);
}

void Transform::rotate(const Vec3& euler_degrees, bool world_space) {
  Quat r = quat_from_euler(euler_degrees);
  if (world_space)
    set_rotation(r * rotation());
  else
    set_local_rotation(local_rotation_ * r);
}

void Transform::look_at(const Vec3& target, const Vec3& world_up) {
  Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  Vec3 up = world_up;
  // With the default up, looking straight up or down leaves no sideways axis to build from, so +z
  // stands in.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
  // quatLookAtLH points +z at dir, the engine's forward axis.
  set_rotation(glm::quatLookAtLH(dir, up));
}

int Transform::sibling_index() const {
  if (!parent_) {
    // Roots are ordered by their place in the scene.
    int i = 0;
    for (auto* r : object().scene()->root_objects()) {
      if (&r->transform() == this) return i;
      ++i;
    }
    return 0;
  }
  auto& v = parent_->children_;
  return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::set_sibling_index(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamped after the removal, so index is the final place: in [a, b, c], moving a to 3 clamps to
  // 2 and gives [b, c, a].
  index = std::clamp(index, 0, int(v.size()));
  v.insert(v.begin() + index, this);
  note_hierarchy_changed();
}

void Transform::set_as_last_sibling() {
  if (parent_) set_sibling_index(int(parent_->children_.size()));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A node counts as its own child here, which is how set_parent also refuses to parent an object to
// itself.
bool Transform::is_child_of(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->object().name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A failed branch doesn't end the search, since a later sibling may share the name and hold
    // the rest of the path.
    if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

void Transform::detach_from_parent() {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  parent_ = nullptr;
  mark_dirty();
  note_hierarchy_changed();
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  if (new_parent && new_parent->is_child_of(this)) {
    Log::warning("core", "cannot parent an object under its own child: " + object().name());
    return;
  }
  // Read before detaching, because all three walk the old parent chain.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossy_scale();
  detach_from_parent();
  if (new_parent) {
    parent_ = new_parent;
    new_parent->children_.push_back(this);
  }
  note_hierarchy_changed();
  // mark_dirty returns at once on a dirty node, so the flag is cleared first to make it visit the
  // children.
  dirty_ = false;
  mark_dirty();
  if (keep_world) {
    if (parent_) {
      local_position_ = Vec3(parent_->world_to_local() * Vec4(wp, 1));
      local_rotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      const Vec3 ps = parent_->lossy_scale();
      // A parent axis scaled to zero can't be divided out, so the local scale becomes 0 there
      // instead of infinite.
      local_scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      local_position_ = wp;
      local_rotation_ = wr;
      local_scale_ = ws;
    }
    dirty_ = false;
    mark_dirty();
    object().for_each_component<Component>([](Component& c) { c.on_reparented_keeping_world(); });
  }
  object().engine().object_reparented(object());
}

}  // namespace engine
