#pragma once
// How the taser answers beyond its kit: the arc itself (jagged bolts that
// jump between the electrodes several times a second, a wide glow round a
// white core), the glows' flicker, the taser's buzzing tremble while held and
// the trigger's press.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "toys/light_sound/taser.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
class UiImage;
}  // namespace engine

namespace toys {

// On the arc: the bolts between the shown model's two electrodes, in the
// arc's own space, redrawn every `jump` seconds in the picked colour.
class ArcBolts : public engine::Behaviour {
 public:
  static constexpr int kPoints = 14;
  engine::Handle<ColorPicker> picker;
  std::array<engine::Handle<engine::LineRenderer>, 2> glows;  // wide, tinted
  std::array<engine::Handle<engine::LineRenderer>, 2> cores;  // thin, white
  std::vector<float> gaps;                                    // each model's electrodes apart, in item order
  float gap = 150;                                            // the shown model's, taken as the arc shows
  float jitter = 34;                                          // the largest sideways step of a bolt
  float jump = 0.045f;

 protected:
  void on_enable() override;
  void update() override;

 private:
  void redraw();
  float since_ = 0;
};

// A glow's own flicker: its alpha jumps round `base` (a sprite or a UI
// image), and a sprite glow also takes the picked colour.
class GlowFlicker : public engine::Behaviour {
 public:
  engine::Handle<engine::SpriteRenderer> sprite;
  engine::Handle<engine::UiImage> image;
  engine::Handle<ColorPicker> picker;  // tints the sprite
  float base = 0.55f;
  float spread = 0.4f;

 protected:
  void update() override;
};

// On the models' parent: a fine tremble while the taser is held.
class TaserTremble : public engine::Behaviour {
 public:
  engine::Handle<ItemManager> item;
  float amount = 3.5f;  // world units

 protected:
  void start() override;
  void late_update() override;

 private:
  engine::Vec3 rest_{0.0f};
};

// On the trigger: its pressed face while the taser is held.
class TriggerLook : public engine::Behaviour {
 public:
  engine::Handle<ItemManager> item;
  engine::Handle<engine::UiImage> face;
  engine::SpritePtr up, down;

 protected:
  void late_update() override;
};

}  // namespace toys
