/*
 * Runs the splash on named, delayed calls: awake exposes the operations by name and start
 * schedules them. The memory reading picks between opening the menu and showing the warning, and
 * the shine element waits, plays and removes itself the same way.
 */
#include "shell/splash.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace shell {

void Splash::awake() {
  engine::Log::set_enabled(false);
  expose("OpenScene", [this] { engine().load_scene_async(scene_name); });
  expose("ShowWarning", [this] {
    if (warningPanel) warningPanel->set_active(true);
  });
}

void Splash::start() {
  const int memory = engine().service<engine::Device>().system_memory_mb();
  if (memory > splash_memory_floor_mb)
    invoke("OpenScene", splashtime);
  else
    invoke("ShowWarning", 0.25f);
}

void Splash::ExitTheGame() {
  engine().service<engine::Device>().quit();
}

void SplashDestroy::awake() {
  if (!animator) animator = get_component<engine::Animator>();
  // The name must match the clip's end_operation, which is how the end of the sweep arrives here.
  expose("AnimationEnded", [this] { AnimationEnded(); });
  expose("StartAnimation", [this] {
    if (engine::Animator* a = animator.get()) a->set_enabled(true);
  });
}

void SplashDestroy::start() {
  invoke("StartAnimation", delay);
}

void SplashDestroy::AnimationEnded() {
  // Takes the whole object away, image and animator included, not just this component.
  engine().destroy(&object());
}

}  // namespace shell
