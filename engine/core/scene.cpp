/*
 * Keeps the scene's owning list in step with each object's back pointer: adopt takes ownership and
 * sets the pointer, release clears it and hands ownership back, or returns null for an object not
 * held here.
 */
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
  // Children first, so no object outlives the parent its transform points at.
  while (!objects_.empty()) objects_.pop_back();
}

std::vector<Object*> Scene::root_objects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

void Scene::adopt(std::unique_ptr<Object> o) {
  o->scene_ = this;
  objects_.push_back(std::move(o));
}

std::unique_ptr<Object> Scene::release(Object* o) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
  if (it == objects_.end()) return nullptr;
  auto out = std::move(*it);
  // The slot is already empty, so the erase destroys no object.
  objects_.erase(it);
  out->scene_ = nullptr;
  return out;
}

}  // namespace engine
