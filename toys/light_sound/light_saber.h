#pragma once
// The light saber's behaviours: the shake detector, the colour strip's picker
// and what it tints, the saber's voice, the selector that drives the lit
// blade, the scene manager (the designs, their buttons and their rewarded
// unlocks) and the UI manager (the ignition button, the colour picker popup,
// the tutorial hint and the panel).
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_image.h"
#include "kit/padded_rect_mask.h"
#include "shell/item_collection.h"

namespace engine {
class SpriteRenderer;
}

namespace toys {

// The key prefix of the designs' unlocks: "light0", "light1", ...
inline constexpr const char* kLightSaberPrefix = "light";

// --- The shake detector ---

// A low-pass filter follows the device's acceleration (the gravity estimate);
// when what the filter leaves out is large enough, a shake is detected. A
// latch holds detection off until it is reset.
class AcclerometerLight : public engine::Behaviour {
 public:
  // Fired by the detector.
  engine::UiEvent<> OnShake;
  // Compared with the squared length of the filtered-out acceleration, in g squared.
  float shakeDetectionThreshold = 2.0f;
  float acclerometerUpdateInterval = 1.0f / 60.0f;
  float lowPassKernelWithInSeconds = 1.0f;
  float lowPassFilterFactor = 0;
  engine::Vec3 lowPassValue{0.0f};
  bool isShake = false;
  // Editor-wired: what a detected shake does.
  engine::UiEvent<> onShakeEvent;

  void ActionToRunWhenShakingDevice();

 protected:
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  int shake_listener_ = 0;
};

// --- The colour strip ---

// A handle the slider moves along the strip reads the strip's pixel under
// itself every frame and sends it to every listener of the class-wide
// ColorChange event.
class ColorPickerLight : public engine::Behaviour {
 public:
  // Listeners add and remove themselves; every picker sends through it.
  static engine::UiEvent<engine::Color> ColorChange;
  // Where the slider stands when a picker starts; nothing writes it.
  static float sliderValue;

  engine::Color outputColor{1.0f};              // the colour under the handle this frame
  engine::Handle<engine::UiImage> imageToPick;  // the strip; its texture is read
  engine::Handle<engine::Slider> slider;
  engine::Handle<engine::RectTransform> rectTransform;
  engine::Handle<engine::Camera> mainCam;

  // The strip's pixel under a screen point. Points past the strip's edges
  // read its edge pixels. Without a picture the colour stays as it was.
  [[nodiscard]] engine::Color Pick(engine::Vec2 screenPoint, const engine::UiImage& image) const;

 protected:
  void start() override;
  void update() override;
};

// A listener of ColorChange: tints the sprite renderer or UI image it sits on.
class ColorEffecterLight : public engine::Behaviour {
 public:
  engine::Handle<engine::SpriteRenderer> renderers;
  engine::Handle<engine::UiImage> image;

  void ChangeColor(engine::Color c);

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void stop_listening();
  int listener_ = 0;
};

// --- The voice ---

// A looping hum on one source and one-shot effects (ignition, power-down, two
// swings) on another, each one-shot cutting the one before. Every play is
// gated by the game's sound switch.
class LightSaberAudioManager : public engine::Behaviour {
 public:
  engine::Handle<engine::AudioSource> audioSource;   // the looping hum
  engine::Handle<engine::AudioSource> effectSource;  // one-shot effects
  engine::ClipPtr sfx_lightSaberSwing1, sfx_lightSaberSwing2, sfx_lightSaberStart, sfx_lightSaberStop,
      sfx_lightSaberIdle;
  // One-shots vary their pitch by up to this much either way, so repeats differ.
  float pitchVariation = 0.05f;

  void PlayLoop(const engine::ClipPtr& clip);
  void PlayOnce(const engine::ClipPtr& clip);
  void PlayLightSaberSwingSound();
  void PlayLightSaberStartSound();
  void PlayLightSaberStopSound();
  void PlayLightSaberIdleSound();
  // Ends the hum.
  void StopLoop();
};

// --- The blade ---

// Drives the lit blade: the active design among the selector's children, the
// ignition state, the lightning and sparkle effects, the blade's growth and
// retraction through its clipping mask, the swing response to a shake and the
// power the blade draws.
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
  engine::Handle<kit::PaddedRectMask> lightSaberMask;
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

// --- The managers ---

class LightSaberUIManager;

class LightSaberGameManager : public engine::Behaviour {
 public:
  static inline engine::Handle<LightSaberGameManager> instance;

  engine::Handle<LightSaberAudioManager> audioManager;
  engine::Handle<LightSaberUIManager> uiManager;
  engine::Handle<AcclerometerLight> lightSaberAccelerometer;
  engine::Handle<LightSaberSelector> lightSaberSelector;
  // One object per design, and one button per design in the same order; the
  // first child of each button is its lock badge.
  std::vector<engine::Handle<engine::Object>> lightSabers;
  std::vector<engine::Handle<engine::Object>> sabersBtn;
  int selectindex = 0;

  // Bound to the design buttons, each with its index.
  void selectLightSaber(int num);
  // The rewarded callback.
  void OnReward();

  [[nodiscard]] shell::ItemCollection* items() const { return items_.get(); }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  // What choosing an unlocked design does.
  void activate(int num);
  std::unique_ptr<shell::ItemCollection> items_;
};

class LightSaberUIManager : public engine::Behaviour {
 public:
  engine::Handle<LightSaberGameManager> gameManager;
  engine::Handle<engine::Object> lightSaberPanel, colorPickerPopup, lightSaberTutorial;

  void OnLightSaberButtonPressed();
  void OnLightSaberButtonRemoved();
  void OnColorPickerPressed();
  void CloseColorPickerPopup();
  void LightSaberTutorialPressed();
  void StartGame();
  void LightSaberPanelState(bool state);
  void RefillPressed();
  // The delayed hum start, called by name.
  void IdleSound();
  // Leaves the toy for the menu.
  void OnBackPressed();

 protected:
  void on_attached() override;
  void start() override;

 private:
  [[nodiscard]] LightSaberSelector* selector() const;
  [[nodiscard]] LightSaberAudioManager* audio() const;
};

}  // namespace toys
