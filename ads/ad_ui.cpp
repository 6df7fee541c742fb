#include "ads/ad_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ads::ui {

Object* canvas(engine::Engine& e, std::string name, int sorting_order, engine::Transform* parent) {
  Object* o = e.create(std::move(name), parent);
  auto* c = o->add_component<engine::Canvas>();
  c->render_mode = engine::CanvasRenderMode::screen_overlay;
  c->sorting_order = sorting_order;
  o->add_component<engine::CanvasScaler>()->reference_resolution = Vec2(1080, 1920);
  return o;
}

Object* rect(engine::Engine& e, std::string name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             engine::Color color) {
  Object* o = e.create(std::move(name), &parent->transform());
  auto& r = engine::RectTransform::of(*o);
  r.set_anchors(anchor, anchor);
  r.set_pivot(Vec2(0.5f));
  r.set_size_delta(size);
  r.set_anchored_position(position);
  auto* img = o->add_component<engine::UiImage>();
  img->color = color;
  img->raycast_target = false;
  return o;
}

Object* cover(engine::Engine& e, std::string name, Object* parent, engine::Color color) {
  Object* o = rect(e, std::move(name), parent, Vec2(0.5f), Vec2(0), Vec2(0), color);
  auto& r = engine::RectTransform::of(*o);
  r.stretch(glm::vec4(0.0f));
  o->get_component<engine::UiImage>()->raycast_target = true;  // swallows touches behind it
  return o;
}

engine::Text* label(engine::Engine& e, std::string name, Object* parent, std::string s, float size, engine::Color color,
                    Vec2 anchor, Vec2 position, Vec2 box) {
  Object* o = e.create(std::move(name), &parent->transform());
  auto& r = engine::RectTransform::of(*o);
  r.set_anchors(anchor, anchor);
  r.set_pivot(Vec2(0.5f));
  r.set_size_delta(box);
  r.set_anchored_position(position);
  auto* t = o->add_component<engine::Text>(std::move(s));
  t->font_size = size;
  t->bold = true;
  t->color = color;
  t->set_alignment(engine::HAlign::center, engine::VAlign::middle);
  t->wrap = true;
  t->raycast_target = false;
  return t;
}

Object* button(engine::Engine& e, std::string name, Object* parent, std::string caption, Vec2 anchor, Vec2 position,
               Vec2 size, engine::Color color, std::function<void()> on_click) {
  Object* o = rect(e, std::move(name), parent, anchor, position, size, color);
  o->get_component<engine::UiImage>()->raycast_target = true;
  auto* b = o->add_component<engine::Button>();
  b->on_click.add_listener(std::move(on_click));
  label(e, "Caption", o, std::move(caption), size.y * 0.42f, engine::Color(1, 1, 1, 1), Vec2(0.5f), Vec2(0), size);
  return o;
}

}  // namespace ads::ui
