#pragma once
// A timed camera jitter: every step adds a small random x/y offset to the
// camera's position, and the camera goes back to where it rested when the
// time is up. A shake started while one runs lengthens it and keeps the
// original resting position, so overlapping shakes never leave the camera
// displaced.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace kit {

class CamerShake : public engine::Cloneable<CamerShake> {
 public:
  engine::Handle<engine::Camera> mainCamera;  // editor-set; the main camera when empty
  float shakeMagnetude = 0.05f;               // world units, per axis and step
  float shakeTime = 0.5f;                     // seconds
  engine::Vec3 cameraInitialPosition{0.0f};   // where the camera goes back to

  static constexpr float kStepInterval = 0.005f;

  void ShakeIt();
  void StartCameraShaking();
  void StopCameraShaking();
  [[nodiscard]] bool shaking() const { return shaking_; }

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  engine::Transform* camera_transform();
  bool shaking_ = false;
};

}  // namespace kit
