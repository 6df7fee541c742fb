/*
 * Keeps one table per concrete component type, created on first sight and filled one queried type
 * at a time.
 */
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

const ComponentClass& ComponentClass::of(const Component& c) {
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  auto& slot = classes[std::type_index(typeid(c))];
  if (!slot) slot = std::make_unique<ComponentClass>();
  return *slot;
}

uint32_t ComponentClass::next_type_id() {
  static uint32_t next = 0;
  return next++;
}

int32_t ComponentClass::learn(uint32_t id, Component* c, Probe as_type) const {
  if (id >= offsets_.size()) offsets_.resize(id + 1, unknown);
  const void* part = as_type(c);
  // The distance is in bytes and may be negative, so the two marker values sit at the very bottom
  // of the int32_t range.
  offsets_[id] = part ? int32_t(static_cast<const char*>(part) - reinterpret_cast<const char*>(c)) : absent;
  return offsets_[id];
}

}  // namespace engine
