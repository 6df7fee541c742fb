#pragma once
// Components and behaviours: the parts an object is made of.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Object;
class Transform;
class Engine;
class Routine;
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

class Component;

// What is known about one concrete component class: for each type it has been
// asked about, whether it is one and where that part of it sits. The answer is
// found with one dynamic_cast the first time a class is asked about a type and
// read from a table after that, so component look-ups in the frame cost an
// index, never a walk of type names. Looked up from the main thread only.
class ComponentClass {
 public:
  // The class of c's most derived type (registered on first sight).
  [[nodiscard]] static const ComponentClass& of(const Component& c);

  // Dense small numbers for the types components are asked to be.
  template <class T>
  [[nodiscard]] static uint32_t type_id() {
    static const uint32_t id = next_type_id();
    return id;
  }

  // c (of this class) as a T, or null.
  template <class T>
  [[nodiscard]] T* cast(Component* c) const {
    const uint32_t id = type_id<T>();
    int32_t at = id < offsets_.size() ? offsets_[id] : unknown;
    if (at == unknown) at = learn(id, c, &probe<T>);
    if (at == absent) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      // A type beside Component (a listener interface): its part sits at a
      // fixed distance from the component part in every object of this class.
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
    }
  }

 private:
  static constexpr int32_t unknown = INT32_MIN;
  static constexpr int32_t absent = INT32_MIN + 1;
  using Probe = const void* (*)(Component*);
  template <class T>
  static const void* probe(Component* c) {
    return dynamic_cast<T*>(c);
  }
  static uint32_t next_type_id();
  int32_t learn(uint32_t id, Component* c, Probe as_type) const;

  mutable std::vector<int32_t> offsets_;  // by type id: distance to the T part, absent or unknown
};

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component&) = default;
  ~Component() override = default;
  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Engine& engine() const;
  [[nodiscard]] const std::string& name() const;
  // A copy of this component with the same field values, for template copies.
  [[nodiscard]] virtual std::unique_ptr<Component> clone() const { return nullptr; }

  template <class T>
  T* get_component() const;

  // This component's class, for look-ups by type.
  [[nodiscard]] const ComponentClass& component_class() const {
    if (!class_.known) class_.known = &ComponentClass::of(*this);
    return *class_.known;
  }

 protected:
  // Engine-side hooks for components with native state (bodies, colliders, renderers).
  virtual void on_object_active_changed(bool /*active*/) {}
  virtual void on_attached() {}
  virtual void on_detached() {}
  // The object's transform moved to another parent keeping its world pose
  // (its local pose is already the new one).
  virtual void on_reparented_keeping_world() {}
  [[nodiscard]] bool attached() const { return object_ != nullptr; }

 private:
  friend class Object;
  friend class Engine;
  friend class Transform;
  // Not copied: a copy learns its own class (it may be a different one).
  struct ClassSlot {
    ClassSlot() = default;
    ClassSlot(const ClassSlot&) {}
    ClassSlot& operator=(const ClassSlot&) { return *this; }
    const ComponentClass* known = nullptr;
  };
  Object* object_ = nullptr;
  mutable ClassSlot class_;
};

// c as a T, or null: what dynamic_cast<T*>(c) gives, read from c's class table.
template <class T>
[[nodiscard]] T* component_cast(Component* c) {
  return c ? c->component_class().cast<T>(c) : nullptr;
}
template <class T>
[[nodiscard]] const T* component_cast(const Component* c) {
  return component_cast<T>(const_cast<Component*>(c));
}

// A component with a lifecycle, driven by the engine's frame loop.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o);
  ~Behaviour() override;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object active in the hierarchy.
  [[nodiscard]] bool is_active_and_enabled() const { return live_; }

  // Named operations, reachable by invoke and by animation events.
  void expose(std::string name, std::function<void()> fn) { ops_[std::move(name)] = std::move(fn); }
  bool call(std::string_view name);  // false if there is no such operation
  [[nodiscard]] bool has_operation(std::string_view name) const { return ops_.find(std::string(name)) != ops_.end(); }

  // Delayed calls in scaled time, by name; they survive deactivation and end with the object.
  void invoke(std::string name, float delay);  // calls the exposed operation
  void invoke(std::string name, float delay, std::function<void()> fn);
  void invoke_repeating(std::string name, float delay, float rate);
  void invoke_repeating(std::string name, float delay, float rate, std::function<void()> fn);
  void cancel_invoke(std::string_view name);
  void cancel_invoke();
  [[nodiscard]] bool is_invoking(std::string_view name) const;
  [[nodiscard]] bool is_invoking() const;

  // Routines run on this behaviour and stop when its object is deactivated or destroyed.
  RoutineId start_routine(Routine r);
  void stop_routine(RoutineId id);
  void stop_all_routines();

 protected:
  // Lifecycle, in the order the engine calls them.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  // Focus and pause of the application.
  virtual void on_application_focus(bool /*focus*/) {}
  virtual void on_application_pause(bool /*paused*/) {}

 private:
  friend class Object;
  friend class Engine;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;           // active and enabled, callbacks delivered
  bool start_queued_ = false;
  int32_t update_index_ = -1;   // place in the engine's update list
  std::unordered_map<std::string, std::function<void()>> ops_;
};

// Copyable behaviours derive from Cloneable<Self> (or Cloneable<Self, Base>) to
// take part in template copies.
template <class Self, class Base = Behaviour>
class Cloneable : public Base {
 public:
  using Base::Base;
  [[nodiscard]] std::unique_ptr<Component> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace engine
