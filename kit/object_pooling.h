#pragma once
// The template-keyed pool, with the bubble toy's spawner on the same component.
// Each template has its own list of copies, capped at maxPoolSize (said once
// in the log per template when a full list turns a request away); a template
// the pool holds no list for answers nullptr.
#include <map>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace kit {

// Implemented by whatever the spawner makes (the bubble): told where to travel.
// A copy that is done deactivates itself or says it is resting (kept live
// out of sight, which wakes without a cost), and the spawner sends it out again.
class SpawnedMover {
 public:
  virtual ~SpawnedMover() = default;
  virtual void MoveToEndpoint(engine::Transform& endpoint) = 0;
  [[nodiscard]] virtual bool Resting() const { return false; }
};

// Orders templates by their generation-checked slot, so a key never matches a
// later object that happens to reuse a destroyed template's memory.
struct SlotOrder {
  bool operator()(engine::SlotId a, engine::SlotId b) const {
    return a.index != b.index ? a.index < b.index : a.gen < b.gen;
  }
};

class ObjectPooling : public engine::Cloneable<ObjectPooling> {
 public:
  std::vector<engine::Handle<engine::Object>> spawner;  // editor-set spawn points
  engine::Handle<engine::Object> endpoint;              // editor-set
  std::vector<engine::Handle<engine::Object>> prefabs;  // editor-set templates
  int numberOfObjectsToInstantiate = 10;
  int maxPoolSize = 20;
  std::map<engine::SlotId, std::vector<engine::Handle<engine::Object>>, SlotOrder> objectPools;

  // An inactive copy of the template, a new inactive one while the list is below
  // maxPoolSize, or nullptr (full list, or a template without a list).
  [[nodiscard]] engine::Object* GetPooledObject(const engine::Object* prefab);
  // Activates what GetPooledObject answers; returns it (nullptr: nothing to use).
  engine::Object* UsePooledObject(const engine::Object* prefab);
  void ReturnToPool(engine::Object* obj);
  // Gives every template a fresh list of count inactive copies (at most maxPoolSize).
  void InstantiateObjects(int count);
  // The template's list, or nullptr when the pool holds none for it.
  [[nodiscard]] const std::vector<engine::Handle<engine::Object>>* pool_of(const engine::Object* prefab) const;

 protected:
  void start() override;

 private:
  engine::Object* make_inactive_copy(const engine::Object& prefab);
  engine::Routine spawn_bubbles();
  // The spawner's own copies, numberOfObjectsToInstantiate of each template,
  // made before the first spawn so spawning itself makes nothing.
  void reserve_spawn_copies();
  // One of the spawner's copies of the template that is not in use (its user
  // deactivated it or rests it when done), placed and woken; nullptr while all are up.
  engine::Object* spawn_copy(const engine::Object& prefab, const engine::Vec3& at);
  struct SpawnedCopy {
    engine::SlotId prefab;
    engine::Handle<engine::Object> copy;
    SpawnedMover* mover = nullptr;  // on copy, found once
  };
  std::vector<SpawnedCopy> spawned_;  // the spawner's copies, live or back
  std::set<engine::SlotId, SlotOrder> full_told_;  // templates whose full list has been logged
};

}  // namespace kit
