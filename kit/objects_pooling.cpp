/*
 * Serves copies of tagged templates from one list shared by all entries. awake() claims the static
 * instance if it is free and fills poolObj with inactive copies. getTheObject first drops dead
 * handles, then looks for an idle copy, and makes a new one only when that fails.
 */
#include "kit/objects_pooling.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kit {

engine::Handle<ObjectsPooling> ObjectsPooling::instance;

void ObjectsPooling::awake() {
  if (!instance) instance = this;
  for (const pool& entry : _pool) {
    if (!entry.pool_Obj) {
      engine::Log::warning("kit", "pool entry without a template skipped");
      continue;
    }
    for (int i = 0; i < entry.pool_count; ++i)
      if (engine::Object* copy = make_copy(*entry.pool_Obj)) copy->set_active(false);
  }
}

void ObjectsPooling::on_destroy() {
  // Only the pool holding the slot clears it, so destroying a second pool leaves the first
  // reachable.
  if (instance.get() == this) instance.reset();
}

engine::Object* ObjectsPooling::make_copy(const engine::Object& tmpl) {
  engine::Object* copy = engine().instantiate(tmpl);
  if (copy) poolObj.emplace_back(copy);
  return copy;
}

engine::Object* ObjectsPooling::getTheObject(std::string_view tag) {
  // Copies destroyed by their users no longer count.
  std::erase_if(poolObj, [](const engine::Handle<engine::Object>& h) { return !h || h->pending_destroy(); });
  int copies = 0;
  for (const auto& h : poolObj) {
    engine::Object* o = h.get();
    if (!o->compare_tag(tag)) continue;
    ++copies;
    if (!o->active_in_hierarchy()) {
      o->set_active(true);
      return o;
    }
  }
  for (const pool& entry : _pool) {
    if (!entry.pool_Obj || !entry.pool_Obj->compare_tag(tag)) continue;
    // The search above ended without a return, so copies now counts every listed copy of the tag,
    // all in use: at 64 of 64 the request is refused.
    if (copies >= maxCopiesPerTag) {
      if (full_told_.emplace(tag).second)
        engine::Log::info("kit", "the pool of \"" + std::string(tag) + "\" is full at " +
                                     std::to_string(maxCopiesPerTag) +
                                     " copies; none is handed out until one comes back");
      return nullptr;
    }
    return make_copy(*entry.pool_Obj);
  }
  engine::Log::warning("kit", "no pool entry has the tag \"" + std::string(tag) + "\"");
  return nullptr;
}

}  // namespace kit
