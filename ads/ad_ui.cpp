/*
 * Assembles UI objects from engine components: each builder creates an object under a parent,
 * places it and returns it, or its main component, for further set-up. Most of them go through
 * rect, which turns touches off; cover and button turn them on again where a tap must land.
 * Pictures come from the shared PaintedSprites service under a string key, so whatever changes the
 * look of a painting has to be part of its key.
 */
#include "ads/ad_ui.h"

#include <cstdio>

#include "art/painted_sprites.h"
#include "art/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_prebake.h"

namespace ads::ui {

namespace {

// Two hex digits for each of four channels make eight characters, which fit buf with the
// terminator. Colours that convert to the same bytes share a key, and so share a sprite.
std::string key_of(engine::Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", engine::Image::to_byte(c.r), engine::Image::to_byte(c.g),
                engine::Image::to_byte(c.b), engine::Image::to_byte(c.a));
  return buf;
}

art::PaintedSprites& kit(engine::Engine& e) {
  return e.service<art::PaintedSprites>();
}

// Both anchors are one point, so the size delta is the full size, and the middle pivot makes
// position the offset of the centre from that point. With anchor (0.5, 0.5) and position (0, 40)
// the centre lies 40 px from the parent's centre.
void place(Object* o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& r = engine::RectTransform::of(*o);
  r.set_anchors(anchor, anchor);
  r.set_pivot(Vec2(0.5f));
  r.set_size_delta(size);
  r.set_anchored_position(position);
}

// The card of the shell's panels: 26 px of shadow room round a rounded face.
constexpr int card_pad = 26;
// The slice borders come to 88, 90, 88 and 88 px, the shadow room included. Slicing keeps the
// corners inside them unstretched, so one painting per face colour serves cards of different sizes
// and the key needs no size.
engine::SpritePtr card_sprite(engine::Engine& e, engine::Color face) {
  return kit(e).get("ad card " + key_of(face), [face] {
    return art::Painted{art::card_image(204, 220, 56, face),
                        glm::vec4(card_pad + 62, card_pad + 64, card_pad + 62, card_pad + 62)};
  });
}

// Buttons are painted at their own pixel size instead of being sliced, so width and height belong
// in the key along with the colour.
engine::SpritePtr glossy_sprite(engine::Engine& e, int width, int height, engine::Color color) {
  return kit(e).get("ad glossy " + std::to_string(width) + "x" + std::to_string(height) + " " + key_of(color),
                    [=] { return art::Painted{art::glossy_button(width, height, art::tone_of(color))}; });
}

}  // namespace

// The padding lies on both sides of the body, hence the factor 2: a padding of 10 round a body of
// 100 gives 120 / 100 = 1.2. body_size is the divisor and must not be 0.
float padded(int body_size) {
  return float(body_size + 2 * art::shadow_padding(body_size)) / float(body_size);
}

Object* canvas(engine::Engine& e, std::string name, int sorting_order, engine::Transform* parent) {
  Object* o = e.create(std::move(name), parent);
  auto* c = o->add_component<engine::Canvas>();
  c->render_mode = engine::CanvasRenderMode::screen_overlay;
  c->sorting_order = sorting_order;
  o->add_component<engine::CanvasScaler>()->reference_resolution = Vec2(1080, 1920);
  o->add_component<engine::TextPrebake>();
  return o;
}

// Touches are off by default so that a decorative rectangle does not take a tap meant for
// something behind it.
Object* rect(engine::Engine& e, std::string name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             engine::Color color) {
  Object* o = e.create(std::move(name), &parent->transform());
  place(o, anchor, position, size);
  auto* img = o->add_component<engine::UiImage>();
  img->color = color;
  img->raycast_target = false;
  return o;
}

// The anchor, position and zero size passed to rect are only placeholders; stretch then fits the
// object to its parent.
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
  place(o, anchor, position, box);
  auto* t = o->add_component<engine::Text>(std::move(s));
  t->font_size = size;
  t->bold = true;
  // White is tested with a small tolerance and without regard to alpha. The look is applied before
  // the colour is assigned, so the requested colour has the last word.
  if (color.r >= 0.99f && color.g >= 0.99f && color.b >= 0.99f) t->use_outlined_look();
  t->color = color;
  t->set_alignment(engine::HAlign::center, engine::VAlign::middle);
  t->wrap = true;
  t->raycast_target = false;
  return t;
}

