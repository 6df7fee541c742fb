#pragma once
// Position, rotation and scale in a parent-child hierarchy.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation from Euler angles in degrees, applied z, then x, then y (as such engines do).
Quat quat_from_euler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 euler_from_quat(const Quat& q);
Quat angle_axis(float degrees, const Vec3& axis);

// A count that moves whenever the shape of any object tree changes: parents,
// sibling order, objects made or destroyed, components added or removed.
// Caches built from trees (the UI's draw lists) compare it to know they are stale.
[[nodiscard]] uint64_t hierarchy_version();
void note_hierarchy_changed();

class Transform final : public Component {
 public:
  Transform() = default;
  // A copy keeps the local pose only; the hierarchy is rebuilt by whoever copies.
  Transform(const Transform& o)
      : Component(o), local_position_(o.local_position_), local_rotation_(o.local_rotation_), local_scale_(o.local_scale_) {}
  Transform& operator=(const Transform&) = delete;
  // Local pose.
  [[nodiscard]] const Vec3& local_position() const { return local_position_; }
  [[nodiscard]] const Quat& local_rotation() const { return local_rotation_; }
  [[nodiscard]] const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Quat& q);
  void set_local_scale(const Vec3& s);
  [[nodiscard]] Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
  void set_local_euler_angles(const Vec3& e) { set_local_rotation(quat_from_euler(e)); }

  // World pose.
  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] Quat rotation() const;
  [[nodiscard]] Vec3 lossy_scale() const;
  void set_position(const Vec3& p);
  void set_rotation(const Quat& q);
  [[nodiscard]] Vec3 euler_angles() const { return euler_from_quat(rotation()); }
  void set_euler_angles(const Vec3& e) { set_rotation(quat_from_euler(e)); }

  [[nodiscard]] const Mat4& local_to_world() const;
  [[nodiscard]] Mat4 world_to_local() const { return glm::inverse(local_to_world()); }

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  [[nodiscard]] Vec3 transform_point(const Vec3& p) const { return Vec3(local_to_world() * Vec4(p, 1)); }
  [[nodiscard]] Vec3 inverse_transform_point(const Vec3& p) const { return Vec3(world_to_local() * Vec4(p, 1)); }
  [[nodiscard]] Vec3 transform_direction(const Vec3& d) const { return rotation() * d; }
  [[nodiscard]] Vec3 inverse_transform_direction(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void translate(const Vec3& d, bool world_space = false);
  void rotate(const Vec3& euler_degrees, bool world_space = false);
  void look_at(const Vec3& target, const Vec3& world_up = Vec3(0, 1, 0));

  // Hierarchy.
  [[nodiscard]] Transform* parent() const { return parent_; }
  // Re-parent; with keep_world the world pose stays as it was.
  void set_parent(Transform* new_parent, bool keep_world = true);
  [[nodiscard]] size_t child_count() const { return children_.size(); }
  [[nodiscard]] Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int sibling_index() const;
  void set_sibling_index(int index);
  void set_as_first_sibling() { set_sibling_index(0); }
  void set_as_last_sibling();
  [[nodiscard]] Transform* root();
  [[nodiscard]] bool is_child_of(const Transform* ancestor) const;
  // Direct or deeper child by name ("a/b" walks a path).
  [[nodiscard]] Transform* find(std::string_view path) const;

 private:
  friend class Object;
  friend class Engine;
  void mark_dirty() const;
  void detach_from_parent();

  Vec3 local_position_{0.0f};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
};

}  // namespace engine
