#pragma once
// The table of component properties an animator can drive, filled by the
// modules that own the components, so the animator needs none of them:
//
//   AnimBindings::global().add_color<SpriteRenderer>("SpriteRenderer", "color",
//       [](const SpriteRenderer& s) { return s.color(); },
//       [](SpriteRenderer& s, const Color& c) { s.set_color(c); });
//
// A clip then names it "SpriteRenderer.color.a" (one channel) or through
// AnimClip::color. Registering the same type and name again replaces the entry.
// Behaviours can instead hand out their own fields through AnimFloatTarget.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/object.h"

namespace engine {

// Mixed into a behaviour whose float fields clips drive as "float.<name>".
class AnimFloatTarget {
 public:
  virtual ~AnimFloatTarget() = default;
  // The named field, or nullptr when there is no such field. The pointer must
  // stay valid for the component's life.
  [[nodiscard]] virtual float* anim_float(std::string_view name) = 0;
};

class AnimBindings {
 public:
  enum class Kind : uint8_t { number, color };
  struct Property {
    std::string type;
    std::string name;
    Kind kind = Kind::number;
    std::function<Component*(Object&)> find;  // the component on an object, or nullptr
    std::function<float(const Component&)> get_float;
    std::function<void(Component&, float)> set_float;
    std::function<Color(const Component&)> get_color;
    std::function<void(Component&, const Color&)> set_color;
  };

  // One table for the process: component types are the same in every engine.
  [[nodiscard]] static AnimBindings& global();

  template <class C>
  void add_float(std::string type, std::string name, std::function<float(const C&)> get,
                 std::function<void(C&, float)> set) {
    Property& p = slot(std::move(type), std::move(name));
    p.kind = Kind::number;
    p.find = [](Object& o) -> Component* { return o.get_component<C>(); };
    p.get_float = [get = std::move(get)](const Component& c) { return get(static_cast<const C&>(c)); };
    p.set_float = [set = std::move(set)](Component& c, float v) { set(static_cast<C&>(c), v); };
  }
  // A plain float member: add_float<Fan>("Fan", "speed", &Fan::speed).
  template <class C>
  void add_float(std::string type, std::string name, float C::*field) {
    add_float<C>(std::move(type), std::move(name), [field](const C& c) { return c.*field; },
                 [field](C& c, float v) { c.*field = v; });
  }
  template <class C>
  void add_color(std::string type, std::string name, std::function<Color(const C&)> get,
                 std::function<void(C&, const Color&)> set) {
    Property& p = slot(std::move(type), std::move(name));
    p.kind = Kind::color;
    p.find = [](Object& o) -> Component* { return o.get_component<C>(); };
    p.get_color = [get = std::move(get)](const Component& c) { return get(static_cast<const C&>(c)); };
    p.set_color = [set = std::move(set)](Component& c, const Color& v) { set(static_cast<C&>(c), v); };
  }

  [[nodiscard]] const Property* find(std::string_view type, std::string_view name) const;
  void remove(std::string_view type, std::string_view name);

 private:
  Property& slot(std::string type, std::string name);
  std::deque<Property> properties_;  // stable addresses: resolved clips keep pointers
};

}  // namespace engine
