#pragma once
// Drives the lit blade: the active design among the selector's children, the
// ignition state, the lightning and sparkle effects, the blade's growth and
// retraction through its clipping mask, the swing response to a shake and the
// power the blade draws.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_image.h"
#include "toys/light_sound/color_picker_light.h"
#include "toys/light_sound/padded_rect_mask.h"

namespace toys {

class LightSaberSelector : public engine::Behaviour {
 public:
  // The designs: the selector's children, in child order.
  std::vector<engine::Handle<engine::Object>> lightSabers;
  engine::Handle<engine::Object> selectedLightSaber;
  engine::Handle<engine::ParticleSystem> lightening, dots;
  engine::Handle<ColorPickerLight> colorPicker;
  int lightSaberIndex = 0;
  bool isLightSaberOn = false;
  // Its fill amount is the blade's power; ignition needs it above 0.
  engine::Handle<engine::UiImage> fillImage;
  float unfillRate = 0.1f;
  // On the first child of the active design; its top padding hides the blade.
  engine::Handle<PaddedRectMask> lightSaberMask;
  int minPadding = 0;                           // top padding of the fully grown blade
  int maxPadding = 700;                         // top padding of the fully hidden blade
  float lightOnSpeed = 40, lightOffSpeed = 30;  // padding per frame
  bool onceRefill = false;
  // The design Starts activates.
  static int selectedLightSaberIndex;
  // Heard whenever a swing plays (the scene sways the blade).
  engine::UiEvent<> onSwing;

  void OnEnables();
  void Starts();
  void LightSaberPressDown();
  void LightSaberPressUp();
  void LighteningPlay();
  void ShakeAction();
  void ResetShake();
  void PowerConsuming();
  void RefillPrompt();
  void LightSaberON();
  void LightSaberOFF();

  // The fill amount (full when there is no fill image).
  [[nodiscard]] float power() const;

 protected:
  void on_attached() override;
  void update() override;

 private:
  void stop_effects();
};

}  // namespace toys
