#pragma once
// Private to the 2D physics: conversions between our types and Box2D's, and
// the native state behind the public components. Game code never includes it.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine::detail {

inline constexpr float deg_to_rad = 0.017453292519943295f;
inline constexpr float rad_to_deg = 57.29577951308232f;

inline b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 to_vec2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* collider_of(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// Broad-phase boxes a fixture has (none while its body is disabled).
inline int32 proxy_count(const b2Fixture* f) {
  return f->GetBody()->IsEnabled() ? f->GetShape()->GetChildCount() : 0;
}

inline b2BodyType to_b2(BodyType2D t) {
  switch (t) {
    case BodyType2D::dynamic: return b2_dynamicBody;
    case BodyType2D::kinematic: return b2_kinematicBody;
    case BodyType2D::static_: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// The angle about z (radians) that a rotation gives the x axis in the xy plane.
float z_angle(const Quat& q);
// q turned about world z so that its z angle goes from old_angle to new_angle.
Quat turned_about_z(const Quat& q, float new_angle, float old_angle);

struct Pose2D {
  b2Vec2 p{0, 0};
  float angle = 0;  // radians
};
// The world pose a transform gives a body: x, y and the angle about z.
Pose2D pose_of(const Transform& t);

// Native state of a Rigidbody2D while its body exists.
struct BodyNative2D {
  b2Body* body = nullptr;
  int32_t sync_index = -1;
  std::vector<Collider2D*> colliders;  // the colliders whose shapes are on the body
  b2Joint* constraint = nullptr;       // holds frozen axes in place
  bool move_pending = false;
  bool rotate_pending = false;
  b2Vec2 move_target{0, 0};
  float rotate_target = 0;  // radians
  b2Vec2 saved_velocity{0, 0};
  float saved_angular = 0;
  bool in_movers = false;
};

// Native state of a Collider2D while it has shapes in the world.
struct ColliderNative2D {
  b2Body* body = nullptr;         // the body holding the shapes
  Rigidbody2D* host = nullptr;    // null: the collider owns a static body
  std::vector<b2Fixture*> fixtures;
  int32_t sync_index = -1;        // of the collider's own static body
  bool child = false;             // on a descendant of the host's object
  Mat4 relative{1.0f};            // local matrices from the host's object down to the collider's
  PhysicsMaterial2D applied;      // what the fixtures were given
};

struct JointNative2D {
  b2Joint* joint = nullptr;
};

// What a joint needs to make its native joint: body A is the connected body
// (or the world's anchor body), body B the joint's own body.
struct JointContext2D {
  b2World& world;
  b2Body* ground;  // the world's anchor body
  b2Body* body_a;
  b2Body* body_b;
  b2Vec2 local_anchor_a;
  b2Vec2 local_anchor_b;
  bool collide_connected;
  bool connected_to_world;
  b2Joint* created = nullptr;
};

}  // namespace engine::detail
