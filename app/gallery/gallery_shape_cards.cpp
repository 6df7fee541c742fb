// The gallery's cards of drawn shapes: sprites, meshes with their materials,
// blend shapes, and lines with a trail.
#include <cmath>

#include "app/gallery/gallery_sections.h"
#include "art/canvas.h"
#include "art/meshes.h"
#include "art/sprites.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"

namespace app::gallery {

namespace {

using engine::Color;

// An arrow pointing right, so a flipped copy shows which way it was turned.
engine::Image arrow_image(const art::Tone& tone) {
  // The picture is the 92 by 48 body plus this padding on all four sides, room for the shadow, and
  // the points are shifted by the same amount. The shaft runs between heights 15 and 33, the head
  // from x 50 to the tip at 92, 24.
  const int pad = art::shadow_padding(48);
  engine::Image img(92 + 2 * pad, 48 + 2 * pad);
  const float x0 = float(pad), y0 = float(pad);
  std::vector<art::Vec2> pts = {{0, 15}, {50, 15}, {50, 0}, {92, 24}, {50, 48}, {50, 33}, {0, 33}};
  for (art::Vec2& p : pts) p += art::Vec2(x0, y0);
  art::draw_body(img, art::polygon(pts), tone, {art::Finish::glossy, true});
  return img;
}

// A mesh object at a reference pixel.
engine::Object* place_mesh(engine::Engine& e, const std::string& name, engine::MeshData mesh,
                           const engine::MaterialPtr& material, Vec2 ref, float z = 0) {
  engine::Object* o = e.create(name);
  o->transform().set_position(world_at(ref, z));
  o->add_component<engine::MeshFilter>(std::make_shared<engine::MeshData>(std::move(mesh)));
  o->add_component<engine::MeshRenderer>(material);
  return o;
}

engine::MaterialPtr candy_material(art::Candy c, float specular = 0.55f, float shininess = 48) {
  auto m = engine::Material::make(art::tone(c).base);
  m->specular = specular;
  m->shininess = shininess;
  return m;
}

}  // namespace

void build_sprites_card(engine::Engine& e, const Card& card) {
  draw_card(e, card, "Sprites");
  const Vec2 s = card.stage();
  const float xs[4] = {s.x - 170, s.x - 57, s.x + 57, s.x + 170};

  // Tint: one white sprite, three colours.
  const engine::SpritePtr white = art_sprite(art::circle_sprite(50, art::tone_of(art::ink::white)), "white ball");
  const art::Candy tints[3] = {art::Candy::pink, art::Candy::yellow, art::Candy::blue};
  const Vec2 spots[3] = {{-25, -14}, {25, -14}, {0, 28}};
  // The colour is set on each renderer and not on the sprite, which all three share. The loop
  // index doubles as sorting order, so a later ball covers an earlier one where they touch.
  for (int i = 0; i < 3; ++i)
    place_sprite(e, "tinted", white, Vec2(xs[0], s.y) + spots[i], i)->color = art::tone(tints[i]).base;
  caption(e, card, xs[0], "tint");

  // Flip: the same arrow, mirrored below.
  const engine::SpritePtr arrow = art_sprite(arrow_image(art::tone(art::Candy::orange)), "arrow");
  place_sprite(e, "arrow", arrow, {xs[1], s.y + 30}, 0);
  place_sprite(e, "arrow flipped", arrow, {xs[1], s.y - 30}, 0)->flip_x = true;
  caption(e, card, xs[1], "flip");

  // Sorting order: the middle square is drawn last although it was made second.
  const art::Candy squares[3] = {art::Candy::green, art::Candy::blue, art::Candy::violet};
  const int orders[3] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) {
    const engine::SpritePtr sq = art_sprite(art::rounded_rect_sprite(54, 54, 14, art::tone(squares[i])), "square");
    // Each step moves 26 right and 26 down while the squares are 54 wide, so neighbours overlap by
    // 28 both ways and the drawing order can be seen. The orders 1, 3, 2 give green, then violet,
    // then blue on top.
    place_sprite(e, "ordered", sq, {xs[2] - 26 + float(i) * 26, s.y + 26 - float(i) * 26}, orders[i]);
  }
  caption(e, card, xs[2], "order");

  // Nine-slice: one small sprite stretched to two shapes, its corners kept.
  const int pad = art::shadow_padding(40);
  const engine::SpritePtr pill = art_sprite(art::rounded_rect_sprite(40, 40, 14, art::tone(art::Candy::pink)), "slice");
  // The border must hold the padding and the whole rounded corner: 14 of corner plus 2 spare. Of
  // the 40 pixel body that leaves 40 - 32 = 8 in the middle to be stretched.
  pill->border = glm::vec4(float(pad) + 16);
  const Vec2 sizes[2] = {{112, 42}, {72, 64}};
  const float ys[2] = {s.y + 34, s.y - 26};
  for (int i = 0; i < 2; ++i) {
    engine::SpriteRenderer* r = place_sprite(e, "sliced", pill, {xs[3], ys[i]}, 0);
    r->draw_mode = engine::SpriteDrawMode::sliced;
    // The sizes name the visible body, so the padding is added on both sides before the change
    // from pixels to world units. Without it the body would come out smaller than asked.
    r->size = (sizes[i] + Vec2(2.0f * float(pad))) / pixels_per_unit;
  }
  caption(e, card, xs[3], "9-slice");
}

