#include "toys/light_sound/color_picker_light.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_geometry.h"

namespace toys {

engine::UiEvent<engine::Color> ColorPickerLight::ColorChange;
float ColorPickerLight::sliderValue = 0;

void ColorPickerLight::start() {
  mainCam = engine::Camera::main(engine());
  rectTransform = &engine::RectTransform::of(object());
  if (engine::Slider* s = slider.get()) s->set_value(sliderValue);
}

void ColorPickerLight::update() {
  // The handle's own canvas says how its position meets the screen (an
  // overlay's world space is the screen itself).
  const engine::Vec2 screen = engine::ui_world_to_screen(transform().position(), engine::ui_camera(object()));
  if (const engine::UiImage* strip = imageToPick.get()) outputColor = Pick(screen, *strip);
  ColorChange.invoke(outputColor);
}

engine::Color ColorPickerLight::Pick(engine::Vec2 screenPoint, const engine::UiImage& image) const {
  if (!image.sprite || !image.sprite->texture) return outputColor;
  const engine::Texture& tex = *image.sprite->texture;
  const engine::RectTransform& rt = engine::RectTransform::of(image.object());
  const auto local = engine::ui_screen_to_local(image.transform(), screenPoint, engine::ui_camera(image.object()));
  if (!local) return outputColor;
  const engine::Rect r = rt.rect();
  if (r.width <= 0 || r.height <= 0) return outputColor;
  // From the rectangle's lower-left corner, in the sprite's pixels.
  const engine::Rect px = image.sprite->pixel_rect();
  const engine::Vec2 p = *local - engine::Vec2(r.x, r.y);
  const int w = int(px.width), h = int(px.height);
  // The far edge (x = width, y = height) and anything past either edge read
  // the edge pixels, never a pixel outside the strip.
  const int x = std::clamp(int(p.x * float(w) / r.width), 0, std::max(0, w - 1));
  const int y = std::clamp(int(p.y * float(h) / r.height), 0, std::max(0, h - 1));
  return tex.get_pixel(int(px.x) + x, int(px.y) + y);
}

void ColorEffecterLight::awake() {
  renderers = get_component<engine::SpriteRenderer>();
  image = get_component<engine::UiImage>();
}

void ColorEffecterLight::on_enable() {
  if (listener_ == 0)
    listener_ = ColorPickerLight::ColorChange.add_listener([this](engine::Color c) { ChangeColor(c); });
}

void ColorEffecterLight::on_disable() {
  stop_listening();
}
void ColorEffecterLight::on_destroy() {
  stop_listening();
}

void ColorEffecterLight::stop_listening() {
  if (listener_ == 0) return;
  ColorPickerLight::ColorChange.remove_listener(listener_);
  listener_ = 0;
}

void ColorEffecterLight::ChangeColor(engine::Color c) {
  if (engine::SpriteRenderer* r = renderers.get())
    r->color = c;
  else if (engine::UiImage* i = image.get())
    i->color = c;
}

}  // namespace toys
