/*
 * Owns components and searches them, in one object, down the hierarchy or up the parent chain. New
 * components are built in add_component() and go through attach(), which links them to the object
 * before their callbacks run. The searches move between objects through their transforms and
 * return borrowed pointers; the objects keep ownership.
 */
#pragma once
// Objects: named, tagged holders of components in a transform hierarchy.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// The constructor is private, so objects are made by the friends below, and their address stays
// fixed because copying is deleted.
class Object final : public Tracked {
 public:
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  [[nodiscard]] bool compare_tag(std::string_view t) const { return tag_ == t; }
  [[nodiscard]] int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

  // The object's own switch, which may be on while an inactive parent keeps active_in_hierarchy()
  // false.
  [[nodiscard]] bool active_self() const { return active_self_; }
  [[nodiscard]] bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  [[nodiscard]] Transform& transform() { return *transform_; }
  [[nodiscard]] const Transform& transform() const { return *transform_; }
  [[nodiscard]] Scene* scene() const { return scene_; }
  [[nodiscard]] Engine& engine() const { return *engine_; }
  [[nodiscard]] bool is_template() const { return is_template_; }
  [[nodiscard]] bool pending_destroy() const { return pending_destroy_; }

  // The component's constructor runs before it has an owner, so it must not use its object. By the
  // time the pointer is returned, attach() has already run on_attached().
  template <class T, class... Args>
  T* add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_same_v<T, Transform>, "every object has its transform");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  // Components are looked up in the order they were attached.
  template <class T>
  [[nodiscard]] T* get_component() const {
    for (auto& c : components_)
      if (auto* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  // Allocates a new vector on each call that finds something; the overload below can reuse one.
  template <class T>
  [[nodiscard]] std::vector<T*> get_components() const {
    std::vector<T*> out;
    get_components(out);
    return out;
  }
  // Fills `out` (cleared first) without allocating once it has room.
  template <class T>
  void get_components(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
      if (auto* t = component_cast<T>(c.get())) out.push_back(t);
  }
  // Calls fn(T&) for each component that is a T; fn may add components (they
  // are visited too) but must not remove any.
  template <class T, class Fn>
  void for_each_component(Fn&& fn) const {
    // Size and element are read again on each round, because an added component may make the
    // vector reallocate.
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* t = component_cast<T>(components_[i].get())) fn(*t);
  }
  // Self first, then children depth-first.
  template <class T>
  [[nodiscard]] T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  // Appends to `out` (not cleared).
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;
  // Self first, then up the parent chain.
  template <class T>
  [[nodiscard]] T* get_component_in_parent() const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Removed at the end of the frame, like a destroyed object.
  void remove_component(Component* c);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  Object(Engine& engine, std::string name);
  void attach(std::unique_ptr<Component> c);
  void refresh_active(bool parent_active);
  void set_live_state(bool live);

  // Set from a reference in the constructor, so it is not null.
  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // The object's own wish; refresh_active() combines it with the parent's state, is_template_ and
  // lifecycle_deferred_ to get active_in_hierarchy_.
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // true once activated in a live scene
  bool is_template_ = false;
  bool pending_destroy_ = false;
  bool destroying_ = false;
  bool lifecycle_deferred_ = false;  // created during a scene build, activated after it
  Scene* scene_ = nullptr;
  size_t scene_index_ = 0;
  // Borrowed from the first entry of components_. It stays valid when the vector grows, as the
  // component itself lives on the heap.
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete Object.
template <class T>
T* Component::get_component() const {
  return object_->get_component<T>();
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  // An inactive object hides its whole subtree from the search. Templates are let through because
  // refresh_active() never marks them active.
  if (!include_inactive && !active_in_hierarchy_ && !is_template_) return nullptr;
  if (auto* t = get_component<T>()) return t;
  for (Transform* c : transform_->children())
    if (auto* t = c->object().get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  get_components_in_children(out, include_inactive);
  return out;
}

// Each object adds its own matches before its children do: for a root R with children A and B, the
// order is R, A, A's descendants, then B.
template <class T>
void Object::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_ && !is_template_) return;
  for (auto& c : components_)
    if (auto* t = component_cast<T>(c.get())) out.push_back(t);
  for (Transform* c : transform_->children()) c->object().get_components_in_children(out, include_inactive);
}

template <class T>
T* Object::get_component_in_parent() const {
  // Active state is not tested on the way up, so a component on an inactive parent is found too.
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->object().get_component<T>()) return c;
  return nullptr;
}

}  // namespace engine
