#pragma once
// A tween set up on an object the way an editor sets up a tween component: it makes
// its tween when the object starts (unless told not to) and can be paused, played
// and replayed. Copies of a template carry the set-up, never the running tween.
#include <string>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"

namespace engine {

struct TweenSettings {
  enum class Kind : uint8_t { move, local_move, rotate, local_rotate, scale };
  Kind kind = Kind::local_move;
  Vec3 end{0.0f};  // position, Euler angles or scale
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;  // -1: endless
  LoopType loop_type = LoopType::restart;
  RotateMode rotate_mode = RotateMode::fast;
  bool relative = false;
  bool unscaled = false;
  bool autoplay = true;  // start playing when the object starts
  std::string id;
};

class TweenPlayer : public Cloneable<TweenPlayer> {
 public:
  TweenPlayer() = default;
  explicit TweenPlayer(TweenSettings s) : settings(std::move(s)) {}
  TweenPlayer(const TweenPlayer& o) : Cloneable(o), settings(o.settings) {}

  TweenSettings settings;

  // Resumes the tween, or makes it from the current pose when there is none.
  void play();
  void pause() const { tween_.pause(); }
  // Makes the tween afresh from the current pose and plays it from its start.
  void restart();
  void kill() const { tween_.kill(); }
  [[nodiscard]] bool is_playing() const { return tween_.is_playing(); }
  [[nodiscard]] TweenHandle tween() const { return tween_; }

 protected:
  void start() override;
  void on_destroy() override { tween_.kill(); }

 private:
  TweenHandle tween_;
};

}  // namespace engine
