/*
 * Keeps a process-wide list of animatable properties, searched linearly by type and name, in which
 * entries are refilled or blanked but never erased.
 */
#include "engine/anim/anim_bindings.h"

namespace engine {

AnimBindings& AnimBindings::global() {
  static AnimBindings table;
  return table;
}

const AnimBindings::Property* AnimBindings::find(std::string_view type, std::string_view name) const {
  for (const Property& p : properties_)
    if (p.find && p.type == type && p.name == name) return &p;
  return nullptr;
}

void AnimBindings::remove(std::string_view type, std::string_view name) {
  // The entry stays in place (resolved clips may point at it) but resolves nothing.
  for (Property& p : properties_)
    if (p.type == type && p.name == name) {
      Property empty;
      empty.type = p.type;
      empty.name = p.name;
      // With its find function now empty the entry is skipped by find(), yet slot() still matches
      // the names and reuses it on a new registration.
      p = std::move(empty);
    }
}

AnimBindings::Property& AnimBindings::slot(std::string type, std::string name) {
  for (Property& p : properties_)
    if (p.type == type && p.name == name) return p;
  Property& p = properties_.emplace_back();
  p.type = std::move(type);
  p.name = std::move(name);
  return p;
}

}  // namespace engine
