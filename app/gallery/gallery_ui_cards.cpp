// The gallery's cards drawn (partly) by the UI: text in the world and in the
// UI, a video playing into a raw image, and the controls.
#include <cmath>

#include "app/gallery/gallery_sections.h"
#include "art/canvas.h"
#include "art/sprites.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"

namespace app::gallery {

namespace {

using engine::Color;

// A UI rectangle centred at `at`, measured from the bottom-left corner of its
// parent's rectangle (the canvas: reference pixels).
engine::RectTransform& ui_rect(engine::Engine& e, const std::string& name, engine::Transform& parent, Vec2 at,
                               Vec2 size) {
  // Both anchors sit on one point, so the size delta is the full size and does not depend on how
  // big the parent is. Children are therefore placed in their parent's own pixels: in a 200 by 150
  // box, 100, 75 is the middle.
  engine::Object* o = e.create(name, &parent);
  engine::RectTransform& r = engine::RectTransform::of(*o);
  r.set_anchors({0, 0}, {0, 0});
  r.set_size_delta(size);
  r.set_anchored_position(at);
  return r;
}

// A sprite with a border is drawn sliced without the caller asking, so rounded() and frame_ring()
// need only set the border. The sprite may be null, as for the toggle's row; the border is then
// not looked at.
engine::UiImage* ui_image(engine::RectTransform& r, const engine::SpritePtr& sprite, Color c = Color(1)) {
  auto* img = r.object().add_component<engine::UiImage>();
  img->sprite = sprite;
  img->color = c;
  if (sprite && sprite->border != glm::vec4(0.0f)) img->type = engine::ImageType::sliced;
  return img;
}

engine::Text* ui_text(engine::RectTransform& r, const std::string& s, float size, Color c, bool bold,
                      engine::HAlign h = engine::HAlign::center, engine::VAlign v = engine::VAlign::middle) {
  auto* t = r.object().add_component<engine::Text>(s);
  t->font_size = size;
  t->color = c;
  t->bold = bold;
  // Labels stay out of hit testing, so a press on the words lands on the control behind them.
  t->raycast_target = false;
  t->set_alignment(h, v);
  return t;
}

// A label filling its parent.
engine::Text* fill_text(engine::Engine& e, engine::Transform& parent, const std::string& s, float size, Color c,
                        bool bold) {
  engine::Object* o = e.create("text", &parent);
  engine::RectTransform::of(*o).stretch();
  return ui_text(engine::RectTransform::of(*o), s, size, c, bold);
}

// A rounded rectangle sprite for UI pieces, nine-sliced so one picture fits any size.
engine::SpritePtr rounded(float corner, Color face, bool shadow = false) {
  // The 8 pixels between the two corners leave something to stretch. For corner 18 without a
  // shadow the body is 44, the padding 2 and the picture 48; the border is 21 a side, so 6 remain
  // in the middle. The padding belongs to the picture, so the face shown is a little smaller than
  // the rectangle it fills.
  const int body = int(corner) * 2 + 8;
  const int pad = shadow ? art::shadow_padding(body) : 2;
  engine::Image img(body + 2 * pad, body + 2 * pad, Color(1, 1, 1, 0));
  const art::Shape shape =
      art::rounded_rect(art::Vec2(float(body) / 2 + float(pad)), art::Vec2(float(body) / 2), corner);
  if (shadow) art::soft_shadow(img, shape, {{0, -3}, 5, 0.25f, art::ink::shadow});
  art::fill(img, shape, face);
  engine::SpritePtr s = art_sprite(std::move(img), "rounded");
  s->border = glm::vec4(float(pad) + corner + 1);
  return s;
}

// A rounded frame: white between a rounded rectangle and a smaller one inside
// it, nine-sliced. Laid over a stencil-masked picture it also smooths the
// mask's hard corners.
engine::SpritePtr frame_ring(float corner, float thickness) {
  // No padding here: the outer shape fills the picture to its edges. The inner corner is smaller
  // by the thickness, which makes both arcs share a centre and keeps the band equally wide around
  // the bend, so the corner has to be larger than the thickness. With 22 and 5 the inner corner is
  // 17.
  const int body = int(corner) * 2 + 8;
  engine::Image img(body, body, Color(1, 1, 1, 0));
  const art::Vec2 c(float(body) / 2);
  const art::Shape outer = art::rounded_rect(c, c, corner);
  const art::Shape inner = art::rounded_rect(c, c - art::Vec2(thickness), corner - thickness);
  art::fill(img, art::subtract(outer, inner), art::ink::white);
  engine::SpritePtr s = art_sprite(std::move(img), "frame ring");
  s->border = glm::vec4(corner + 1);
  return s;
}

// One frame of the gallery's little film: a ball bouncing on a meadow under drifting clouds.
void draw_film_frame(int frame, engine::Image& img) {
  // 48 has to match the frame count given to the clip in build_video_card, or the motion would not
  // span one loop.
  const float t = float(frame) / 48.0f;  // one loop
  const float w = float(img.width), h = float(img.height);
  art::fill_vertical_gradient(img, {engine::rgb(0x9FD8FF), engine::rgb(0xE6F5FF)});
  for (int k = 0; k < 3; ++k) {
    const float x = std::fmod(w * (0.15f + 0.37f * float(k)) + t * w * 0.5f, w + 60) - 30;
    const float y = h * (0.72f + 0.08f * float(k % 2));
    const art::Shape cloud =
        art::unite(art::unite(art::circle({x, y}, 11), art::circle({x + 13, y + 5}, 13)), art::circle({x + 27, y}, 10));
    art::fill(img, cloud, art::with_alpha(art::ink::white, 0.92f));
  }
  const float ground = h * 0.24f;
  // The meadow is larger than the picture, 20 past each side and 12 below, so its rounded corners
  // stay out of sight and only the flat top at the ground line shows.
  art::fill(img, art::rounded_rect({w / 2, ground / 2 - 6}, {w / 2 + 20, ground / 2 + 6}, 10),
            art::vertical(0, engine::rgb(0x36B868), ground, engine::rgb(0x7BE59C)));
  const float bounce = std::abs(std::sin(t * 2 * 3.14159265f));
  const float r = h * 0.12f;
  // Flattening starts only when bounce is under 0.2 and is strongest on the ground: 0.82 of the
  // height, while the width grows to 2 - 0.82 = 1.18. The centre is set from the squashed radius,
  // so the ball's underside meets the ground line at bounce 0, which comes twice in a loop.
  const float squash = 1 - 0.18f * std::max(0.0f, 1 - bounce * 5);
  const art::Vec2 c(w * (0.2f + 0.6f * t), ground + r * squash + bounce * h * 0.38f);
  art::fill(img, art::ellipse({c.x, ground - 2}, {r * (1.3f - 0.5f * bounce), r * 0.3f}),
            art::with_alpha(art::ink::shadow, 0.25f * (1 - 0.6f * bounce)));
  const art::Tone tone = art::tone(art::Candy::pink);
  const art::Shape ball = art::ellipse(c, {r * (2 - squash), r * squash});
  art::fill(img, ball, art::radial(c + art::Vec2(-r * 0.4f, r * 0.4f), r * 1.6f, tone.highlight, tone.rim));
  art::fill(img, art::ellipse(c + art::Vec2(-r * 0.35f, r * 0.42f), {r * 0.3f, r * 0.18f}),
            art::with_alpha(art::ink::white, 0.7f));
}

}  // namespace

void build_text_card(engine::Engine& e, const Card& card, engine::Transform& canvas) {
  draw_card(e, card, "Text");
  const Vec2 s = card.stage();
  const float xs[2] = {s.x - 112, s.x + 112};

  // Text in the world: bold white with a soft dark outline on a candy pill.
  const engine::SpritePtr pill =
      art_sprite(art::rounded_rect_sprite(206, 92, 46, art::tone(art::Candy::orange)), "pill");
  place_sprite(e, "pill", pill, {xs[0], s.y}, 0, 0.2f);
  engine::TextMesh* pop = world_label(e, "Pop 07", {xs[0], s.y + 4}, {46, true, art::ink::white});
  pop->outline_width = 0.03f;
  pop->outline_color = art::with_alpha(art::darken(art::tone(art::Candy::orange).rim, 0.3f), 0.75f);
  caption(e, card, xs[0], "world text");

  // Text in the UI: a wrapped paragraph in a box, a bold line above it.
  engine::RectTransform& box = ui_rect(e, "ui text box", canvas, {xs[1], s.y}, {200, 150});
  ui_image(box, rounded(18, art::mix(art::ink::paper, art::tone(art::Candy::blue).highlight, 0.35f)));
  // Centres are measured in the box. The heading covers heights 105 to 139 and the paragraph 6 to
  // 102, so the two do not meet; both leave 12 pixels at the left and right.
  engine::RectTransform& head = ui_rect(e, "ui heading", box.transform(), {100, 122}, {176, 34});
  ui_text(head, "Hello!", 30, art::tone(art::Candy::blue).rim, true, engine::HAlign::left);
  engine::RectTransform& body = ui_rect(e, "ui paragraph", box.transform(), {100, 54}, {176, 96});
  ui_text(body, "UI text wraps inside its box, in DejaVu Sans.", 22, art::ink::plum, false, engine::HAlign::left,
          engine::VAlign::top)
      ->line_spacing = 1.05f;
  caption(e, card, xs[1], "UI text");
}

void build_video_card(engine::Engine& e, const Card& card, engine::Transform& canvas) {
  draw_card(e, card, "Video");
  const Vec2 s = card.stage() + Vec2(0, 18);
  const Vec2 size(300, 164);

  // The picture is clipped to a rounded frame by a UI mask (stencil).
  engine::RectTransform& frame = ui_rect(e, "video frame", canvas, s, size + Vec2(12));
  ui_image(frame, rounded(22, art::ink::white, true));
  engine::RectTransform& window = ui_rect(e, "video mask", frame.transform(), (size + Vec2(12)) / 2.0f, size);
  ui_image(window, rounded(20, art::ink::white));
  // The mask takes its shape from the window's rounded image, which is needed for that alone and
  // so stays invisible. The video has to be a child of this window to be clipped.
  window.object().add_component<engine::Mask>()->show_mask_graphic = false;
  engine::Object* screen = e.create("video", &window.transform());
  engine::RectTransform::of(*screen).stretch();
  auto* raw = screen->add_component<engine::RawImage>();
  auto clip = engine::VideoClip::procedural("meadow", 240, 136, 48, 24, draw_film_frame);
  // One texture links the two components: the player writes its frames into it and the raw image
  // shows it. It is made at the clip's size, 240 by 136, and the rectangle stretches it to 300 by
  // 164.
  raw->texture = engine::Texture::make(engine::Image(clip->width(), clip->height()), "video frame");
  auto* player = screen->add_component<engine::VideoPlayer>();
  player->set_clip(clip);
  player->set_target(raw->texture);
  // A child of the frame and not of the window, so the mask does not cut it. At 4 larger than the
  // picture it reaches 2 outside the edge, and with a thickness of 5 it covers 3 inside.
  engine::RectTransform& ring = ui_rect(e, "video ring", frame.transform(), (size + Vec2(12)) / 2.0f, size + Vec2(4));
  ui_image(ring, frame_ring(22, 5));

  // How far through the clip it is: a filled image over a track.
  const float bar_y = s.y - size.y / 2 - 24;
  engine::RectTransform& track = ui_rect(e, "video track", canvas, {s.x, bar_y}, {size.x, 12});
  ui_image(track, rounded(5, art::mix(art::ink::silver, art::ink::paper, 0.3f)));
  engine::Object* fill = e.create("video progress", &track.transform());
  engine::RectTransform::of(*fill).stretch();
  auto* bar = fill->add_component<engine::UiImage>();
  bar->color = art::tone(art::Candy::pink).base;
  bar->type = engine::ImageType::filled;
  bar->fill_method = engine::FillMethod::horizontal;
  bar->fill_origin = engine::fill_origin::left;
  fill->add_component<VideoProgress>()->player = player;
  caption(e, card, s.x, "procedural clip into a raw image");
}

// The listeners below copy links, so the cards that fill them must be built first; later additions
// are not seen. The copies hold handles, and each is resolved with get() at the moment of use, so
// a piece that no longer exists is skipped.
void build_controls_card(engine::Engine& e, const Card& card, engine::Transform& canvas, const GalleryLinks& links) {
  draw_card(e, card, "UI controls");
  const Vec2 s = card.stage();
  const float left_x = card.left() + 140;
  const Color ink = art::ink::plum;

  // A candy button: pops the confetti.
  engine::RectTransform& button = ui_rect(e, "button", canvas, {left_x, s.y + 58}, {220, 78});
  ui_image(button, art_sprite(art::glossy_button(220, 78, art::tone(art::Candy::pink)), "button"));
  auto* b = button.object().add_component<engine::Button>();
  b->colors.pressed = Color(0.85f, 0.85f, 0.85f, 1);
  engine::Text* pop = fill_text(e, button.transform(), "POP!", 34, art::ink::white, true);
  pop->outline_width = 2;
  pop->outline_color = art::with_alpha(art::tone(art::Candy::pink).rim, 0.8f);
  b->on_click.add_listener([links] {
    for (const auto& family : links.confetti)
      if (engine::ParticleSystem* ps = family.get()) ps->emit(14);
  });

  // A toggle: switches the sparks on and off.
  engine::RectTransform& row = ui_rect(e, "toggle", canvas, {left_x, s.y - 12}, {220, 48});
  ui_image(row, nullptr, Color(1, 1, 1, 0));  // the whole row takes the press, label included
  engine::RectTransform& box = ui_rect(e, "toggle box", row.transform(), {24, 24}, {44, 44});
  ui_image(box, rounded(12, art::tone(art::Candy::green).base, true));
  engine::RectTransform& mark = ui_rect(e, "toggle mark", box.transform(), {22, 22}, {26, 26});
  engine::Image tick(52, 52, Color(1, 1, 1, 0));
  art::fill(tick, art::unite(art::capsule({8, 26}, {21, 12}, 5), art::capsule({21, 12}, {44, 40}, 5)), art::ink::white);
  ui_image(mark, art_sprite(std::move(tick), "tick"));
  engine::RectTransform& label = ui_rect(e, "toggle label", row.transform(), {136, 24}, {164, 44});
  ui_text(label, "sparks", 28, ink, true, engine::HAlign::left);
  auto* toggle = row.object().add_component<engine::Toggle>();
  toggle->target_graphic = box.object().get_component<engine::UiImage>();
  toggle->graphic = mark.object().get_component<engine::UiImage>();
  // Sets the tick without calling listeners, so it agrees with the sparks only if they start out
  // playing.
  toggle->set_is_on_without_notify(true);
  toggle->on_value_changed.add_listener([links](bool on) {
    if (engine::ParticleSystem* ps = links.sparks.get()) on ? ps->play() : ps->stop();
  });

  // A slider: how fast the meshes turn.
  engine::RectTransform& slider_rect = ui_rect(e, "slider", canvas, {left_x, s.y - 74}, {200, 14});
  ui_image(slider_rect, rounded(6, art::mix(art::ink::silver, art::ink::paper, 0.2f)));
  engine::Object* fill = e.create("slider fill", &slider_rect.transform());
  engine::RectTransform& fill_rect = engine::RectTransform::of(*fill);
  fill_rect.set_size_delta({0, 0});
  ui_image(fill_rect, rounded(6, art::tone(art::Candy::blue).base));
  engine::Object* handle = e.create("slider handle", &slider_rect.transform());
  engine::RectTransform& handle_rect = engine::RectTransform::of(*handle);
  // The height is added to the track's 14 where the anchors span it: 14 + 26 = 40, a round knob.
  handle_rect.set_size_delta({40, 26});
  ui_image(handle_rect, art_sprite(art::circle_sprite(40, art::tone_of(art::ink::white)), "knob"));
  auto* slider = slider_rect.object().add_component<engine::Slider>();
  slider->fill_rect = &fill_rect;
  slider->handle_rect = &handle_rect;
  // The range comes first, so that the value of 1 is judged against a maximum of 3. The visuals
  // are updated last, when both the fill and handle rectangles are known.
  slider->set_max_value(3);
  slider->set_value_without_notify(1);
  slider->update_visuals();
  slider->on_value_changed.add_listener([links](float v) {
    for (const auto& spin : links.spinners)
      if (Spin* sp = spin.get()) sp->speed = v;
  });
  engine::RectTransform& slider_label = ui_rect(e, "slider label", canvas, {left_x, s.y - 106}, {220, 30});
  ui_text(slider_label, "spin speed", 22, art::ink::slate, true);

  // A small scroll view with a scrollbar, clipped to its viewport.
  const Vec2 view_size(200, 220);
  const Vec2 view_at(card.right() - 24 - view_size.x / 2, s.y - 14);
  engine::RectTransform& view = ui_rect(e, "scroll view", canvas, view_at, view_size);
  ui_image(view, rounded(16, art::mix(art::ink::paper, art::tone(art::Candy::violet).highlight, 0.3f)));
  // Takes 18 off the right for the scrollbar, which lies from x 184 to 192 of the 200, and 4 off
  // top and bottom.
  engine::RectTransform& viewport = ui_rect(e, "viewport", view.transform(), {(view_size.x - 18) / 2, view_size.y / 2},
                                            {view_size.x - 18, view_size.y - 8});
  viewport.object().add_component<engine::RectMask2D>();
  engine::Object* content_obj = e.create("content", &viewport.transform());
  engine::RectTransform& content = engine::RectTransform::of(*content_obj);
  const char* names[] = {"Bubbles", "Pop tube", "Slime", "Spinner", "Squishy", "Fidget", "Ice cream", "Pinball"};
  const float row_h = 50;
  // Anchored along the viewport's top edge with the pivot there too, so the width follows the
  // viewport and the list hangs downward.
  content.set_anchors({0, 1}, {1, 1});
  content.set_pivot({0.5f, 1});
  // Eight rows of 50 plus 8 make 408 against the viewport's 212, so there are 196 to scroll. The 8
  // rows here, the loop's 8 and the list of names must change together.
  content.set_size_delta({0, row_h * 8 + 8});
  content.set_anchored_position({0, 0});
  for (int i = 0; i < 8; ++i) {
    engine::Object* item = e.create(names[i], &content.transform());
    engine::RectTransform& ir = engine::RectTransform::of(*item);
    ir.set_anchors({0, 1}, {1, 1});
    ir.set_pivot({0.5f, 1});
    ir.set_size_delta({-12, row_h - 6});
    // Row i starts 6 + 50i below the top and is 44 high. The last, i = 7, covers 356 to 400, which
    // leaves 8 at the bottom.
    ir.set_anchored_position({0, -6 - float(i) * row_h});
    ui_image(ir, rounded(12, art::ink::white));
    engine::RectTransform& dot = ui_rect(e, "dot", item->transform(), {22, (row_h - 6) / 2}, {22, 22});
    ui_image(dot,
             art_sprite(art::circle_sprite(22, art::tone_of(art::ink::white), {art::Finish::glossy, false}), "dot"),
             art::tone(art::candy(i)).base);
    engine::RectTransform& name = ui_rect(e, "name", item->transform(), {106, (row_h - 6) / 2}, {120, 40});
    ui_text(name, names[i], 19, ink, true, engine::HAlign::left)->wrap = false;
  }
  auto* scroll = view.object().add_component<engine::ScrollRect>();
  scroll->content = &content;
  scroll->viewport = &viewport;
  scroll->horizontal = false;
  engine::RectTransform& bar_rect =
      ui_rect(e, "scrollbar", view.transform(), {view_size.x - 12, view_size.y / 2}, {8, view_size.y - 24});
  ui_image(bar_rect, rounded(4, art::with_alpha(art::ink::slate, 0.18f)));
  engine::Object* knob = e.create("scrollbar handle", &bar_rect.transform());
  engine::RectTransform& knob_rect = engine::RectTransform::of(*knob);
  knob_rect.set_size_delta({0, 0});
  ui_image(knob_rect, rounded(4, art::tone(art::Candy::violet).base));
  auto* bar = bar_rect.object().add_component<engine::Scrollbar>();
  bar->handle_rect = &knob_rect;
  scroll->vertical_scrollbar = bar;
  // 1 is the top of the list. Set at the end, once content, viewport and scrollbar are connected.
  scroll->set_vertical_normalized_position(1);
}

}  // namespace app::gallery
