#include "app/gallery/gallery_kit.h"

#include "art/canvas.h"
#include "art/sprites.h"

namespace app::gallery {

namespace {

constexpr int card_depth_order = -20;  // under everything a card holds

// Pictures every card shares, made once per engine (a service, so they go
// with the engine and its renderer, never outliving a GL context).
struct SharedArt {
  explicit SharedArt(engine::Engine&) {}
  // One rounded panel, sliced to every card's size: the border keeps the
  // corners and the shadow unstretched.
  engine::SpritePtr card = [] {
    engine::SpritePtr sp = art_sprite(art::card_image(120, 120, 30), "card");
    sp->border = glm::vec4(26 + 34);  // the picture's shadow margin, and a little more than the corner
    return sp;
  }();
  engine::SpritePtr shadow = art_sprite(art::soft_shadow_image(128, 40, 1.0f), "contact shadow");
  engine::SpritePtr dot =
      art_sprite(art::circle_sprite(22, art::tone_of(art::ink::white), {art::Finish::glossy, false}), "accent dot");
};

}  // namespace

Vec3 world_at(Vec2 ref, float z) {
  return {(ref.x - 540.0f) / pixels_per_unit, (ref.y - 960.0f) / pixels_per_unit, z};
}

engine::SpritePtr art_sprite(engine::Image img, const std::string& name) {
  engine::SpritePtr s = art::sprite(std::move(img), name, pixels_per_unit);
  s->texture->mipmaps = true;
  return s;
}

engine::SpriteRenderer* place_sprite(engine::Engine& e, const std::string& name, const engine::SpritePtr& sprite,
                                     Vec2 ref, int order, float z, engine::Transform* parent) {
  engine::Object* o = e.create(name, parent);
  o->transform().set_position(world_at(ref, z));
  auto* r = o->add_component<engine::SpriteRenderer>(sprite);
  r->sorting_order = order;
  return r;
}

void place_shadow(engine::Engine& e, Vec2 ref, float width, float opacity) {
  engine::SpriteRenderer* r = place_sprite(e, "shadow", e.service<SharedArt>().shadow, ref, card_depth_order + 1, 0.9f);
  r->object().transform().set_local_scale(Vec3(width / 128.0f, width / 128.0f * 0.8f, 1));
  r->color = engine::Color(1, 1, 1, opacity);
}

void draw_card(engine::Engine& e, const Card& card, const std::string& title) {
  const float pad = 26;  // the card picture's shadow margin, drawn outside the card
  engine::SpriteRenderer* panel =
      place_sprite(e, "card " + title, e.service<SharedArt>().card, card.centre, card_depth_order, 1.0f);
  panel->draw_mode = engine::SpriteDrawMode::sliced;
  panel->size = (card.size + Vec2(2 * pad)) / pixels_per_unit;

  const art::Tone tone = art::tone(card.accent);
  const Vec2 dot_at(card.left() + 34, card.top() - 34);
  place_sprite(e, "accent", e.service<SharedArt>().dot, dot_at, card_depth_order + 2, 0.5f)->color = tone.base;
  world_label(e, title, {card.left() + 56, card.top() - 34},
              {28, true, art::ink::plum, engine::TextAnchor::middle_left});
}

engine::TextMesh* world_label(engine::Engine& e, const std::string& text, Vec2 ref, const LabelStyle& style) {
  engine::Object* o = e.create("label " + text);
  o->transform().set_position(world_at(ref, -0.5f));
  auto* t = o->add_component<engine::TextMesh>(text);
  t->bold = style.bold;
  t->character_size = style.size / pixels_per_unit;
  t->color = style.color;
  t->anchor = style.anchor;
  t->sorting_order = 50;
  return t;
}

engine::TextMesh* caption(engine::Engine& e, const Card& card, float x, const std::string& text) {
  return world_label(e, text, {x, card.caption_y()}, {22, true, art::ink::slate, engine::TextAnchor::middle_center});
}

}  // namespace app::gallery
