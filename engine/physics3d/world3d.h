#pragma once
// Private to the 3D physics: the Bullet world behind Physics3D and the native
// state of bodies, colliders and joints. Only the module's .cpp files include
// this header; game code never sees Bullet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics3d/pair_table.h"
#include "engine/physics3d/physics3d.h"

namespace engine::detail {

// --- Conversions ---
inline btVector3 to_bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 to_vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat to_quat(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform to_bt(const Vec3& p, const Quat& q) {
  return btTransform(to_bt(q), to_bt(p));
}

// Whether an object and all its ancestors are active right now (during a
// deactivation the children's flags lag behind their parent's).
[[nodiscard]] bool effectively_active(const Object& o);

enum class Kind : uint8_t { static_, kinematic, dynamic };

struct BodyNative3D;

// What the user pointer of every Bullet collision object of ours points at.
struct ObjectTag {
  Kind kind = Kind::static_;
  bool trigger = false;
  uint32_t owner = 0;          // a body's id + 1 for the body and the triggers it carries; 0 for a lone collider
  Collider* single = nullptr;  // the collider when the object has exactly one
  BodyNative3D* body = nullptr;
};

// A pose without scale.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  friend bool operator==(const Pose&, const Pose&) = default;
};

// The pose of `t` in the frame of `body` (unscaled, but with the body's scale
// applied to the offsets); `scale_out` gets t's scale.
[[nodiscard]] Pose relative_pose(const Transform& body, const Transform& t, Vec3* scale_out);
[[nodiscard]] Pose object_pose(const Transform& t);
[[nodiscard]] bool is_identity(const btTransform& t);

// Shapes come out of here, built at the collider's scale.
class ShapeBuilder3D {
 public:
  ShapeBuilder3D(const Vec3& scale, bool for_dynamic_body) : scale_(scale), dynamic_(for_dynamic_body) {}
  void box(const Vec3& half_extents);
  void sphere(float radius);
  void capsule(float radius, float height, Axis axis);
  void cylinder(float radius, float height, Axis axis);
  void convex_hull(const std::vector<Vec3>& points);
  void triangle_mesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& triangles);

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;  // the triangles a mesh shape reads
  std::vector<btScalar> mesh_vertices;
  std::vector<int> mesh_indices;
  float volume = 0;

 private:
  float across(Axis axis) const;  // the larger scale of the two axes across `axis`
  float along(Axis axis) const;
  Vec3 scale_;
  bool dynamic_;
};

struct ColliderNative3D {
  uint32_t id = 0;  // slot in the world's collider table
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> mesh_vertices;
  std::vector<int> mesh_indices;
  float volume = 0;
  Vec3 built_scale{1.0f};
  bool built_for_dynamic = false;
  bool shape_dirty = true;

  Rigidbody* host = nullptr;  // the body the collider moves with
  int child_index = -1;       // in the host's shape, for a solid collider on a body
  // A lone object in the world: static colliders, and triggers riding on a body.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  size_t static_index = SIZE_MAX;          // place in the world's list of static colliders
  Mat4 cached_matrix{0.0f};                // a static collider's transform when last placed
  const Transform* parent_seen = nullptr;  // the object's parent when placed: a new one may bring a body
  int layer = 0;

  // On a body: where the collider's object sits in the host object's frame,
  // and the shape's frame there (centre included).
  Pose relative;
  Vec3 relative_scale{1.0f};
  btTransform local = btTransform::getIdentity();
  bool on_host_object = true;
};

struct BodyNative3D {
  uint32_t id = 0;
  size_t index = 0;  // in the world's body list
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  ObjectTag tag;
  // The centre-of-mass frame in the object's frame; Bullet's body sits there.
  btTransform principal = btTransform::getIdentity();
  btTransform principal_inv = btTransform::getIdentity();
  bool principal_identity = true;
  std::vector<Collider*> solids;    // in child order when the shape is a compound
  std::vector<Collider*> triggers;  // lone trigger objects riding along
  bool watch_children = false;      // some collider sits on a child object
  bool batching = false;            // adopting colliders: rebuild once at the end
  bool rebuild_pending = false;
  bool in_world = false;
  Mat4 cached_matrix{0.0f};
  Vec3 built_scale{1.0f};
  Vec3 pre_velocity{0.0f};  // at the start of the step, for contact events
  int layer = 0;
  uint32_t version = 1;  // changes when the centre-of-mass frame moves; joints rebuild
  bool sleep_written = false;

