#pragma once
// A lazily found or made component instance, one per component type T:
// GenericSingleton<T>::Instance() returns the live T, looking one up in the
// loaded scenes or making an object named after T when there is none.
#include <string>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"

namespace kit {

namespace detail {
// The unqualified class name of a type ("IceCreamMachine" for toys::IceCreamMachine).
[[nodiscard]] std::string short_type_name(const std::type_info& type);
}  // namespace detail

template <class T>
class GenericSingleton {
 public:
  // nullptr only when no engine is running.
  [[nodiscard]] static T* Instance() {
    if (T* live = instance.get(); live && !live->object().pending_destroy()) return live;
    if (!engine::Engine::has_current()) {
      engine::Log::warning("kit", "singleton asked for with no engine running");
      return nullptr;
    }
    engine::Engine& e = engine::Engine::current();
    T* found = e.find_object_of_type<T>();
    if (!found) found = e.create(detail::short_type_name(typeid(T)))->template add_component<T>();
    instance = found;
    return found;
  }

 private:
  static inline engine::Handle<T> instance;
};

}  // namespace kit
