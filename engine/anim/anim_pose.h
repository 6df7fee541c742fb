#pragma once
// The animator's link from clip curves to the properties they drive: one slot
// per animated property (a transform part, an active flag, a registered
// property, a behaviour field), found by path under the animator's object.
// Clips are sampled into a pose (values per slot channel); a pose is written
// back in one pass, so a transform is touched once per frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/anim_bindings.h"
#include "engine/anim/anim_controller.h"
#include "engine/core/handle.h"

namespace engine {

struct AnimPoseValue {
  float v[4] = {0, 0, 0, 0};
  uint8_t mask = 0;  // bit per channel that a clip set
};
using AnimPoseBuffer = std::vector<AnimPoseValue>;

class AnimPose {
 public:
  // Resolves every curve of every state's clip against the tree under root.
  void bind(Transform& root, const AnimatorController& controller);
  void clear() {
    slots_.clear();
    clip_maps_.clear();
    bound_ = false;
  }
  [[nodiscard]] bool bound() const { return bound_; }
  [[nodiscard]] size_t slot_count() const { return slots_.size(); }

  // The state's clip at a time, into out (sized to the slots; other slots left unset).
  void sample(int state, const AnimClip& clip, float time, AnimPoseBuffer& out) const;
  // a toward b by weight w; channels only one side sets come from that side.
  static void blend(const AnimPoseBuffer& a, const AnimPoseBuffer& b, float w, AnimPoseBuffer& out);
  void write(const AnimPoseBuffer& pose);

 private:
  enum class Kind : uint8_t { position, rotation, scale, active, number, color, field };
  struct Slot {
    Kind kind = Kind::position;
    std::string path;
    std::string base;  // the property without its channel
    Handle<Object> object;
    Handle<Component> component;
    const AnimBindings::Property* property = nullptr;
    float* field = nullptr;
    // Euler angles last written, so unanimated axes keep the form they were given.
    Vec3 euler{0.0f};
    Quat written{1, 0, 0, 0};
    bool has_euler = false;
  };
  struct CurveTarget {
    int slot = -1;  // -1: the curve drives nothing
    int channel = 0;
  };
  int resolve(Transform& root, const std::string& path, const std::string& property, int& channel);

  std::vector<Slot> slots_;
  std::vector<std::vector<CurveTarget>> clip_maps_;  // per state, per curve
  bool bound_ = false;
};

}  // namespace engine
