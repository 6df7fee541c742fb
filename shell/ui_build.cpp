/*
 * Creates UI elements with the shell's defaults and returns them for the caller to adjust. node is
 * the base: image and text build on it, and sliced and button build on image. Size and position
 * are not set here; the caller follows up with place or stretch. Images and texts start with
 * raycasts off, so decoration does not take presses meant for a button.
 */
#include "shell/ui_build.h"

#include "engine/ui/text_prebake.h"
#include "shell/canvas_setting.h"

namespace shell::ui {

Object* canvas(engine::Engine& e, std::string name, int sorting_order, engine::Transform* parent) {
  Object* o = e.create(std::move(name), parent);
  auto* c = o->add_component<engine::Canvas>();
  c->render_mode = engine::CanvasRenderMode::screen_overlay;
  c->sorting_order = sorting_order;
  auto* scaler = o->add_component<engine::CanvasScaler>();
  scaler->reference_resolution = Vec2(1080, 1920);
  // CanvasSetting is handed the scaler it works on, so the scaler is added first.
  o->add_component<CanvasSetting>()->MainCan = scaler;
  o->add_component<engine::TextPrebake>();
  return o;
}

Object* node(engine::Engine& e, std::string name, Object* parent) {
  Object* o = e.create(std::move(name), parent ? &parent->transform() : nullptr);
  // The result is dropped; the call is made to give the object its rect transform.
  engine::RectTransform::of(*o);
  return o;
}

void place(Object* o, Vec2 anchor, Vec2 position, Vec2 size) {
  place(o, anchor, Vec2(0.5f), position, size);
}

void place(Object* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& r = engine::RectTransform::of(*o);
  // Both anchors fall on one point, so the size delta is the rect's own size, whatever the
  // parent's.
  r.set_anchors(anchor, anchor);
  // With pivot (0.5, 0), for example, the middle of the bottom edge stands at `position`.
  r.set_pivot(pivot);
  r.set_size_delta(size);
  r.set_anchored_position(position);
}

void stretch(Object* o, glm::vec4 insets) {
  auto& r = engine::RectTransform::of(*o);
  // Replaces a pivot left by an earlier place, so that scaling and rotation work about the middle.
  r.set_pivot(Vec2(0.5f));
  r.stretch(insets);
}

engine::UiImage* image(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite,
                       engine::Color color) {
  Object* o = node(e, std::move(name), parent);
  auto* img = o->add_component<engine::UiImage>();
  img->sprite = std::move(sprite);
  img->color = color;
  img->raycast_target = false;
  return img;
}

engine::UiImage* sliced(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite,
                        engine::Color color) {
  engine::UiImage* img = image(e, std::move(name), parent, std::move(sprite), color);
  img->type = engine::ImageType::sliced;
  return img;
}

engine::Text* text(engine::Engine& e, std::string name, Object* parent, std::string s, float size, engine::Color color,
                   engine::HAlign align) {
  Object* o = node(e, std::move(name), parent);
  auto* t = o->add_component<engine::Text>(std::move(s));
  t->font_size = size;
  t->bold = true;
  t->color = color;
  t->set_alignment(align, engine::VAlign::middle);
  // A caller with a long message must turn this on, as the splash's warning does.
  t->wrap = false;
  t->raycast_target = false;
  return t;
}

engine::Button* button(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite) {
  engine::UiImage* img = image(e, std::move(name), parent, std::move(sprite));
  // image turned this off; without it the button would get no presses.
  img->raycast_target = true;
  auto* b = img->object().add_component<engine::Button>();
  b->colors.pressed = engine::Color(0.85f, 0.85f, 0.9f, 1.0f);
  return b;
}

}  // namespace shell::ui
