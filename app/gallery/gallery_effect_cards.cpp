// The gallery's cards of effects: particle systems, textures written at run
// time and drawn by a second camera, and masks.
#include <cmath>

#include "app/gallery/gallery_sections.h"
#include "art/canvas.h"
#include "art/meshes.h"
#include "art/sprites.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_mask.h"

namespace app::gallery {

namespace {

using engine::Color;

// A little rectangle of paper: confetti.
engine::TexturePtr confetti_texture() {
  // White on a clear ground, since the three confetti systems share this one picture and their
  // colours come from each system's start_color.
  engine::Image img(16, 16, Color(1, 1, 1, 0));
  art::fill(img, art::rounded_rect({8, 8}, {7, 3.5f}, 1.5f), art::ink::white);
  return art::texture(std::move(img), "confetti");
}

// A soap bubble: clear in the middle, a white rim and a highlight.
engine::TexturePtr bubble_texture() {
  engine::Image img(64, 64, Color(1, 1, 1, 0));
  const art::Shape ball = art::circle({32, 32}, 29);
  // Opacity climbs from 0.08 at the centre to 0.5 at radius 29, so the panel behind shows through
  // the middle of the bubble.
  art::fill(img, ball,
            art::radial({32, 32}, 29, art::with_alpha(art::ink::white, 0.08f), art::with_alpha(art::ink::white, 0.5f)));
  art::outline(img, ball, 2.5f, art::with_alpha(art::ink::white, 0.9f), -1.5f);
  art::fill(img, art::ellipse({22, 43}, {8, 5}), art::with_alpha(art::ink::white, 0.85f));
  return art::texture(std::move(img), "bubble");
}

// The same ball in six candy stripes, to show through a mask.
engine::Image stripes_image(int size) {
  engine::Image img(size, size, Color(1, 1, 1, 0));
  const art::Shape disc = art::circle(art::Vec2(float(size) / 2), float(size) / 2 - 1);
  art::fill(img, disc, [size](art::Vec2 p) {
    // x + y is constant along a diagonal, which slants the stripes. At size 150, the point (60,
    // 50) gives 110 / 150 * 6 = 4.4: stripe 4, four tenths of the way across, mixed at 0.25 + 0.5
    // * 0.4 = 0.45. The mix climbs from 0.25 to 0.75 within a stripe and drops back at the next,
    // which keeps the edges crisp. On the disc the index runs past 5, so art::candy has to accept
    // larger numbers.
    const float band = (p.x + p.y) / float(size) * 6.0f;
    const int i = int(std::floor(band));
    const art::Tone t = art::tone(art::candy(i));
    return art::mix(t.base, t.highlight, 0.25f + 0.5f * (band - float(i)));
  });
  return img;
}

// A white star on a clear ground, used as the shape of the sprite mask. At size 150, r is 75,
// which puts the centre at (75, 72) with radii of 73 and 36.5.
engine::Image star_mask_image(int size) {
  engine::Image img(size, size, Color(1, 1, 1, 0));
  const float r = float(size) / 2;
  art::fill(img, art::star(art::Vec2(r, r * 0.96f), r - 2, (r - 2) * 0.5f, 5, 90, r * 0.08f), art::ink::white);
  return img;
}

// Holds the setup shared by confetti, sparks and bubbles; the caller fills in the rest through the
// returned pointer. The position is set in world space after parenting, so `ref` stays on the
// reference grid whatever the parent. Depth -0.3 lies in front of the panels at 0.2.
engine::ParticleSystem* add_particles(engine::Engine& e, const std::string& name, Vec2 ref, engine::Transform* parent,
                                      float z = -0.3f) {
  engine::Object* o = e.create(name, parent);
  o->transform().set_position(world_at(ref, z));
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->sorting_order = 10;
  ps->shape.rotation = engine::Vec3(-90, 0, 0);  // cones and boxes aim up the screen
  return ps;
}

}  // namespace

// Builds the card from the outside in: a card-wide clip, then three panels, then the emitters hung
// under the transform that panel() returns. That parent decides what an emitter is clipped to, so
// a new effect must be given the right one.
void build_particles_card(engine::Engine& e, const Card& card, GalleryLinks& links) {
  draw_card(e, card, "Particles");
  const Vec2 s = card.stage();
  const float xs[3] = {s.x - 150, s.x, s.x + 150};

  // Particles stay on their card: everything below this object is clipped to it.
  engine::Object* clip = e.create("particle clip");
  clip->transform().set_position(world_at(card.centre));
  // Leaves 8 reference pixels free on each side. A 500x310 card gives 4.84 by 2.94 world units,
  // and the rect below starts at minus half of that because it is relative to the clip object in
  // the card's centre.
  const Vec2 inner = (card.size - Vec2(16)) / pixels_per_unit;
  clip->add_component<engine::RectMask>(engine::Rect{-inner.x / 2, -inner.y / 2, inner.x, inner.y});

  // Each effect plays over a little panel of its own. Sparks and bubbles stay
  // in theirs (a sky and a tank); confetti may burst out over the card.
  const Vec2 panel_size(124, 156);
  // Draws one panel and returns the transform its particles should be parented to. With `clips`
  // false that is the card-wide clip; with `clips` true it is a tighter window nested inside it.
  // The panel sprite itself is not a child of either.
  auto panel = [&](float x, engine::Color face, const char* name, bool clips) -> engine::Transform* {
    const engine::SpritePtr p = art_sprite(art::rounded_rect_sprite(int(panel_size.x), int(panel_size.y), 24,
                                                                    art::tone_of(face), {art::Finish::flat, true}),
                                           name);
    place_sprite(e, name, p, {x, s.y + 4}, 0, 0.2f);
    if (!clips) return &clip->transform();
    engine::Object* window = e.create(std::string(name) + " clip", &clip->transform());
    window->transform().set_position(world_at({x, s.y + 4}));
    // A 4-pixel inset on each side: 124x156 becomes 1.16 by 1.48 world units, so particles are cut
    // off just inside the panel's edge.
    const Vec2 r = (panel_size - Vec2(8)) / pixels_per_unit;
    window->add_component<engine::RectMask>(engine::Rect{-r.x / 2, -r.y / 2, r.x, r.y});
    return &window->transform();
  };
  engine::Transform* confetti_at =
      panel(xs[0], art::mix(art::ink::paper, art::tone(art::Candy::orange).highlight, 0.45f), "confetti panel", false);
  engine::Transform* sky = panel(xs[1], engine::rgb(0x4A3B6B), "dusk panel", true);
  engine::Transform* tank =
      panel(xs[2], art::mix(art::tone(art::Candy::blue).base, art::tone(art::Candy::blue).highlight, 0.35f),
            "water panel", true);

  // Confetti: a burst a second in and every cycle after, tumbling down under
  // gravity; three colour families.
  const engine::TexturePtr paper = confetti_texture();
  const art::Candy families[3][2] = {{art::Candy::pink, art::Candy::orange},
                                     {art::Candy::yellow, art::Candy::green},
                                     {art::Candy::blue, art::Candy::violet}};
  // A system draws its start colours from one pair, so three systems stand on the same spot, one
  // per family. Together they throw 3 * 14 = 42 pieces per cycle.
  for (int i = 0; i < 3; ++i) {
    engine::ParticleSystem* ps = add_particles(e, "confetti", {xs[0], s.y - 50}, confetti_at);
    ps->duration = 1.6f;
    ps->rate_over_time = 0;
    // The burst comes 0.9 s into a 1.6 s cycle. The longest-lived piece is gone at 0.9 + 1.35 =
    // 2.25 s, before the next burst at 2.5 s, so bursts do not overlap. Keep that in mind when
    // changing the duration or lifetimes.
    ps->bursts.push_back({0.9f, engine::MinMaxFloat(14), 1, 0.01f, 1});
    ps->shape.type = engine::ParticleShape::cone;
    ps->shape.angle = 35;
    ps->shape.radius = 0.05f;
    ps->start_speed = engine::MinMaxFloat(1.8f, 4.4f);
    ps->start_lifetime = engine::MinMaxFloat(1.1f, 1.35f);
    ps->start_size = engine::MinMaxFloat(0.14f, 0.2f);
    ps->start_rotation = engine::MinMaxFloat(0, 360);
    ps->angular_velocity = engine::MinMaxFloat(-400, 400);
    ps->start_color = engine::MinMaxColor(art::tone(families[i][0]).base, art::tone(families[i][1]).base);
    ps->gravity_modifier = 0.35f;
    ps->drag = 1.8f;
    ps->simulation_space = engine::SimulationSpace::world;
    ps->texture = paper;
    ps->color_over_lifetime_enabled = true;
    // Both colour keys are white, so this leaves the family colours alone and the alpha keys do
    // the work: opaque for 80% of the life, then fading out.
    ps->color_over_lifetime.color_keys = {{0, Color(1)}, {1, Color(1)}};
    ps->color_over_lifetime.alpha_keys = {{0, 1}, {0.8f, 1}, {1, 0}};
    // All three handles are kept, so that whoever receives the links can drive the confetti as one
    // effect.
    links.confetti.emplace_back(ps);
  }
  caption(e, card, xs[0], "confetti");

  // Sparks: additive light, so they glow over a dusk panel.
  engine::ParticleSystem* sparks = add_particles(e, "sparks", {xs[1], s.y - 55}, sky);
  // With lifetimes of 0.5 to 0.8 s, 120 a second settles at about 120 * 0.65 = 78 sparks alive.
  sparks->rate_over_time = 120;
  sparks->shape.type = engine::ParticleShape::cone;
  sparks->shape.angle = 24;
  sparks->shape.radius = 0.04f;
  sparks->start_speed = engine::MinMaxFloat(2.0f, 3.4f);
  sparks->start_lifetime = engine::MinMaxFloat(0.5f, 0.8f);
  sparks->start_size = engine::MinMaxFloat(0.08f, 0.15f);
  sparks->start_color = engine::MinMaxColor(engine::rgb(0xFFE14D), engine::rgb(0xFFB340));
  sparks->gravity_modifier = 0.9f;
  sparks->simulation_space = engine::SimulationSpace::world;
  sparks->blend = engine::BlendMode::additive;
  sparks->color_over_lifetime_enabled = true;
  sparks->color_over_lifetime.color_keys = {
      {0, engine::rgb(0xFFF6C0)}, {0.6f, engine::rgb(0xFFC050)}, {1, engine::rgb(0xFF7A6A)}};
  sparks->color_over_lifetime.alpha_keys = {{0, 1}, {0.7f, 0.9f}, {1, 0}};
  sparks->size_over_lifetime_enabled = true;
  // Sparks shrink to 40% as they die: one born at 0.15 ends at 0.06.
  sparks->size_over_lifetime = engine::Curve::linear(1, 0.4f);
  // 0.8 s is the longest spark lifetime, so the warm-up is just long enough to reach the steady
  // number. Raise it along with start_lifetime.
  sparks->object().add_component<WarmUp>(0.8f);
  links.sparks = engine::Handle<engine::ParticleSystem>(sparks);
  caption(e, card, xs[1], "sparks");

  // Bubbles: slow, swelling as they rise, popping at the top.
  engine::ParticleSystem* bubbles = add_particles(e, "bubbles", {xs[2], s.y - 55}, tank);
  bubbles->rate_over_time = 7;
  bubbles->shape.type = engine::ParticleShape::box;
  // The box is 0.8 wide inside a clip window of 1.16, which leaves room for the bubbles' size and
  // their sideways drift.
  bubbles->shape.box_size = engine::Vec3(0.8f, 0.05f, 0.05f);
  bubbles->start_speed = engine::MinMaxFloat(0.5f, 0.8f);
  // By start speed alone a bubble climbs between 0.5 * 1.3 = 0.65 and 0.8 * 1.7 = 1.36 units. The
  // clip edge is 1.33 above the emitter, so nearly every bubble fades out before it would be cut.
  bubbles->start_lifetime = engine::MinMaxFloat(1.3f, 1.7f);
  bubbles->start_size = engine::MinMaxFloat(0.16f, 0.32f);
  bubbles->velocity_over_lifetime = engine::Vec3(0.12f, 0, 0);
  bubbles->texture = bubble_texture();
  bubbles->size_over_lifetime_enabled = true;
  bubbles->size_over_lifetime = engine::Curve::linear(0.6f, 1.2f);
  bubbles->color_over_lifetime_enabled = true;
  bubbles->color_over_lifetime.color_keys = {{0, Color(1)}, {1, Color(1)}};
  // Fading in over the first 15% of the life and out over the last 15% hides both the birth and
  // the end of a bubble.
  bubbles->color_over_lifetime.alpha_keys = {{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}};
  bubbles->object().add_component<WarmUp>(1.5f);  // already bubbling when the gallery opens
  caption(e, card, xs[2], "bubbles");
}

// Shows two textures whose content changes while the scene runs: one filled by the CPU, one by a
// camera. Both are wrapped in hand-made sprites, because art_sprite builds a texture of its own
// from an image and these must point at an existing one.
void build_textures_card(engine::Engine& e, const Card& card, GalleryLinks& links) {
  draw_card(e, card, "Textures");
  const Vec2 s = card.stage();
  const float xs[2] = {s.x - 112, s.x + 112};
  const float side = 150;  // reference pixels each picture covers
  const engine::SpritePtr frame =
      art_sprite(art::rounded_rect_sprite(int(side) + 20, int(side) + 20, 18, art::tone_of(art::ink::white),
                                          {art::Finish::matte, true}),
                 "frame");

  // A texture written pixel by pixel every frame.
  engine::Image blank(48, 48);
  auto pixels = engine::Texture::make(std::move(blank), "pattern");
  pixels->filter = engine::FilterMode::point;  // show the pixels as pixels
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = pixels;
  // Scales 48 texels to the 150-pixel side: 48 / 150 * 100 = 32 texels per unit, so the sprite is
  // 48 / 32 = 1.5 units wide. The frame is 20 pixels larger and shows as a 10-pixel border.
  sprite->pixels_per_unit = 48.0f / side * pixels_per_unit;
  place_sprite(e, "frame", frame, {xs[0], s.y}, 0, 0.2f);
  engine::SpriteRenderer* pattern = place_sprite(e, "pixel pattern", sprite, {xs[0], s.y}, 1);
  // The behaviour and the sprite share this one texture, which is how its writes reach the screen.
  pattern->object().add_component<PixelPattern>(pixels);
  caption(e, card, xs[0], "per-pixel writes");

  // A second, perspective camera draws a little scene far off stage into a picture.
  const engine::Vec3 stage_at(100, 0, 0);
  auto target = engine::RenderTexture::make(192, 192);
  engine::Object* cam_obj = e.create("picture camera");
  // The stage is 100 units to the side, while the main camera sees about 5.4 units either way, so
  // the model never appears among the cards. From 2.3 up and 3.3 back, the angle down to the stage
  // is atan(2.3 / 3.3), about 35 degrees, which is the pitch set below. Change the two together.
  cam_obj->transform().set_position(stage_at + engine::Vec3(0, 2.3f, -3.3f));
  cam_obj->transform().set_euler_angles(engine::Vec3(35, 0, 0));
  auto* cam = cam_obj->add_component<engine::Camera>();
  cam->orthographic = false;
  cam->field_of_view = 34;
  cam->clear_color = art::backdrop(art::Backdrop::mint).bottom;
  // Sends this camera's picture to the target instead of the screen; the sprite at the end of this
  // function shows it.
  cam->target_texture = target;

  // A sprinkled doughnut with a cherry, turning slowly.
  engine::Object* dish = e.create("picture doughnut");
  // The parts are children of this object, so a single Spin turns the whole doughnut, and the link
  // lets its speed be changed from outside.
  dish->transform().set_position(stage_at);
  links.spinners.emplace_back(dish->add_component<Spin>(engine::Vec3(0, 50, 0)));
  // Adds a part posed relative to the dish. Each call makes its own mesh and material, so changing
  // one part leaves the others as they are.
  auto add_part = [&](const char* name, engine::MeshData mesh, engine::Color c, engine::Vec3 at, engine::Vec3 euler) {
    engine::Object* o = e.create(name, &dish->transform());
    o->transform().set_local_position(at);
    o->transform().set_local_euler_angles(euler);
    o->add_component<engine::MeshFilter>(std::make_shared<engine::MeshData>(std::move(mesh)));
    auto m = engine::Material::make(c);
    m->shininess = 50;
    m->specular = 0.5f;
    o->add_component<engine::MeshRenderer>(m);
  };
  add_part("doughnut", art::torus(0.62f, 0.26f, 48, 24), art::tone(art::Candy::orange).base, {0, 0, 0}, {0, 0, 0});
  // A thinner ring raised by 0.07: its top is at 0.07 + 0.22 = 0.29, above the dough's 0.26, while
  // its outer radius of 0.84 stays inside the dough's 0.88. Icing therefore shows on top and the
  // dough at the sides.
  add_part("icing", art::torus(0.62f, 0.22f, 48, 24), art::tone(art::Candy::pink).highlight, {0, 0.07f, 0}, {0, 0, 0});
  add_part("cherry", art::sphere(0.2f), art::tone(art::Candy::pink).base, {0, 0.22f, 0}, {0, 0, 0});
  for (int k = 0; k < 9; ++k) {
    // 0.698 radians is 40 degrees, so nine sprinkles go once around. The radius cycles through
    // 0.53, 0.62 and 0.71 to keep them off a single circle.
    const float a = float(k) * 0.698f, r = 0.62f + float(k % 3 - 1) * 0.09f;
    // Height 0.3 rests them on the icing's top at 0.29. The 90 degrees tips each capsule over, and
    // k * 57 gives each a different heading.
    add_part("sprinkle", art::capsule(0.025f, 0.13f, 8, 3), art::tone(art::candy(k + 2)).base,
             {std::cos(a) * r, 0.3f, std::sin(a) * r}, {0, float(k) * 57, 90});
  }

  // A glowing bead circling the doughnut carries a pink point light.
  engine::Object* bead = e.create("picture bead");
  // Not a child of the dish, so the spin does not carry it. The position must be set before the
  // behaviour starts, as FigureEight takes it as the centre of its path.
  bead->transform().set_position(stage_at + engine::Vec3(0, 0.75f, 0));
  bead->add_component<FigureEight>(engine::Vec2(1.0f, 0.18f), 3.0f);
  bead->add_component<engine::MeshFilter>(std::make_shared<engine::MeshData>(art::sphere(0.09f, 16, 8)));
  auto bead_glow = engine::Material::make(art::tone(art::Candy::pink).highlight);
  // Unlit, so the bead keeps its full colour although the lamp sits at its own centre.
  bead_glow->lit = false;
  bead->add_component<engine::MeshRenderer>(bead_glow);
  auto* lamp = bead->add_component<engine::Light>(engine::LightType::point);
  lamp->color = art::tone(art::Candy::pink).highlight;
  lamp->intensity = 1.2f;
  // Enough to reach the doughnut 0.75 below, and far too short to touch the cards about 100 units
  // away.
  lamp->range = 1.6f;

  auto shown = std::make_shared<engine::Sprite>();
  shown->texture = target->texture();
  // 192 / 150 * 100 = 128 texels per unit, so this picture is 1.5 units wide like the pattern
  // beside it.
  shown->pixels_per_unit = 192.0f / side * pixels_per_unit;
  place_sprite(e, "frame", frame, {xs[1], s.y}, 0, 0.2f);
  place_sprite(e, "render target", shown, {xs[1], s.y}, 1);
  caption(e, card, xs[1], "render target");
}

// Contrasts the two kinds of mask: a sprite mask affects renderers that opt in through
// mask_interaction, while a rect mask clips what is parented under it.
void build_masks_card(engine::Engine& e, const Card& card) {
  draw_card(e, card, "Masks");
  const Vec2 s = card.stage();
  const float xs[2] = {s.x - 112, s.x + 112};

  // A sprite mask in the shape of a star shows a turning striped ball only
  // inside it; a faint copy without a mask interaction shows what is cut away.
  const engine::SpritePtr stripes = art_sprite(stripes_image(150), "stripes");
  engine::SpriteRenderer* faint = place_sprite(e, "striped ball, unmasked", stripes, {xs[0], s.y}, 1, 0.1f);
  faint->color = art::with_alpha(art::ink::white, 0.22f);
  engine::SpriteRenderer* ball = place_sprite(e, "striped ball", stripes, {xs[0], s.y}, 2);
  ball->mask_interaction = engine::MaskInteraction::visible_inside_mask;
  // Both copies turn at the same rate from the same start, so the stripes inside the star stay
  // lined up with the faint ones outside.
  for (engine::SpriteRenderer* r : {faint, ball}) r->object().add_component<Spin>(engine::Vec3(0, 0, 40));
  // A separate object rather than a child of the ball, so the star stands still while the stripes
  // turn behind it.
  engine::Object* mask = e.create("star mask");
  mask->transform().set_position(world_at({xs[0], s.y}));
  mask->add_component<engine::SpriteMask>(art_sprite(star_mask_image(150), "star"));
  caption(e, card, xs[0], "sprite mask");

  // A rect mask keeps a marquee of sweets inside its window.
  const Vec2 window(190, 96);
  const engine::SpritePtr slot =
      art_sprite(art::rounded_rect_sprite(int(window.x) + 8, int(window.y) + 8, 20,
                                          art::tone_of(art::mix(art::ink::paper, art::ink::silver, 0.35f)),
                                          {art::Finish::matte, false}),
                 "window");
  place_sprite(e, "window", slot, {xs[1], s.y}, 0, 0.2f);
  engine::Object* strip = e.create("marquee");
  strip->transform().set_position(world_at({xs[1], s.y}));
  strip->add_component<engine::RectMask>(engine::Rect{-window.x / 2 / pixels_per_unit, -window.y / 2 / pixels_per_unit,
                                                      window.x / pixels_per_unit, window.y / pixels_per_unit});
  // The span must equal the count times the spacing, or the gap would be uneven where the row
  // wraps. It must also exceed the window plus one sweet: 350 against 190 + 54 = 244, so a sweet
  // jumps back only when it is out of sight.
  const float spacing = 70, span = spacing * 5;
  for (int i = 0; i < 5; ++i) {
    const art::Tone t = art::tone(art::candy(i));
    const engine::SpritePtr sweet =
        i % 2 ? art_sprite(art::star_sprite(54, 5, 0.5f, t), "sweet") : art_sprite(art::circle_sprite(50, t), "sweet");
    // The sweets start at -175, -105, -35, 35 and 105 pixels from the middle. Parenting them to
    // the strip both clips them and lets Marquee move them.
    place_sprite(e, "sweet", sweet, {xs[1] - span / 2 + float(i) * spacing, s.y}, 2, 0, &strip->transform());
  }
  // Takes world units, hence the division: 3.5 units at 0.6 a second is a loop of about 5.8 s.
  strip->add_component<Marquee>(0.6f, span / pixels_per_unit);
  caption(e, card, xs[1], "rect mask");
}

}  // namespace app::gallery
