#pragma once
// Keyframed clips: scalar curves on properties of an object or its children,
// found by path, plus events at given clip times.
//
//   auto clip = std::make_shared<AnimClip>("press");
//   clip->scale("", {{0, Vec3(1)}, {0.1f, Vec3(1.2f, 0.8f, 1)}, {0.25f, Vec3(1)}});
//   clip->color("glow", "SpriteRenderer.color", {{0, white}, {0.25f, pink}});
//   clip->active("spark", {{0, true}, {0.2f, false}});
//   clip->event(0.1f, "PlayClick");
//
// Property names: "position.x|y|z" (local position), "rotation.x|y|z" (local
// Euler angles in degrees), "scale.x|y|z", "active" (always stepped), a
// property registered in AnimBindings as "Type.name" (colours by channel:
// "Type.name.r|g|b|a"), or "float.name" for a field a behaviour hands out
// through AnimFloatTarget.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/transform.h"

namespace engine {

// How a key travels to the next one.
enum class Interpolation : uint8_t {
  constant,  // holds its value until the next key
  linear,
  cubic,  // Hermite, with the keys' tangents (see AnimCurve::smooth)
};

struct Keyframe {
  float time = 0;
  float value = 0;
  Interpolation interpolation = Interpolation::linear;
  float in_tangent = 0;   // slope arriving at this key (value per second)
  float out_tangent = 0;  // slope leaving it
};

class AnimCurve {
 public:
  AnimCurve() = default;
  AnimCurve(std::string path, std::string property) : path_(std::move(path)), property_(std::move(property)) {}

  // Adds a key, kept in time order (a key at the same time replaces the old one).
  AnimCurve& key(float time, float value, Interpolation interpolation = Interpolation::linear);
  // Catmull-Rom tangents for every key, and cubic interpolation between them.
  AnimCurve& smooth();

  [[nodiscard]] float evaluate(float time) const;
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] const std::string& property() const { return property_; }
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
  [[nodiscard]] std::vector<Keyframe>& keys() { return keys_; }
  [[nodiscard]] float end_time() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::string path_;
  std::string property_;
  std::vector<Keyframe> keys_;
};

// A call at a clip time: every behaviour on the animator's object that exposes
// `operation` is called. The values are an argument the receiver may read
// through Animator::current_event() while it runs.
struct AnimEvent {
  float time = 0;
  std::string operation;
  float float_value = 0;
  int int_value = 0;
  std::string string_value;
};

class AnimClip {
 public:
  explicit AnimClip(std::string name = {}) : name_(std::move(name)) {}

  [[nodiscard]] const std::string& name() const { return name_; }
  // The last key or event, unless set longer (or shorter) by hand.
  [[nodiscard]] float length() const;
  void set_length(float seconds) { length_ = seconds; }

  bool loop = false;
  // Called on the object's behaviours when the clip reaches its end (each cycle when looping).
  std::string end_operation;

  // A curve for path/property, made on first use.
  AnimCurve& curve(const std::string& path, const std::string& property);
  // Three curves at once (property "position", "rotation" or "scale").
  void vec3(const std::string& path, const std::string& property, const std::vector<std::pair<float, Vec3>>& keys,
            Interpolation interpolation = Interpolation::linear);
  void position(const std::string& path, const std::vector<std::pair<float, Vec3>>& keys,
                Interpolation interpolation = Interpolation::linear) {
    vec3(path, "position", keys, interpolation);
  }
  void rotation(const std::string& path, const std::vector<std::pair<float, Vec3>>& keys,
                Interpolation interpolation = Interpolation::linear) {
    vec3(path, "rotation", keys, interpolation);
  }
  void scale(const std::string& path, const std::vector<std::pair<float, Vec3>>& keys,
             Interpolation interpolation = Interpolation::linear) {
    vec3(path, "scale", keys, interpolation);
  }
  // Four channel curves of a registered colour property.
  void color(const std::string& path, const std::string& property, const std::vector<std::pair<float, Color>>& keys,
             Interpolation interpolation = Interpolation::linear);
  void active(const std::string& path, const std::vector<std::pair<float, bool>>& keys);

  AnimEvent& event(float time, std::string operation);

  [[nodiscard]] const std::vector<AnimCurve>& curves() const { return curves_; }
  [[nodiscard]] const std::vector<AnimEvent>& events() const { return events_; }

 private:
  std::string name_;
  float length_ = -1;
  std::vector<AnimCurve> curves_;
  std::vector<AnimEvent> events_;
};

using AnimClipPtr = std::shared_ptr<const AnimClip>;

}  // namespace engine
