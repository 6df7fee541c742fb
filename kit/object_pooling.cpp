/*
 * Keeps two separate stocks of template copies on one component. The request side looks in
 * objectPools, whose lists InstantiateObjects fills, and takes an inactive copy as free. The
 * spawning side runs as a routine begun in start(): it fills spawned_ first, then keeps placing
 * free copies at random points and sending them to the endpoint. There a resting copy counts as
 * free too, and neither side draws on the other's copies.
 */
#include "kit/object_pooling.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace kit {

engine::Object* ObjectPooling::make_inactive_copy(const engine::Object& prefab) {
  engine::Object* copy = engine().instantiate(prefab);
  if (copy) copy->set_active(false);
  return copy;
}

const std::vector<engine::Handle<engine::Object>>* ObjectPooling::pool_of(const engine::Object* prefab) const {
  if (!prefab) return nullptr;
  auto it = objectPools.find(prefab->slot());
  return it == objectPools.end() ? nullptr : &it->second;
}

// The copy comes back still inactive, so a second call before it is activated can answer the same
// object.
engine::Object* ObjectPooling::GetPooledObject(const engine::Object* prefab) {
  if (!prefab) return nullptr;
  auto it = objectPools.find(prefab->slot());
  if (it == objectPools.end()) {
    engine::Log::warning("kit", "no pool for the template \"" + prefab->name() + "\"");
    return nullptr;
  }
  auto& list = it->second;
  // Copies destroyed by their users no longer count against the cap.
  std::erase_if(list, [](const engine::Handle<engine::Object>& h) { return !h || h->pending_destroy(); });
  // Handles are followed unchecked here, which relies on the erase above having removed the empty
  // ones.
  for (const auto& h : list)
    if (!h->active_in_hierarchy()) return h.get();
  if (int(list.size()) >= maxPoolSize) {
    if (full_told_.insert(prefab->slot()).second)
      engine::Log::info("kit", "the pool of \"" + prefab->name() + "\" is full at " + std::to_string(maxPoolSize) +
                                   " copies; none is handed out until one comes back");
    return nullptr;
  }
  engine::Object* copy = make_inactive_copy(*prefab);
  if (copy) list.emplace_back(copy);
  return copy;
}

engine::Object* ObjectPooling::UsePooledObject(const engine::Object* prefab) {
  engine::Object* o = GetPooledObject(prefab);
  if (o) o->set_active(true);
  return o;
}

void ObjectPooling::ReturnToPool(engine::Object* obj) {
  if (obj) obj->set_active(false);
}

void ObjectPooling::InstantiateObjects(int count) {
  if (count > maxPoolSize) {
    engine::Log::warning("kit", "pool size capped at " + std::to_string(maxPoolSize));
    count = maxPoolSize;
  }
  for (const auto& prefab : prefabs) {
    if (!prefab) continue;
    std::vector<engine::Handle<engine::Object>> list;
    for (int i = 0; i < count; ++i)
      if (engine::Object* copy = make_inactive_copy(*prefab)) list.emplace_back(copy);
    // Replaces any earlier list, whose copies are then no longer found by requests. A count of 0
    // still stores an empty list, which GetPooledObject can grow, while a template with no list
    // gets nullptr.
    objectPools[prefab->slot()] = std::move(list);
  }
}

void ObjectPooling::start() {
  start_routine(spawn_bubbles());
}

void ObjectPooling::reserve_spawn_copies() {
  for (const auto& prefab : prefabs) {
    if (!prefab) continue;
    for (int i = 0; i < numberOfObjectsToInstantiate; ++i) {
      // A copy that can rest stays live, resting; any other sleeps until used.
      engine::Object* copy = engine().instantiate(*prefab);
      if (!copy) continue;
      SpawnedMover* mover = copy->get_component<SpawnedMover>();
      if (!mover || !mover->Resting()) copy->set_active(false);
      spawned_.push_back({prefab->slot(), engine::Handle<engine::Object>(copy), mover});
    }
  }
}

engine::Object* ObjectPooling::spawn_copy(const engine::Object& prefab, const engine::Vec3& at) {
  // Copies destroyed by their users are forgotten and made anew.
  const engine::SlotId id = prefab.slot();
  // The replacement goes into the same entry, so spawned_ keeps its size. If instantiating fails,
  // the entry stays empty and is tried again at the next spawn of this template.
  for (SpawnedCopy& s : spawned_)
    if (s.prefab == id && (!s.copy || s.copy->pending_destroy())) {
      engine::Object* copy = engine().instantiate(prefab, at, prefab.transform().rotation());
      s.copy = copy;
      s.mover = copy ? copy->get_component<SpawnedMover>() : nullptr;
      return copy;
    }
  for (const SpawnedCopy& s : spawned_)
    if (s.prefab == id && s.copy && (!s.copy->active_self() || (s.mover && s.mover->Resting()))) {
      engine::Object* copy = s.copy.get();
      // Placed before activation, so whatever runs on enabling already sees the new position. For
      // a resting copy, already active, the wake-up is left to MoveToEndpoint.
      copy->transform().set_position(at);
      copy->transform().set_rotation(prefab.transform().rotation());
      copy->set_active(true);
      return copy;
    }
  return nullptr;
}

// Copies at random spawn points, every 0.3 to 0.5 s, until the scene ends:
// the spawner's own, never the pool's lists. With every copy of the drawn
// template up, that turn is skipped.
engine::Routine ObjectPooling::spawn_bubbles() {
  reserve_spawn_copies();
  for (;;) {
    // Checked on each turn, because both lists are public and indexing an empty one would be
    // invalid; once either is empty the routine ends for good.
    if (prefabs.empty() || spawner.empty()) {
      engine::Log::warning("kit", "bubble spawner has no templates or spawn points");
      co_return;
    }
    const auto& prefab = prefabs[size_t(engine::Random::range(0, int(prefabs.size())))];
    const auto& point = spawner[size_t(engine::Random::range(0, int(spawner.size())))];
    if (prefab && point) {
      engine::Object* bubble = spawn_copy(*prefab, point->transform().position());
      if (bubble && endpoint)
        if (auto* mover = bubble->get_component<SpawnedMover>()) mover->MoveToEndpoint(endpoint->transform());
    }
    // Reached on skipped turns too, so a cleared handle or a fully used template costs one wait
    // and the loop never spins without yielding.
    co_await engine::WaitSeconds{engine::Random::range(0.3f, 0.5f)};
  }
}

}  // namespace kit
