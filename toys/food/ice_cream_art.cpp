/*
 * Builds the ice-cream toy's meshes, materials, pictures and sounds in code. A solid part is
 * shaped first, then coloured in its vertices, and then paired with a white material so that those
 * colours show as painted. The cream piece differs: its vertices hold only light and shade, and
 * cream_material brings the flavour, so one mesh serves both. UI pictures are painted by a
 * function handed to scene::painted together with a name that tells them apart. Both flavours'
 * colours come from flavour_color, which keeps pieces, lever knobs, buttons and thumbnail in step.
 * In the pictures y grows upwards, so shadows are offset by a negative y.
 */
#include "toys/food/ice_cream_art.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "toys/common/scene_objects.h"

namespace toys::ice_art {

namespace {

using engine::Vec3;
using Vec2 = glm::vec2;
constexpr float pi = std::numbers::pi_v<float>;

// Takes the mesh by value and moves it on, so a caller that moves its mesh in must not use it
// afterwards.
Part part(engine::MeshData m, engine::MaterialPtr mat) {
  return {art::shared(std::move(m)), std::move(mat)};
}

// An S-curve from 0 at edge0 to 1 at edge1, flat beyond both. The edges must differ, or the
// division is by zero. With edges 0.04 and 0.16, x = 0.07 gives t = 0.25 and a result of about
// 0.156.
float smooth01(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Anything that is not CHOCOLATE counts as vanilla.
Color flavour_color(CreamType type) {
  return type == CreamType::CHOCOLATE ? kChocolate : kVanilla;
}

// --- The cream ---

std::shared_ptr<engine::MeshData> cream_piece_mesh() {
  // Built on the first call and shared from then on. The caller gets the same mesh, not a copy, so
  // changing it would change the other pieces too.
  static const std::shared_ptr<engine::MeshData> mesh = [] {
    // An ellipsoid along z with eight soft ridges round it, as a star nozzle pipes them.
    constexpr int rings = 12, around = 32, ridges = 8;
    engine::MeshData m;
    auto radius_at = [](float a, float along) {
      // The round profile shrinks to 0 at along = -1 and 1, which closes both ends. The max keeps
      // a rounding error from handing sqrt a negative number.
      const float body = std::sqrt(std::max(0.0f, 1 - along * along));
      // The ridges swing the radius between 0.87 and 1.13 of the body. With 32 steps round and 8
      // ridges, each ridge gets four vertices: crest, middle, valley, middle. Changing either
      // count alone can make the sampling miss the crests.
      return kPieceRadius * body * (1 + 0.13f * std::cos(float(ridges) * a));
    };
    for (int i = 0; i <= rings; ++i) {
      const float along = -1 + 2 * float(i) / rings;
      // Runs to `around` inclusive: the last column repeats the first one's place but has u = 1
      // instead of 0, so the texture doesn't run backwards across the seam. That makes 33 vertices
      // a ring and 13 rings, 429 in all.
      for (int j = 0; j <= around; ++j) {
        const float a = 2 * pi * float(j) / around;
        const float r = radius_at(a, along);
        m.positions.push_back({r * std::cos(a), r * std::sin(a), along * kPieceLength * 0.5f});
        m.uvs.push_back({float(j) / around, float(i) / rings});
      }
    }
    for (int i = 0; i < rings; ++i)
      for (int j = 0; j < around; ++j) {
        // b is the vertex one ring further on, hence the step of around + 1, which counts the
        // repeated column. At the two ends a ring is a single point, so one triangle of each quad
        // there has no area.
        const uint32_t a = uint32_t(i * (around + 1) + j), b = a + around + 1;
        m.triangles.insert(m.triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
      }
    // Placeholders, one for each vertex, replaced by the next line.
    m.normals.assign(m.positions.size(), Vec3(0, 0, 1));
    m.normals = art::welded_normals(m, m.positions);
    // The ridges' valleys a touch darker, their crests catching the light.
    for (size_t k = 0; k < m.positions.size(); ++k) {
      const Vec3& p = m.positions[k];
      // Finds the angle again from the position; the factor must be the same as in radius_at, or
      // the shading drifts off the ridges. A crest gives 1 and full brightness, a valley gives 0
      // and 0.86. At the pointed ends x and y are 0 and the result is 1.
      const float crest = 0.5f + 0.5f * std::cos(float(ridges) * std::atan2(p.y, p.x));
      m.colors.push_back(Color(glm::vec3(0.86f + 0.14f * crest), 1));
    }
    return std::make_shared<engine::MeshData>(std::move(m));
  }();
  return mesh;
}

engine::MaterialPtr cream_material(CreamType type) {
  return scene::lit(flavour_color(type), type == CreamType::CHOCOLATE ? 0.55f : 0.4f, 40);
}

// --- The cone ---

Part waffle_cone() {
  std::vector<Vec2> profile;
  // A straight side would need only two points, but the waffle grid is coloured vertex by vertex,
  // so it needs many rows to show. The profile climbs from the tip to the mouth at y = 0, where
  // the radius is 0.94 of kConeRadius.
  constexpr int steps = 28;
  profile.push_back({0, -kConeHeight});
  for (int i = 1; i <= steps; ++i) {
    const float f = float(i) / steps;
    profile.push_back({kConeRadius * 0.94f * f, -kConeHeight * (1 - f)});
  }
  engine::MeshData m = art::lathe(profile, 72);
  // A waffle grid: two families of grooves winding round the cone.
  const Color light = engine::rgb(0xE9B36A), dark = engine::rgb(0xB97A3A);
  // Emptied first, so that the loop leaves exactly one colour for each vertex, in the same order.
  m.colors.clear();
  for (const Vec3& p : m.positions) {
    // One turn round the cone spans 14 units. It has to be a whole number: where atan2 jumps from
    // pi to -pi, u and v then shift by 14 and the grooves still meet.
    const float a = std::atan2(p.z, p.x) / (2 * pi) * 14;
    const float h = p.y / kConeHeight * 9;
    // Adding and subtracting the height gives two coordinates that slant in opposite directions,
    // one for each family of grooves.
    const float u = a + h, v = a - h;
    // The distance to the nearest whole number, from 0 on a groove's middle to 0.5 between two.
    // With a = 3 and h = -2, u = 1 and v = 5 lie on two grooves; with h = -2.5 both distances are
    // 0.5, the light middle of a waffle square.
    const float du = std::abs(u - std::round(u)), dv = std::abs(v - std::round(v));
    // The larger of the two rather than their sum, so a crossing is no darker than a single
    // groove. A distance of 0.1 gives 0.5, which mixes in 0.425 of the dark colour.
    const float groove = std::max(1 - smooth01(0.04f, 0.16f, du), 1 - smooth01(0.04f, 0.16f, dv));
    m.colors.push_back(art::mix(light, dark, groove * 0.85f));
  }
  return part(std::move(m), scene::lit(Color(1), 0.15f, 12));
}

Part cone_rim() {
  // The ring's 0.95 of kConeRadius follows the cone's mouth at 0.94, so the two factors belong
  // together.
  engine::MeshData m = art::torus(kConeRadius * 0.95f, 0.045f, 64, 16);
  art::paint(m, engine::rgb(0xD99A52));
  return part(std::move(m), scene::lit(Color(1), 0.2f, 16));
}

Part cone_stand() {
  // A chrome ring holding the cone, on a stem and a round foot.
  // A chrome cup on a round foot, standing on the counter, that the cone's tip sits in.
  std::vector<Vec2> profile = {{0, -1.5f},     {0.36f, -1.5f}, {0.37f, -1.46f}, {0.3f, -1.4f},   {0.15f, -1.33f},
                               {0.13f, -1.2f}, {0.2f, -1.1f},  {0.26f, -1.02f}, {0.27f, -0.98f}, {0.0f, -0.98f}};
  // The profile starts and ends at radius 0, so the turned shape is closed below at y = -1.5 and
  // above at y = -0.98.
  engine::MeshData m = art::lathe(profile, 48);
  art::paint_vertical(m, engine::rgb(0x9AA6B8), engine::rgb(0xE4EAF2));
  return part(std::move(m), scene::lit(Color(1), 0.9f, 64));
}

// --- The machine ---

Part machine_body() {
  engine::MeshData m = art::rounded_box({1.3f, 0.9f, 0.8f}, 0.2f, 5);
  art::paint_vertical(m, engine::rgb(0xE8456A), engine::rgb(0xFF8FA8));
  return part(std::move(m), scene::lit(Color(1), 0.5f, 40));
}

Part machine_panel() {
  // A mint band across the front.
  engine::MeshData m = art::rounded_box({1.24f, 0.16f, 0.04f}, 0.02f, 2);
  art::paint_vertical(m, engine::rgb(0x3FC49A), engine::rgb(0x8AF0CB));
  return part(std::move(m), scene::lit(Color(1), 0.4f, 30));
}

Part machine_lid() {
  engine::MeshData m = art::lathe(
      {{0, 0}, {0.52f, 0}, {0.55f, 0.06f}, {0.45f, 0.16f}, {0.12f, 0.22f}, {0.08f, 0.32f}, {0.0f, 0.33f}}, 48);
  art::paint_vertical(m, engine::rgb(0xAEB8C8), engine::rgb(0xF4F7FB));
  return part(std::move(m), scene::lit(Color(1), 0.9f, 64));
}

Part nozzle() {
  // A chrome spout narrowing to a star tip.
  engine::MeshData m =
      art::lathe({{0, -0.3f}, {0.08f, -0.3f}, {0.1f, -0.26f}, {0.13f, -0.1f}, {0.17f, 0.0f}, {0.0f, 0.0f}}, 32, false);
  // Stretches x and z by the angle and leaves the height alone, which turns the round spout into
  // an eight-pointed star like the cream's ridges. At the tip, the radius 0.08 varies between
  // about 0.07 and 0.09.
  for (Vec3& p : m.positions) {
    const float star = 1 + 0.12f * std::cos(8 * std::atan2(p.z, p.x));
    p.x *= star;
    p.z *= star;
  }
  // The lathe's normals belong to the round shape, so they are worked out again once the vertices
  // have moved.
  m.normals = art::welded_normals(m, m.positions);
  art::paint_vertical(m, engine::rgb(0x9EA9BA), engine::rgb(0xEEF2F8));
  return part(std::move(m), scene::lit(Color(1), 0.95f, 80));
}

Part machine_arm() {
  engine::MeshData m = art::rounded_box({0.36f, 0.5f, 0.36f}, 0.08f, 4);
  art::paint_vertical(m, engine::rgb(0xC9D1DE), engine::rgb(0xF2F5FA));
  return part(std::move(m), scene::lit(Color(1), 0.8f, 60));
}

Part gantry_rail() {
  engine::MeshData m = art::capsule(0.09f, 9, 24, 6);
  // Lays the upright capsule along x by swapping x and y. The normals need the same swap, or the
  // rail would be lit as if it still stood.
  for (Vec3& p : m.positions) p = {p.y, p.x, p.z};
  for (Vec3& n : m.normals) n = {n.y, n.x, n.z};
  // Swapping two axes turns the winding inside out: turn it back.
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) std::swap(m.triangles[i + 1], m.triangles[i + 2]);
  art::paint_vertical(m, engine::rgb(0xA9B3C4), engine::rgb(0xF2F5FA));
  return part(std::move(m), scene::lit(Color(1), 0.9f, 64));
}

Part lever_rod() {
  // The rod stands on its pivot (its foot at the origin).
  engine::MeshData m = art::capsule(0.035f, 0.5f, 16, 4);
  // Half of the 0.5 given to the capsule; change both together, or turning the lever no longer
  // swings it about its foot.
  for (Vec3& p : m.positions) p.y += 0.25f;
  art::paint(m, engine::rgb(0xDDE3EC));
  return part(std::move(m), scene::lit(Color(1), 0.9f, 64));
}

Part lever_knob(CreamType type) {
  engine::MeshData m = art::sphere(0.1f, 24, 12);
  art::paint(m, flavour_color(type));
  return part(std::move(m), scene::lit(Color(1), 0.7f, 48));
}

// --- The room ---

Part wall() {
  // Pastel parlour stripes, pink and cream, with a soft fall-off to the floor.
  constexpr int cols = 24;
  engine::MeshData m;
  const float w = 14, h = 12;
  for (int i = 0; i < cols; ++i) {
    // Each stripe is 14 / 24, about 0.583, wide: the first runs from -7 to about -6.417 and the
    // last ends at 7.
    const float x0 = -w / 2 + w * float(i) / cols, x1 = x0 + w / cols;
    const Color top = i % 2 ? engine::rgb(0xFFD9E2) : engine::rgb(0xFFF3EA);
    const Color bottom = art::darken(top, 0.08f);
    // Each stripe has its own four vertices. Sharing them with its neighbour would blend the two
    // colours instead of leaving a sharp border.
    const uint32_t base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {{x0, -h / 2, 0}, {x1, -h / 2, 0}, {x1, h / 2, 0}, {x0, h / 2, 0}});
    m.colors.insert(m.colors.end(), {bottom, bottom, top, top});
    m.normals.insert(m.normals.end(), 4, Vec3(0, 0, -1));
    // This order makes the triangles face -z, the same way as the normals. Reversing one without
    // the other would put the lit side and the visible side at odds.
    m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return part(std::move(m), scene::unlit(false));
}

Part counter() {
  engine::MeshData m = art::rounded_box({14, 0.5f, 4}, 0.12f, 3);
  art::paint_vertical(m, engine::rgb(0x5FC7D9), engine::rgb(0xA8E6EE));
  return part(std::move(m), scene::lit(Color(1), 0.35f, 24));
}

// --- UI pictures ---

namespace {

engine::Image swirl_button_image(CreamType type, bool pressed) {
  constexpr int n = 300;
  engine::Image img(n, n);
  // Pressing lowers the centre by 10 pixels, from 154 to 144, while the shadow's circle drops only
  // from 144 to 140. The gap between them shrinks from 10 to 4, so the button seems to sink
  // towards its ground.
  const Vec2 c{n / 2.0f, n / 2.0f + (pressed ? -6.0f : 4.0f)};
  const art::Tone ring = art::tone_of(type == CreamType::CHOCOLATE ? engine::rgb(0xFF5A7A) : engine::rgb(0x38B6FF));
  const art::Shape face = art::circle(c, 128);
  art::soft_shadow(img, art::circle({c.x, c.y - (pressed ? 4.0f : 10.0f)}, 128),
                   {.offset = {0, -4}, .blur = 14, .opacity = 0.32f});
  art::fill(img, face, art::vertical(c.y - 128, ring.rim, c.y + 128, ring.highlight));
  art::inner_rim(img, face, 12, art::darken(ring.rim, 0.1f));
  // The swirl: three stacked coils of cream and a tip.
  const Color cream = flavour_color(type);
  const art::Tone t = art::tone_of(cream);
  // Each row is a coil's x offset, y offset and half width. The coils are 52 high but only 42 and
  // 36 apart, so they overlap, and drawing from the bottom up lets each cover the top of the one
  // below.
  const float coils[][3] = {{0, -30, 70}, {0, 12, 54}, {0, 48, 36}};
  for (const auto& k : coils) {
    const art::Shape coil = art::ellipse({c.x + k[0], c.y + k[1]}, {k[2], 26});
    art::fill(img, coil, art::vertical(c.y + k[1] - 26, t.rim, c.y + k[1] + 26, t.highlight));
    art::outline(img, coil, 3, art::with_alpha(t.rim, 0.7f), -1.5f);
  }
  const art::Shape tip = art::circle({c.x + 6, c.y + 76}, 14);
  art::fill(img, tip, t.highlight);
  art::gloss(img, face, {.strength = pressed ? 0.25f : 0.5f});
  return img;
}

}  // namespace

engine::SpritePtr flavour_button(engine::Engine& e, CreamType type, bool pressed) {
  // The name holds the flavour and the state, the two things that change the picture, so the four
  // buttons have four names.
  return scene::painted(e,
                        std::string("icecream button ") + (type == CreamType::CHOCOLATE ? "choco" : "vanilla") +
                            (pressed ? " down" : " up"),
                        [type, pressed] { return swirl_button_image(type, pressed); });
}

engine::SpritePtr bar_track(engine::Engine& e) {
  return scene::painted(e, "icecream bar track", [] {
    engine::Image img(64, 640);
    // Covers x 8 to 56 and y 8 to 632, leaving a margin in the picture for the shadow to fade out.
    const art::Shape s = art::rounded_rect({32, 320}, {24, 312}, 24);
    art::soft_shadow(img, s, {.offset = {0, -3}, .blur = 6, .opacity = 0.25f});
    art::fill(img, s, engine::rgb(0xFFFFFF, 0.85f));
    art::inner_rim(img, s, 5, engine::rgb(0xE3C6D0));
    return img;
  });
}

engine::SpritePtr bar_fill(engine::Engine& e) {
  return scene::painted(e, "icecream bar fill", [] {
    engine::Image img(36, 600);
    const art::Shape s = art::rounded_rect({18, 300}, {15, 296}, 15);
    // The gradient runs across the bar, between the shape's side edges at 3 and 33, so the colours
    // are the same at each height however far the bar is filled.
    art::fill(img, s, art::linear({3, 0}, engine::rgb(0xE8456A), {33, 0}, engine::rgb(0xFF9BB2)));
    art::gloss(img, s, {.strength = 0.45f, .sparkle = false});
    return img;
  });
}

engine::SpritePtr card(engine::Engine& e) {
  return scene::painted(e, "icecream card", [] {
    engine::Image img(420, 420);
    // The centre sits 4 pixels above the picture's middle, leaving 24 pixels below and 16 above,
    // since the shadow falls downwards. The shape spans y 24 to 404, the ends of the gradient
    // below.
    const art::Shape s = art::rounded_rect({210, 214}, {190, 190}, 46);
    art::soft_shadow(img, s, {.offset = {0, -8}, .blur = 14, .opacity = 0.3f});
    art::fill(img, s, art::vertical(24, engine::rgb(0xFFF4F7), 404, engine::rgb(0xFFFFFF)));
    art::inner_rim(img, s, 8, engine::rgb(0xF3D4DE));
    return img;
  });
}

engine::SpritePtr pill(engine::Engine& e, Color c) {
  // The colour is part of the name, so differently coloured pills don't share one picture.
  // Channels are cut to whole steps, 0.5 becoming 127, so colours within the same step do share a
  // name.
  const std::string key = "icecream pill " + std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) +
                          "," + std::to_string(int(c.b * 255));
  return scene::painted(e, key, [c] {
    engine::Image img(360, 130);
    const art::Shape s = art::rounded_rect({180, 68}, {166, 52}, 52);
    const art::Tone t = art::tone_of(c);
    art::soft_shadow(img, s, {.offset = {0, -6}, .blur = 8, .opacity = 0.3f});
    art::fill(img, s, art::vertical(16, t.rim, 120, t.highlight));
    art::gloss(img, s, {.strength = 0.45f, .sparkle = false});
    return img;
  });
}

engine::SpritePtr band(engine::Engine& e) {
  return scene::painted(e, "icecream band", [] {
    engine::Image img(200, 40);
    const art::Shape s = art::rounded_rect({100, 20}, {96, 16}, 16);
    art::fill(img, s, art::vertical(4, engine::rgb(0xE6E6E6), 36, engine::rgb(0xFFFFFF)));
    art::outline(img, s, 3, engine::rgb(0x3B2A4D, 0.35f), -1.5f);
    return img;
  });
}

engine::SpritePtr restart_button(engine::Engine& e) {
  return scene::painted(e, "icecream restart", [] {
    engine::Image img(160, 160);
    const art::Shape s = art::circle({80, 82}, 66);
    art::soft_shadow(img, s, {.offset = {0, -5}, .blur = 8, .opacity = 0.3f});
    art::fill(img, s, art::vertical(16, engine::rgb(0xFFB340), 148, engine::rgb(0xFFD27F)));
    // The wedge cuts a gap in the ring from the right to about 49 degrees up. Its far side lies 50
    // pixels from the centre, beyond the ring, so the cut goes right through.
    art::fill(img, art::subtract(art::ring({80, 82}, 34, 12), art::polygon({{80, 82}, {130, 140}, {130, 82}})),
              engine::rgb(0xFFFFFF));
    // The arrowhead sits on the gap's upper end and points down, which makes the arrow run
    // clockwise.
    art::fill(img, art::polygon({{96, 108}, {126, 112}, {110, 84}}), engine::rgb(0xFFFFFF));
    return img;
  });
}

engine::SpritePtr marker(engine::Engine& e) {
  return scene::painted(e, "icecream marker", [] {
    engine::Image img(48, 48);
    art::fill(img, art::regular_polygon({20, 24}, 18, 3, 0, 3), engine::rgb(0xE8456A));
    return img;
  });
}

// --- Sound ---

engine::ClipPtr dispenser_hum(CreamType type) {
  art::SoundOptions o;
  o.volume = 0.45f;
  o.name = type == CreamType::CHOCOLATE ? "icecream hum choco" : "icecream hum vanilla";
  // Chocolate hums lower than vanilla, and the name changes with it, so the two clips stay apart.
  return art::hum_loop(type == CreamType::CHOCOLATE ? 96.0f : 108.0f, 1, o);
}

engine::ClipPtr finish_chime() {
  art::SoundOptions o;
  o.name = "icecream chime";
  return art::chime_sound(o);
}

// --- Thumbnail ---

void paint_thumbnail(engine::Image& img) {
  // Positions and sizes below are fractions of the width, heights included, so the drawing fits a
  // square picture.
  const float n = float(img.width);
  art::fill_vertical_gradient(img, {engine::rgb(0xFFE3EC), engine::rgb(0xFFF6EC)});
  const float cx = n * 0.5f;
  // The cone: a waffle triangle.
  const art::Shape cone = art::polygon({{cx - n * 0.2f, n * 0.5f}, {cx + n * 0.2f, n * 0.5f}, {cx, n * 0.08f}});
  art::soft_shadow(img, cone, {.offset = {0, -n * 0.015f}, .blur = n * 0.02f, .opacity = 0.25f});
  art::fill(img, cone, art::vertical(n * 0.08f, engine::rgb(0xC98942), n * 0.5f, engine::rgb(0xF0BE78)));
  // Nine pairs of bars, shifted by -0.24 to 0.24 of the width, cross in opposite slants. They
  // reach past the cone, and the intersection trims them to it.
  for (int i = -4; i <= 4; ++i) {
    const float o = float(i) * n * 0.06f;
    const art::Shape a =
        art::intersect(cone, art::capsule({cx + o - n * 0.3f, n * 0.5f}, {cx + o + n * 0.3f, n * 0.0f}, n * 0.006f));
    const art::Shape b =
        art::intersect(cone, art::capsule({cx + o + n * 0.3f, n * 0.5f}, {cx + o - n * 0.3f, n * 0.0f}, n * 0.006f));
    art::fill(img, a, engine::rgb(0xB0722F, 0.8f));
    art::fill(img, b, engine::rgb(0xB0722F, 0.8f));
  }
  // The swirl: coils of chocolate and vanilla getting smaller to a curled tip.
  const float coils[][3] = {
      {0.52f, 0.25f, 1}, {0.6f, 0.21f, 2}, {0.675f, 0.165f, 1}, {0.745f, 0.12f, 2}, {0.805f, 0.075f, 1}};
  // Each row is a coil's height, half width and CreamType number. The coils are 0.1 high and at
  // most 0.08 apart, so each overlaps the one below, and the first also hides the cone's top edge
  // at 0.5.
  for (const auto& k : coils) {
    const Color c = flavour_color(CreamType(int(k[2])));
    const art::Tone t = art::tone_of(c);
    const art::Shape coil = art::ellipse({cx, n * k[0]}, {n * k[1], n * 0.05f});
    art::soft_shadow(img, coil, {.offset = {0, -n * 0.01f}, .blur = n * 0.012f, .opacity = 0.22f});
    art::fill(img, coil, art::vertical(n * (k[0] - 0.05f), t.rim, n * (k[0] + 0.05f), t.highlight));
    art::gloss(img, coil, {.strength = 0.35f, .sparkle = false});
  }
  art::fill(img, art::circle({cx + n * 0.02f, n * 0.86f}, n * 0.03f), art::tone_of(kChocolate).highlight);
  // Makes the whole picture opaque whatever alpha the drawing left behind, so it has to stay the
  // last step.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.get(x, y);
      c.a = 1;
      img.set(x, y, c);
    }
}

}  // namespace toys::ice_art
