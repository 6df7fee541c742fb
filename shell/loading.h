#pragma once
// The loading overlay: once it has been shown (faded in) it loads SceneSwitch
// asynchronously; the new scene's Gamemanager.Init hides it again.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"

namespace shell {

class loading : public engine::Behaviour {
 public:
  std::string SceneSwitch;
  // Editor-set: the overlay's own appearance.
  engine::Handle<engine::CanvasGroup> fade;  // faded in when shown
  engine::Handle<engine::UiImage> progress;  // filled as the load goes on
  float fade_seconds = 0.2f;

  // Starts the asynchronous load of SceneSwitch and follows it a frame at a time.
  void ScreenSwitch();

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Routine appear();
  engine::Routine follow(std::shared_ptr<engine::AsyncLoad> load);
  std::shared_ptr<engine::AsyncLoad> load_;
};

// Turns the overlay's spinner at a steady pace, in real time.
class LoadingSpinner : public engine::Behaviour {
 public:
  float degrees_per_second = -360.0f;

 protected:
  void update() override;
};

}  // namespace shell
