#pragma once
// Private: the Box2D world behind Physics2D and everything the components
// need from it: bodies, shapes, joints, transform sync, contacts and queries.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/physics2d/box2d_bridge.h"
#include "engine/physics2d/contact_tracker2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/shape_builder2d.h"

namespace engine::detail {

// One native body kept in step with a transform.
struct BodySync {
  b2Body* body = nullptr;
  Transform* transform = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a static collider's own body
  Collider2D* collider = nullptr;    // the static collider owning the body
  int32_t* index = nullptr;          // the owner's copy of this entry's index
  Vec3 position{0.0f};               // the transform's pose at the last sync: local for roots, world otherwise
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
  float angle = 0;                   // the body's angle at the last sync (radians)
  int layer = 0;
  bool was_awake = true;
};

class World2D final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  World2D(Physics2D& service, Engine& engine);
  ~World2D() override;
  World2D(const World2D&) = delete;
  World2D& operator=(const World2D&) = delete;

  [[nodiscard]] b2World& world() { return world_; }
  [[nodiscard]] const b2World& world() const { return world_; }
  [[nodiscard]] Physics2D& service() { return service_; }
  [[nodiscard]] const Physics2D& service() const { return service_; }
  [[nodiscard]] ContactTracker2D& contacts() { return contacts_; }
  [[nodiscard]] const ContactTracker2D& contacts() const { return contacts_; }
  [[nodiscard]] long long step_count() const { return step_; }
  [[nodiscard]] float last_dt() const { return last_dt_; }

  void simulate(float dt, int velocity_iterations, int position_iterations);
  void sync_transforms();
  void wake_all();

  // --- Bodies ---
  void refresh_body(Rigidbody2D& rb, bool want);
  // With rehome_colliders, active colliders move to another body or become static.
  void destroy_body(Rigidbody2D& rb, bool rehome_colliders);
  void apply_body_type(Rigidbody2D& rb);
  void apply_mass(Rigidbody2D& rb);
  void apply_constraints(Rigidbody2D& rb);
  void teleport(Rigidbody2D& rb, b2Vec2 p, float angle);
  void request_move(Rigidbody2D& rb);

  // --- Colliders ---
  void refresh_collider(Collider2D& c, bool want);
  // Shapes go and the collider's contacts end now, with their exits.
  void remove_collider(Collider2D& c);
  // Shapes and pairs go without any event (the collider is being deleted).
  void discard_collider(Collider2D& c);
  // New shapes on the same body, after a change of geometry or scale.
  void refixture(Collider2D& c);
  void apply_material(Collider2D& c);
  void apply_trigger(Collider2D& c);
  void track_shared_material(Collider2D& c);

  // --- Joints ---
  void refresh_joint(Joint2D& j, bool want);
  void remove_joint(Joint2D& j);
  void rebuild_joint(Joint2D& j);

  // --- Filtering ---
  void set_layers_collide(int a, int b, bool collide);
  [[nodiscard]] bool layers_collide(int a, int b) const;
  void ignore_collision(Collider2D& a, Collider2D& b, bool ignore);
  [[nodiscard]] bool is_ignored(const Collider2D& a, const Collider2D& b) const;
  // Our filter: layers and ignored pairs (not the body rules, which Box2D adds).
  [[nodiscard]] bool allows(const Collider2D& a, const Collider2D& b) const;
  [[nodiscard]] bool query_takes(const b2Fixture& f, uint32_t layer_mask) const;

  // b2ContactListener, b2ContactFilter, b2DestructionListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  // True when the object and every one of its parents are active.
  static bool really_active(const Object& o);

 private:
  [[nodiscard]] Rigidbody2D* nearest_body(const Collider2D& c) const;
  void build_collider(Collider2D& c);
  void unbuild_collider(Collider2D& c, bool update_host_mass);
  void create_fixtures(Collider2D& c);
  void destroy_fixtures(Collider2D& c);
  [[nodiscard]] Affine2D placement(const Collider2D& c) const;
  [[nodiscard]] static Mat4 relative_matrix(const Transform& from_child, const Transform& host);

  int32_t add_sync(BodySync s);
  void remove_sync(int32_t index);
  void check_sync(BodySync& s);
  void layer_changed(BodySync& s, int layer);
  void scale_changed(BodySync& s);
  void wake_around(b2Body& body);
  void write_back();
  void apply_moves(float dt);
  void finish_moves();
  void scan_kinematic_triggers();
  void try_create_joint(Joint2D& j);
  void destroy_joint_native(Joint2D& j);
  void joints_for(Rigidbody2D& rb);

  Physics2D& service_;
  Engine& engine_;
  b2World world_;
  b2Body* ground_ = nullptr;
  ContactTracker2D contacts_;
  std::vector<BodySync> bodies_;
  std::vector<Rigidbody2D*> kinematic_;
  std::vector<Rigidbody2D*> movers_;
  std::vector<Collider2D*> child_colliders_;
  std::vector<Collider2D*> shared_material_colliders_;
  std::vector<Joint2D*> joints_;
  std::unordered_set<PairKey, PairKeyHash> ignored_;
  std::vector<b2Fixture*> scratch_fixtures_;
  uint32_t layer_masks_[layer_count_2d];
  long long step_ = 0;
  float last_dt_ = 0.02f;
  bool stepping_ = false;
};

}  // namespace engine::detail
