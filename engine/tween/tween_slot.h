#pragma once
// Internal records of the tween pool. Hot per-frame state lives in Slot (one flat
// array the update walks); callbacks, names and variable-size data live in Extra,
// at the same index, and are touched only when used.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"

namespace engine::tween_detail {

enum class Kind : uint8_t {
  move,
  local_move,
  rotate,             // Euler target, world
  local_rotate,       // Euler target, local
  rotate_quat,        // orientation target, world
  local_rotate_quat,  // orientation target, local
  scale,
  jump,
  local_jump,
  shake,
  value4,  // getter and setter
  fade,    // alpha of a getter/setter colour
  value,   // from/to with an update callback
  delayed,
  sequence,
};

enum Flag : uint16_t {
  f_alive = 1 << 0,
  f_playing = 1 << 1,
  f_started = 1 << 2,
  f_relative = 1 << 3,
  f_unscaled = 1 << 4,
  f_snapping = 1 << 5,
  f_nested = 1 << 6,        // driven by a sequence, not by the frame update
  f_completed = 1 << 7,     // sits at its end (nested tweens stay there until rewound)
  f_has_update = 1 << 8,
  f_has_step = 1 << 9,
  f_guarded = 1 << 10,      // has a target object or component besides its transform
  f_fresh_loop = 1 << 11,   // a sequence at the very start of a loop: callbacks at 0 are due
};

inline constexpr uint8_t kAllAxes = 7;

struct Slot {
  uint32_t serial = 0;
  uint16_t flags = 0;
  Kind kind = Kind::delayed;
  Ease ease = kDefaultEase;
  LoopType loop_type = LoopType::restart;
  uint8_t option = 0;  // axes bit mask (moves, scales), RotateMode, ShakeRandomness
  int32_t loops = 1;   // -1: endless
  int32_t loop_index = 0;
  uint32_t created_update = 0;
  float duration = 0;  // one loop
  float delay = 0;
  float delay_left = 0;
  float position = 0;  // within the current loop
  Handle<Transform> transform;
  Handle<Object> object;    // kill-by-target key; checked when f_guarded
  Handle<Component> guard;  // checked when f_guarded
  Vec4 from{0.0f};
  Vec4 change{0.0f};
  Vec4 end{0.0f};    // as given; turned into change when the tween starts
  Vec4 param{0.0f};  // jump: height, count; shake: strength xyz, vibrato
};

struct SeqItem {
  float at = 0;
  float end = 0;
  TweenId tween;                  // none for a callback
  std::function<void()> callback;
};

struct Extra {
  std::function<void()> on_complete, on_update, on_step;
  std::function<Vec4()> get;
  std::function<void(const Vec4&)> set;
  std::string id;
  std::vector<Vec3> waypoints;  // shake offsets, the last one zero
  std::vector<SeqItem> items;   // sequence timeline
  float last_insert = 0;        // sequence: where join puts the next tween
  float randomness = 0;         // shake
  uint32_t parent = 0;          // index + 1 of the sequence driving this tween
};

}  // namespace engine::tween_detail