Object* button(engine::Engine& e, std::string name, Object* parent, std::string caption, Vec2 anchor, Vec2 position,
               Vec2 size, engine::Color color, std::function<void()> on_click) {
  // The tap area is the face; the painted button (with its shadow room) is a child it tints.
  Object* o = rect(e, std::move(name), parent, anchor, position, size, engine::Color(1, 1, 1, 0));
  // The root has alpha 0 and serves only to catch taps. The face ignores them, which keeps the
  // shadow margin from widening the tap area.
  o->get_component<engine::UiImage>()->raycast_target = true;
  // The painter takes whole pixels, so fractions are cut off. The padding follows from the height
  // and is added on all four sides: with a padding of 12, a 400 x 120 button gets a 424 x 144
  // picture.
  const int w = int(size.x), h = int(size.y);
  const float pad = float(art::shadow_padding(h));
  engine::UiImage* face = picture(e, "Face", o, glossy_sprite(e, w, h, color), Vec2(0.5f), Vec2(0),
                                  size + Vec2(2 * pad));
  auto* b = o->add_component<engine::Button>();
  // The press tint goes to the face, because a tint on the transparent root would not be seen.
  b->target_graphic = engine::Handle<engine::Graphic>(face);
  b->colors.pressed = engine::Color(0.85f, 0.85f, 0.9f, 1.0f);
  b->on_click.add_listener(std::move(on_click));
  // The face stands on its base, a little above the centre.
  label(e, "Caption", o, std::move(caption), size.y * 0.4f, engine::Color(1, 1, 1, 1), Vec2(0.5f),
        Vec2(0, size.y * 0.07f), size);
  return o;
}

// The object is 26 px larger than the face on each side: a 600 x 400 card becomes 652 x 452, still
// centred on position. A child anchored to its edge therefore starts at the outside of the shadow,
// not at the face.
Object* card(engine::Engine& e, std::string name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             engine::Color face) {
  Object* o = rect(e, std::move(name), parent, anchor, position, size + Vec2(2 * card_pad), engine::Color(1.0f));
  auto* img = o->get_component<engine::UiImage>();
  img->sprite = card_sprite(e, face);
  img->type = engine::ImageType::sliced;
  return o;
}

engine::UiImage* picture(engine::Engine& e, std::string name, Object* parent, engine::SpritePtr sprite, Vec2 anchor,
                         Vec2 position, Vec2 size, engine::Color tint) {
  Object* o = rect(e, std::move(name), parent, anchor, position, size, tint);
  auto* img = o->get_component<engine::UiImage>();
  img->sprite = std::move(sprite);
  return img;
}

// A 16 x 256 painting is enough, since it is stretched over the parent and the colour changes in
// one direction only. Touches stay off, unlike with cover.
engine::UiImage* backdrop(engine::Engine& e, std::string name, Object* parent, ::art::Gradient g) {
  engine::SpritePtr s = kit(e).get("ad backdrop " + key_of(g.top) + key_of(g.bottom),
                                   [g] { return art::Painted{art::gradient_image(16, 256, g)}; });
  engine::UiImage* img = picture(e, std::move(name), parent, std::move(s), Vec2(0.5f), Vec2(0), Vec2(0));
  engine::RectTransform::of(img->object()).stretch(glm::vec4(0.0f));
  return img;
}

engine::SpritePtr star_sprite(engine::Engine& e, bool lit) {
  return kit(e).get(lit ? "ad star lit" : "ad star unlit", [lit] {
    const art::Tone t = lit ? art::tone(art::Candy::yellow) : art::tone_of(art::mix(art::ink::silver, art::ink::paper, 0.3f));
    return art::Painted{art::star_sprite(128, 5, 0.5f, t, {lit ? art::Finish::glossy : art::Finish::matte, lit})};
  });
}

// The enum's number in the key gives each candy colour its own disc.
engine::SpritePtr disc_sprite(engine::Engine& e, ::art::Candy c) {
  return kit(e).get("ad disc " + std::to_string(int(c)),
                    [c] { return art::Painted{art::circle_sprite(256, art::tone(c))}; });
}

engine::SpritePtr glow_sprite(engine::Engine& e) {
  return kit(e).get("ad glow", [] { return art::Painted{art::soft_dot_image(64)}; });
}

}  // namespace ads::ui
