/*
 * Jitters a camera on a repeating timer for a set time, then puts it back where it rested. ShakeIt
 * saves the resting position and starts the timers, each step moves the camera on from where it
 * stands, and StopCameraShaking cancels the timers and restores the saved position.
 */
#include "kit/camer_shake.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"

namespace kit {

void CamerShake::awake() {
  expose("ShakeIt", [this] { ShakeIt(); });
  expose("StartCameraShaking", [this] { StartCameraShaking(); });
  expose("StopCameraShaking", [this] { StopCameraShaking(); });
}

engine::Transform* CamerShake::camera_transform() {
  if (!mainCamera) mainCamera = engine::Camera::main(engine());
  return mainCamera ? &mainCamera->transform() : nullptr;
}

void CamerShake::ShakeIt() {
  engine::Transform* cam = camera_transform();
  if (!cam) {
    engine::Log::warning("kit", "camera shake without a camera");
    return;
  }
  if (!shaking_) {
    // Only a camera at rest sets the position to come back to.
    cameraInitialPosition = cam->position();
    shaking_ = true;
    invoke_repeating("StartCameraShaking", 0, kStepInterval, [this] { StartCameraShaking(); });
  }
  // The pending stop is replaced, so with shakeTime at 0.5 a second call 0.3 seconds in ends the
  // shake at 0.8.
  cancel_invoke("StopCameraShaking");
  invoke("StopCameraShaking", shakeTime, [this] { StopCameraShaking(); });
}

void CamerShake::StartCameraShaking() {
  engine::Transform* cam = camera_transform();
  if (!cam) return;
  // Offsets add up as a random walk, so the camera can stray further than shakeMagnetude from
  // rest.
  engine::Vec3 p = cam->position();
  p.x += engine::Random::range(-shakeMagnetude, shakeMagnetude);
  p.y += engine::Random::range(-shakeMagnetude, shakeMagnetude);
  cam->set_position(p);
}

void CamerShake::StopCameraShaking() {
  cancel_invoke("StartCameraShaking");
  cancel_invoke("StopCameraShaking");
  if (!shaking_) return;  // nothing moved the camera: leave it where it is
  shaking_ = false;
  if (engine::Transform* cam = camera_transform()) cam->set_position(cameraInitialPosition);
}

void CamerShake::on_destroy() {
  StopCameraShaking();
}

}  // namespace kit