  // Kinematic moves of the next step.
  bool has_move_position = false, has_move_rotation = false;
  Vec3 target_position{0.0f};
  Quat target_rotation{1, 0, 0, 0};
  bool moving = false;
  btTransform move_from, move_to;

  // Forces of the next step (re-applied at every solver step).
  Vec3 force{0.0f}, torque{0.0f};
  bool force_listed = false;
};

struct JointNative3D {
  std::unique_ptr<btTypedConstraint> constraint;
  Rigidbody* own = nullptr;
  Rigidbody* connected = nullptr;
  uint32_t own_version = 0, connected_version = 0;
  btTransform frame_a, frame_b;  // the joint frame in each body's centre-of-mass frame (b: world when unconnected)
  float motor_dt = 0;            // the step the motor's impulse was set for
};

// What a joint needs to make or drive its native constraint.
struct JointContext3D {
  World3D& world;
  btRigidBody& a;
  btRigidBody& b;  // Bullet's fixed body when connected to the world
  JointNative3D& native;
  float dt = 0;
  std::unique_ptr<btTypedConstraint> made;
};

// Decides which pairs of objects the broadphase hands to the narrowphase.
struct OverlapFilter3D : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class World3D {
 public:
  explicit World3D(Engine& engine);
  ~World3D();
  World3D(const World3D&) = delete;
  World3D& operator=(const World3D&) = delete;

  Engine& engine;

