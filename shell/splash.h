#pragma once
// The splash: refuses devices with 1024 MB of memory or less (they stop at the
// warning panel); on the others it opens the menu after its set time.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace shell {

// Devices at or below this much memory stop at the warning panel.
inline constexpr int splash_memory_floor_mb = 1024;

class Splash : public engine::Behaviour {
 public:
  // Editor-set.
  float splashtime = 2.5f;
  std::string scene_name = "MainMenu";
  engine::Handle<engine::Object> warningPanel;

  // The warning panel's button.
  void ExitTheGame();

 protected:
  void awake() override;
  void start() override;
};

// A splash element that starts its animation 0.7 s after it starts and goes
// away when the animation signals its end.
class SplashDestroy : public engine::Behaviour {
 public:
  engine::Handle<engine::Animator> animator;  // its own animator unless set
  float delay = 0.7f;

  // The animation's end event.
  void AnimationEnded();

 protected:
  void awake() override;
  void start() override;
};

}  // namespace shell
