#pragma once
// The 2D physics world, a service of the engine: engine.service<Physics2D>().
//
// It steps once per fixed step of the engine (Stage::physics, after the fixed
// updates) with the fixed delta: transforms moved by game code teleport their
// bodies, the world steps, poses are written back to transforms, and then the
// contact and trigger events of the step are delivered (see contacts2d.h).
// World units are metres, angles degrees. Queries see triggers unless
// queries_hit_triggers is off, and a ray that starts inside a collider hits it
// at distance 0 unless queries_start_in_colliders is off.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/types2d.h"

namespace engine {

class Engine;
namespace detail {
class World2D;
}

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body; null when static
  Vec2 point{0.0f};
  Vec2 normal{0.0f};     // of the surface hit, unit
  float distance = 0;    // from the origin along the ray
  float fraction = 0;    // of the distance cast (0 for a point query)
  [[nodiscard]] Object* object() const;
  [[nodiscard]] Transform* transform() const;
};

class Physics2D {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // --- World settings ---
  [[nodiscard]] Vec2 gravity() const;
  // Wakes every body, so resting ones feel the change.
  void set_gravity(Vec2 g);
  [[nodiscard]] bool queries_hit_triggers() const { return queries_hit_triggers_; }
  void set_queries_hit_triggers(bool on) { queries_hit_triggers_ = on; }
  [[nodiscard]] bool queries_start_in_colliders() const { return queries_start_in_colliders_; }
  void set_queries_start_in_colliders(bool on) { queries_start_in_colliders_ = on; }
  [[nodiscard]] int velocity_iterations() const { return velocity_iterations_; }
  [[nodiscard]] int position_iterations() const { return position_iterations_; }
  void set_iterations(int velocity, int position);
  // When off, the engine does not step the world; call simulate yourself.
  [[nodiscard]] bool auto_simulation() const { return auto_simulation_; }
  void set_auto_simulation(bool on) { auto_simulation_ = on; }

  // One world step of dt seconds with everything around it (sync, events).
  void simulate(float dt);
  // Teleports bodies whose transforms were moved since the last step, now
  // (queries made before the next step then see them where they are).
  void sync_transforms();

  // --- Layers: which layers' colliders touch each other (all do by default) ---
  void set_layers_collide(int layer_a, int layer_b, bool collide);
  [[nodiscard]] bool layers_collide(int layer_a, int layer_b) const;
  // Keeps two colliders apart (or lets them touch again).
  void ignore_collision(Collider2D& a, Collider2D& b, bool ignore = true);
  [[nodiscard]] bool is_collision_ignored(const Collider2D& a, const Collider2D& b) const;

  // --- Queries ---
  // First hit along the ray; a zero direction makes it a point query at the origin.
  [[nodiscard]] std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance = infinite_distance,
                                                    uint32_t layer_mask = default_raycast_layers) const;
  // Every collider along the ray, nearest first (one hit per collider).
  [[nodiscard]] std::vector<RaycastHit2D> raycast_all(Vec2 origin, Vec2 direction, float distance = infinite_distance,
                                                      uint32_t layer_mask = default_raycast_layers) const;
  // A 3D ray (from a camera) against the 2D world: a ray along z picks what lies
  // under its origin, nearest to the ray's start by the colliders' z first;
  // a slanted one picks what lies where it crosses z = 0.
  [[nodiscard]] std::optional<RaycastHit2D> ray_intersection(const Ray& ray, float distance = infinite_distance,
                                                             uint32_t layer_mask = default_raycast_layers) const;
  [[nodiscard]] std::vector<RaycastHit2D> ray_intersection_all(const Ray& ray, float distance = infinite_distance,
                                                               uint32_t layer_mask = default_raycast_layers) const;
  [[nodiscard]] Collider2D* overlap_point(Vec2 point, uint32_t layer_mask = default_raycast_layers) const;
  [[nodiscard]] std::vector<Collider2D*> overlap_point_all(Vec2 point, uint32_t layer_mask = default_raycast_layers) const;
  [[nodiscard]] Collider2D* overlap_circle(Vec2 center, float radius, uint32_t layer_mask = default_raycast_layers) const;
  [[nodiscard]] std::vector<Collider2D*> overlap_circle_all(Vec2 center, float radius,
                                                            uint32_t layer_mask = default_raycast_layers) const;
  // A box of the given full size turned by angle degrees.
  [[nodiscard]] Collider2D* overlap_box(Vec2 center, Vec2 size, float angle = 0, uint32_t layer_mask = default_raycast_layers) const;
  [[nodiscard]] std::vector<Collider2D*> overlap_box_all(Vec2 center, Vec2 size, float angle = 0,
                                                         uint32_t layer_mask = default_raycast_layers) const;

  // --- Looking inside ---
  [[nodiscard]] int body_count() const;     // native bodies, the world's anchor body included
  [[nodiscard]] int contact_count() const;  // collider pairs in touch
  [[nodiscard]] long long step_count() const;
  // A hash of every body's pose and velocity, to check that runs repeat exactly.
  [[nodiscard]] uint64_t state_hash() const;

  // Internal: the implementation shared by the components.
  [[nodiscard]] detail::World2D& world() { return *world_; }

 private:
  Engine& engine_;
  std::unique_ptr<detail::World2D> world_;
  int stage_token_ = 0;
  int velocity_iterations_ = 8;
  int position_iterations_ = 3;
  bool queries_hit_triggers_ = true;
  bool queries_start_in_colliders_ = true;
  bool auto_simulation_ = true;
  // Room for the queries that answer one hit (a pointer's hit test each
  // frame), kept so that they allocate nothing once grown.
  mutable std::vector<RaycastHit2D> scratch_hits_;
  mutable std::vector<Collider2D*> scratch_colliders_;
};

}  // namespace engine
