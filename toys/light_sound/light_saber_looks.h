#pragma once
// How the light saber scene answers the player beyond the blade itself: the
// saber sways on a swing, the ignition button sinks while held, a halo of the
// blade's colour lights the sky as the blade grows, and the card of a newly
// chosen design pops.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"
#include "toys/light_sound/light_saber.h"

namespace toys {

// On the saber's pivot: a quick sway to alternate sides at every swing.
class SaberSway : public engine::Behaviour {
 public:
  engine::Handle<LightSaberSelector> selector;
  float degrees = 13;
  float seconds = 0.32f;

  // Starts a sway now (the selector's swings call it).
  void Sway();
  [[nodiscard]] float angle() const { return angle_; }

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  float elapsed_ = 1e9f;
  float side_ = 1;
  float angle_ = 0;
  int listener_ = 0;
};

// On the ignition button: the face sinks and darkens while held; the glow
// under it brightens while the blade is lit.
class IgnitionButtonLook : public engine::Behaviour {
 public:
  engine::Handle<LightSaberSelector> selector;
  engine::Handle<engine::UiImage> face, glow;
  engine::SpritePtr up, down;
  bool held = false;

 protected:
  void late_update() override;

 private:
  float glow_ = 0.5f;
};

// The blade's light on the sky and its flicker while lit.
class BladeAmbience : public engine::Behaviour {
 public:
  engine::Handle<LightSaberSelector> selector;
  engine::Handle<engine::SpriteRenderer> halo;
  float strength = 0.55f;

  // 0 hidden .. 1 fully grown, from the active design's mask.
  [[nodiscard]] float extension() const;

 protected:
  void late_update() override;

 private:
  float flicker_ = 0;
};

// The moving end of a blade that is growing or retracting: a round white cap
// with a little glow where the mask cuts the core, so the end never looks
// sliced (it fades out as the blade reaches its own rounded tip), and the
// blade's wide halo, a nine-sliced glow stretched to the lit length.
class BladeTip : public engine::Behaviour {
 public:
  engine::Handle<kit::PaddedRectMask> mask;
  engine::Handle<ColorPickerLight> colorPicker;
  engine::Handle<engine::SpriteRenderer> cap, glow, halo;
  float haloEnds = 260;  // the halo's two rounded ends together, world units
  float tipY = 580;      // where the blade's own tip begins, in the mask's space
  float fadeIn = 30;     // px above the emitter over which the cap appears
  float glowAlpha = 0.8f;

 protected:
  void late_update() override;
};

// On the design cards' row: the card of a newly chosen design pops (the
// row's ring marks it and lifts it; the pop goes on top of that lift).
class DesignCardPop : public engine::Behaviour {
 public:
  std::function<int()> current;  // the design on show, or -1
  std::vector<engine::Handle<engine::Object>> cards;
  float amount = 0.12f;  // the pop's peak, of the card's size
  float seconds = 0.2f;

 protected:
  void late_update() override;

 private:
  int shown_ = -1;
  float pop_ = 0;
  engine::Vec3 rest_{1.0f};     // the card's scale without the pop
  engine::Vec3 written_{1.0f};  // the scale the pop last gave it
};

}  // namespace toys
