#pragma once
// The colour strip's picker: a handle the slider moves along the strip reads
// the strip's pixel under itself every frame and sends it to every listener
// of the class-wide ColorChange event. ColorEffecterLight is such a listener:
// it tints the sprite renderer or UI image it sits on.
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_image.h"

namespace engine {
class SpriteRenderer;
}

namespace toys {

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

}  // namespace toys
