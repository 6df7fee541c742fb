#pragma once
// The 3D physics world, a service of the engine: engine.service<Physics3D>().
//
// It steps once per fixed step of the engine (Stage::physics, after the fixed
// updates) with the fixed delta, split into `substeps` solver steps: transforms
// moved by game code teleport their bodies, the world steps, poses are written
// back to transforms, and then the contact and trigger events of the step are
// delivered (see contacts3d.h). World units are metres. Queries see triggers
// unless queries_hit_triggers is off (or the query says otherwise); before a
// query, transforms moved since the last step are synced.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/colliders3d.h"
#include "engine/physics3d/contacts3d.h"
#include "engine/physics3d/joints3d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "engine/physics3d/types3d.h"

namespace engine {

class Engine;
namespace detail {
class World3D;
}

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body; null when static
  Vec3 point{0.0f};
  Vec3 normal{0.0f};   // of the surface hit, unit
  float distance = 0;  // from the origin along the ray
  [[nodiscard]] Object* object() const;
  [[nodiscard]] Transform* transform() const;
};

class Physics3D {
 public:
  // Layer masks have bit (1 << layer) for each layer 0..31 they take.
  static constexpr uint32_t all_layers = ~0u;
  static constexpr int layer_count = 32;
  static constexpr int ignore_raycast_layer = 2;
  // What ray casts and pointer events see unless told otherwise: every layer but "ignore raycast".
  static constexpr uint32_t default_raycast_layers = ~(1u << ignore_raycast_layer);
  static constexpr float infinity = std::numeric_limits<float>::infinity();

  explicit Physics3D(Engine& engine);
  ~Physics3D();
  Physics3D(const Physics3D&) = delete;
  Physics3D& operator=(const Physics3D&) = delete;

  // --- World settings ---
  [[nodiscard]] Vec3 gravity() const;
  // Wakes every body, so resting ones feel the change.
  void set_gravity(const Vec3& g);
  [[nodiscard]] bool queries_hit_triggers() const { return queries_hit_triggers_; }
  void set_queries_hit_triggers(bool on) { queries_hit_triggers_ = on; }
  // Solver steps per fixed step (at least 1): more make fast impacts and
  // chains of contacts resolve one contact at a time.
  [[nodiscard]] int substeps() const;
  void set_substeps(int n);
  [[nodiscard]] int solver_iterations() const;
  void set_solver_iterations(int n);
  // A body moving slower than this (metres and radians per second) for two seconds falls asleep.
  [[nodiscard]] float sleep_threshold() const;
  void set_sleep_threshold(float speed);
  // When off, the engine does not step the world; call simulate yourself.
  [[nodiscard]] bool auto_simulation() const { return auto_simulation_; }
  void set_auto_simulation(bool on) { auto_simulation_ = on; }

  // One fixed step of dt seconds with everything around it (sync, events).
  void simulate(float dt);
  // Teleports bodies and colliders whose transforms were moved since the last step, now.
  void sync_transforms();

  // --- Layers: which layers' colliders touch each other (all do by default) ---
  void set_layers_collide(int layer_a, int layer_b, bool collide);
  [[nodiscard]] bool layers_collide(int layer_a, int layer_b) const;

  // --- Queries ---
  // The first collider along the ray (a zero direction finds nothing).
  [[nodiscard]] std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                                  float max_distance = infinity,
                                                  uint32_t layer_mask = default_raycast_layers,
                                                  QueryTriggers triggers = QueryTriggers::use_global);
  [[nodiscard]] std::optional<RaycastHit> raycast(const Ray& ray, float max_distance = infinity,
                                                  uint32_t layer_mask = default_raycast_layers,
                                                  QueryTriggers triggers = QueryTriggers::use_global) {
    return raycast(ray.origin, ray.direction, max_distance, layer_mask, triggers);
  }
  // Every collider along the ray, nearest first (one hit per collider).
  [[nodiscard]] std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction,
                                                    float max_distance = infinity,
                                                    uint32_t layer_mask = default_raycast_layers,
                                                    QueryTriggers triggers = QueryTriggers::use_global);
  [[nodiscard]] std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance = infinity,
                                                    uint32_t layer_mask = default_raycast_layers,
                                                    QueryTriggers triggers = QueryTriggers::use_global) {
    return raycast_all(ray.origin, ray.direction, max_distance, layer_mask, triggers);
  }
  // Colliders touching or inside the sphere / the box (half extents, turned by rotation).
  [[nodiscard]] std::vector<Collider*> overlap_sphere(const Vec3& center, float radius,
                                                      uint32_t layer_mask = all_layers,
                                                      QueryTriggers triggers = QueryTriggers::use_global);
  [[nodiscard]] std::vector<Collider*> overlap_box(const Vec3& center, const Vec3& half_extents,
                                                   const Quat& rotation = Quat(1, 0, 0, 0),
                                                   uint32_t layer_mask = all_layers,
                                                   QueryTriggers triggers = QueryTriggers::use_global);

  // --- Looking inside ---
  [[nodiscard]] int body_count() const;        // rigid bodies in the world
  [[nodiscard]] int collider_count() const;    // colliders in the world
  [[nodiscard]] int contact_count() const;     // collider pairs in touch
  [[nodiscard]] long long step_count() const;  // fixed steps simulated

  // Internal: the implementation shared by the components.
  [[nodiscard]] detail::World3D& world() { return *world_; }

 private:
  Engine& engine_;
  std::unique_ptr<detail::World3D> world_;
  int stage_token_ = 0;
  bool queries_hit_triggers_ = true;
  bool auto_simulation_ = true;
};

}  // namespace engine