// Adds the box and the ring to links.spinners. The controls card copies the links into its
// listeners, so this card has to be built before that one or the slider will not reach these
// meshes.
void build_meshes_card(engine::Engine& e, const Card& card, GalleryLinks& links) {
  draw_card(e, card, "Meshes & materials");
  const Vec2 s = card.stage() + Vec2(0, 8);
  const float xs[4] = {s.x - 170, s.x - 57, s.x + 57, s.x + 170};

  auto spinning = [&](engine::Object* o, engine::Vec3 rate) {
    links.spinners.emplace_back(o->add_component<Spin>(rate));
  };

  // Lit: a glossy ball under the default light rig.
  place_mesh(e, "lit sphere", art::sphere(0.47f, 40, 20), candy_material(art::Candy::pink, 0.6f, 60), {xs[0], s.y});
  place_shadow(e, {xs[0], s.y - 50}, 96);
  caption(e, card, xs[0], "lit");

  // Unlit: vertex colours as they are, no shading.
  engine::MeshData box = art::rounded_box(engine::Vec3(0.66f), 0.15f, 4);
  // The colours go into the vertices, so this has to happen before the box is moved into its
  // object below.
  art::paint_vertical(box, art::tone(art::Candy::orange).rim, art::tone(art::Candy::yellow).highlight);
  auto flat = engine::Material::make();
  flat->lit = false;
  engine::Object* cube = place_mesh(e, "unlit box", std::move(box), flat, {xs[1], s.y});
  cube->transform().set_euler_angles(engine::Vec3(-20, 35, 0));
  spinning(cube, {0, 30, 0});
  place_shadow(e, {xs[1], s.y - 50}, 96);
  caption(e, card, xs[1], "unlit");

  // Emissive: glows in its own colour on top of the lighting.
  auto glow = candy_material(art::Candy::violet, 0.5f, 40);
  glow->emission = art::with_alpha(art::tone(art::Candy::violet).highlight, 1) * 0.45f;
  engine::Object* ring = place_mesh(e, "emissive torus", art::torus(0.33f, 0.13f, 48, 20), glow, {xs[2], s.y});
  ring->transform().set_euler_angles(engine::Vec3(-60, 0, 0));
  spinning(ring, {0, 0, 45});
  place_shadow(e, {xs[2], s.y - 50}, 96);
  caption(e, card, xs[2], "emissive");

  // Transparent: a glass ball in front of a capsule.
  engine::Object* pill = place_mesh(e, "capsule", art::capsule(0.16f, 0.7f), candy_material(art::Candy::green),
                                    {xs[3] + 14, s.y + 6}, 0.6f);
  pill->transform().set_euler_angles(engine::Vec3(0, 0, -25));
  auto glass = engine::Material::make(art::with_alpha(art::tone(art::Candy::blue).highlight, 0.42f));
  glass->transparent = true;
  glass->specular = 0.9f;
  glass->shininess = 90;
  // A smaller z is nearer the viewer: the ball at -0.6 stands before the capsule at 0.6, which
  // shows through because the glass has an alpha of 0.42.
  place_mesh(e, "glass sphere", art::sphere(0.44f, 40, 20), glass, {xs[3], s.y}, -0.6f);
  place_shadow(e, {xs[3], s.y - 50}, 96, 0.18f);
  caption(e, card, xs[3], "glass");
}

void build_blend_shapes_card(engine::Engine& e, const Card& card) {
  draw_card(e, card, "Blend shapes");
  const Vec2 s = card.stage();
  const float floor_y = s.y - 50;  // where the jellies stand
  // Low and high are the ends of the weight's swing. The pink jelly has 150 for both, past the 100
  // where the other two peak.
  struct Jelly {
    float x;
    art::Candy candy;
    bool press;
    float low, high;
    const char* label;
  };
  const Jelly jellies[3] = {{s.x - 150, art::Candy::green, false, 0, 100, "squash "},
                            {s.x, art::Candy::yellow, true, 0, 100, "press "},
                            {s.x + 150, art::Candy::pink, false, 150, 150, "squash "}};
  for (const Jelly& j : jellies) {
    const float radius = 0.5f;
    // Each jelly needs a mesh of its own, since the blend shape is added to the mesh itself before
    // the renderer receives it.
    auto mesh = std::make_shared<engine::MeshData>(art::sphere(radius, 40, 20));
    if (j.press)
      art::add_press(*mesh, 0.32f, 0.2f);
    else
      art::add_squash(*mesh, 0.36f, -radius, "squash");
    auto mat = candy_material(j.candy, 0.25f, 18);  // soft silicone: a broad, dim highlight
    engine::Object* o = e.create(std::string("jelly ") + j.label);
    // A sphere is placed by its centre, so it is raised by its radius, turned into pixels, to rest
    // on the floor line.
    o->transform().set_position(world_at({j.x, floor_y + radius * pixels_per_unit}));
    o->add_component<engine::SkinnedMeshRenderer>(mesh, mat);
    if (j.press) o->transform().set_euler_angles(engine::Vec3(-35, 0, 0));  // tipped toward us: the dent shows
    place_shadow(e, {j.x, floor_y}, 120);
    auto* swing = o->add_component<WeightSwing>(0, j.low, j.high, j.press ? 2.4f : 2.0f);
    swing->readout = caption(e, card, j.x, j.label);
    swing->readout_prefix = j.label;
  }
}