  // --- Settings ---
  [[nodiscard]] Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g);
  int substeps = 1;
  // Bodies slower than this (m/s and rad/s) for two seconds fall asleep.
  float sleep_threshold = 0.1f;
  void set_sleep_threshold(float speed);
  void set_solver_iterations(int n) { world_.getSolverInfo().m_numIterations = n; }
  [[nodiscard]] int solver_iterations() const { return world_.getSolverInfo().m_numIterations; }
  void set_layers_collide(int a, int b, bool collide);
  [[nodiscard]] bool layers_collide(int a, int b) const;

  // --- Components call these ---
  void refresh_collider(Collider& c);
  void collider_shape_changed(Collider& c);
  void collider_trigger_changed(Collider& c);
  void refresh_body(Rigidbody& rb);
  void rebuild_body(Rigidbody& rb);
  void apply_body_settings(Rigidbody& rb);
  void set_kinematic(Rigidbody& rb);
  void teleport_body(Rigidbody& rb);
  void add_force(Rigidbody& rb, const Vec3& force, const Vec3& torque);
  void refresh_joint(Joint& j);
  void rebuild_joint(Joint& j);
  void register_joint(Joint& j);
  void unregister_joint(Joint& j);
  // A component destroyed without being detached first lets go of Bullet here, quietly.
  void drop_collider(Collider& c);
  void drop_body(Rigidbody& rb);
  void drop_joint(Joint& j);
  [[nodiscard]] btTransform collider_world_transform(const Collider& c) const;

  // --- Stepping ---
  void simulate(float dt);
  void sync_transforms();
  // Syncs transforms and brings the broadphase up to date for a query.
  void prepare_query();
  [[nodiscard]] long long step_count() const { return step_; }
  [[nodiscard]] float sub_dt() const { return sub_dt_; }

  // --- Queries (trigger choice already resolved) ---
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t mask,
                                    bool hit_triggers);
  std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t mask,
                                      bool hit_triggers);
  std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& where, uint32_t mask, bool hit_triggers);

  // --- Looking inside ---
  [[nodiscard]] int body_count() const { return int(bodies_.size()); }
  [[nodiscard]] int collider_count() const { return live_colliders_; }
  [[nodiscard]] int contact_count() const { return int(pairs_.size()); }
  [[nodiscard]] Collider* collider_of(const btCollisionObject* o, int child_index) const;
  [[nodiscard]] btDiscreteDynamicsWorld& bullet() { return world_; }

 private:
  // Collider placement.
  void place(Collider& c, Rigidbody* host);
  void unplace(Collider& c, bool rebuild_host);
  void remove_collider(Collider& c);
  void build_shape(Collider& c, bool for_dynamic);
  void add_lone_object(Collider& c);
  void place_lone_object(Collider& c);
  void wake_touching(const btCollisionObject* o);
  Rigidbody* host_of(const Collider& c) const;
  // Bodies.
  void create_body(Rigidbody& rb);
  void remove_body(Rigidbody& rb);
  void adopt_colliders(Rigidbody& rb, Transform& t, bool root);
  void add_body_to_world(Rigidbody& rb);
  void remove_body_from_world(Rigidbody& rb);
  void update_riding_triggers(Rigidbody& rb);
  void refresh_joints_of(const Rigidbody& rb);
  void apply_damping(Rigidbody& rb, float dt);
  // Joints.
  void create_joint(Joint& j, Rigidbody& own, Rigidbody* other);
  void destroy_joint(Joint& j);
  // Steps.
  void sync_body(Rigidbody& rb);
  void sync_static(Collider& c);
  void begin_moves();
  void apply_substep(int k);
  void write_back();
  // Casts a ray into cb; false when it cannot hit anything. Gives the ray's
  // unit direction and the length it was traced over.
  bool trace_ray(const Vec3& origin, const Vec3& direction, float max_distance,
                 btCollisionWorld::RayResultCallback& cb, Vec3& dir, float& length);
  // Contacts.
  void scan_manifolds();
  void build_events();
  void end_pairs(Collider& c);
  void remove_pair(size_t index);
  void queue_event(const PairState3D& p, uint8_t phase, bool with_points);
  void deliver();
  void deliver_one(const ContactEvent3D& ev);
  void deliver_side(Collider& self, Collider& other, Rigidbody* self_body, uint8_t phase, bool trigger,
                    const Collision& collision);
  bool has_listeners(Collider& c);
  uint32_t group_of(int layer) const { return 1u << (layer & 31); }
  uint32_t mask_of(int layer) const { return layer_rows_[size_t(layer & 31)]; }
  void refresh_filters();

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  OverlapFilter3D filter_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> layer_rows_;
  float damping_dt_ = 0;
  float sub_dt_ = 0.02f;
  bool aabbs_stale_ = false;

  std::vector<Collider*> colliders_;  // by id; null in free slots (slot 0 is never used)
  std::vector<uint32_t> free_ids_;
  int live_colliders_ = 0;
  uint32_t next_body_id_ = 1;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> statics_;
  std::vector<Joint*> joints_;
  std::vector<Handle<Rigidbody>> forced_;
  std::vector<Handle<Collider>> orphans_;  // left without a place by drop_body
  std::vector<Rigidbody*> moving_;

  // Contact pairs and the events of a step.
  PairTable3D pair_index_;
  std::vector<PairState3D> pairs_;
  std::vector<ContactPoint> points_;
  std::vector<ContactPoint> flipped_;
  std::vector<ContactEvent3D> events_, delivering_events_;
  std::vector<detail::ContactListeners3D::Entry> listener_scratch_;
  uint32_t step_ = 0;     // fixed steps, from 1
  uint32_t substep_ = 0;  // solver steps, from 1
  bool in_step_ = false;
  bool delivering_ = false;
  int change_depth_ = 0;  // nested structural changes; events go out when the outermost ends
  friend struct ChangeScope;
  friend struct OverlapFilter3D;
};

// Marks a structural change; queued exit events go out when the outermost one ends.
struct ChangeScope {
  explicit ChangeScope(World3D& w);
  ~ChangeScope();
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;
  World3D& world;
};

}  // namespace engine::detail