void build_lines_card(engine::Engine& e, const Card& card) {
  draw_card(e, card, "Lines & trails");
  const Vec2 s = card.stage();
  const float xs[3] = {s.x - 150, s.x, s.x + 150};

  // A closed star outline with a colour gradient along it, turning.
  engine::Object* star = e.create("star line");
  star->transform().set_position(world_at({xs[0], s.y}));
  auto* lr = star->add_component<engine::LineRenderer>();
  // The points are relative to the object, which is what lets Spin turn the star; world positions
  // would stay where they are.
  lr->use_world_space = false;
  lr->loop = true;
  for (int k = 0; k < 10; ++k) {
    // Ten points, 36 degrees apart (0.6283), start at the top (1.5708). Even ones lie at radius
    // 0.66 and odd ones at 0.3: k = 0 is the upper tip, k = 1 the notch at 126 degrees.
    const float a = 1.5708f + float(k) * 0.6283f, r = k % 2 ? 0.3f : 0.66f;
    lr->positions.emplace_back(std::cos(a) * r, std::sin(a) * r, 0);
  }
  lr->start_width = lr->end_width = 0.07f;
  // First and last colours are the same, so no seam shows where the loop closes.
  lr->color_gradient.color_keys = {{0, art::tone(art::Candy::orange).base},
                                   {0.5f, art::tone(art::Candy::pink).base},
                                   {1, art::tone(art::Candy::orange).base}};
  lr->color_gradient.alpha_keys = {{0, 1}, {1, 1}};
  star->add_component<Spin>(engine::Vec3(0, 0, -20));
  caption(e, card, xs[0], "line loop");

  // A wave whose width swells along its length.
  engine::Object* wave = e.create("wave line");
  auto* wr = wave->add_component<engine::LineRenderer>();
  for (int k = 0; k <= 32; ++k) {
    const float t = float(k) / 32.0f;
    // 12.566 is two full turns, so the 33 points draw two waves across 132 pixels. At k = 4, t is
    // 0.125 and the sine is 1: the first crest, 28 above the middle. The points already come from
    // world_at, so the object itself is not placed.
    wr->positions.push_back(world_at({xs[1] - 66 + t * 132, s.y + std::sin(t * 12.566f) * 28}));
  }
  wr->width_curve = engine::Curve{{0, 0.02f}, {0.5f, 0.14f}, {1, 0.02f}};
  wr->start_color = art::tone(art::Candy::blue).base;
  wr->end_color = art::tone(art::Candy::violet).base;
  caption(e, card, xs[1], "width curve");

  // A comet on a figure of eight, leaving a fading trail.
  const engine::SpritePtr orb =
      art_sprite(art::circle_sprite(26, art::tone(art::Candy::yellow), {art::Finish::glossy, false}), "orb");
  // Order 5 puts the comet over its own trail, which gets 4 below.
  engine::SpriteRenderer* comet = place_sprite(e, "comet", orb, {xs[2], s.y}, 5, -0.2f);
  comet->object().add_component<FigureEight>(engine::Vec2(0.62f, 0.38f), 2.4f);
  auto* tr = comet->object().add_component<engine::TrailRenderer>();
  tr->time = 1.1f;
  tr->min_vertex_distance = 0.02f;
  tr->start_width = 0.22f;
  tr->end_width = 0.03f;
  tr->start_color = art::tone(art::Candy::orange).base;
  tr->color_gradient.color_keys = {{0, art::tone(art::Candy::orange).base},
                                   {0.5f, art::tone(art::Candy::pink).base},
                                   {1, art::tone(art::Candy::violet).base}};
  // Opacity drops only to 0.7 over the first 0.6 of the trail and runs out over the rest, so the
  // end fades instead of breaking off.
  tr->color_gradient.alpha_keys = {{0, 1}, {0.6f, 0.7f}, {1, 0}};
  tr->sorting_order = 4;
  caption(e, card, xs[2], "trail");
}

}  // namespace app::gallery
