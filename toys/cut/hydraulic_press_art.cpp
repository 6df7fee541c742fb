// The hydraulic press's meshes, materials, pictures and sounds, and its menu
// picture: the orange frame with its chrome columns and cylinder, the
// polished head coming down on a flattened pink ball, a puff of air and a few
// sparks, drawn at any square size on a 320 grid.
#include "toys/cut/hydraulic_press_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "art/canvas.h"
#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::press_art {

namespace {

using art::Vec2;
using engine::Color;

// Brushed chrome across a vertical part: bright on the left (the light), a
// dark band, then a soft reflected edge.
art::Paint chrome_across(float x0, float x1) {
  // Three ramps share their end colours, so no seam shows: mid to light at t 0.28, light to dark
  // at 0.62, dark back to mid at 1. A thumbnail column drawn from 55 to 77 is brightest near x 61
  // and darkest near 69. The two edges must differ, since their distance is the divisor.
  return [x0, x1](Vec2 p) {
    const float t = (p.x - x0) / (x1 - x0);
    const Color light = engine::rgb(0xF4F7FC), mid = engine::rgb(0xB9C3D3), dark = engine::rgb(0x7C8599);
    if (t < 0.28f) return art::mix(mid, light, t / 0.28f);
    if (t < 0.62f) return art::mix(light, dark, (t - 0.28f) / 0.34f);
    return art::mix(dark, mid, (t - 0.62f) / 0.38f);
  };
}

// Polished steel seen from the front: a bright streak across the upper part.
art::Paint steel_down(float y0, float y1) {
  return [y0, y1](Vec2 p) {
    const float t = (p.y - y0) / (y1 - y0);  // 0 bottom, 1 top
    const Color low = engine::rgb(0x8E98AC), high = engine::rgb(0xDCE3EE), streak = engine::rgb(0xFFFFFF);
    // The streak peaks in pure white at t 0.71 and is back to the high tone at 0.62 and 0.8. Just
    // outside it the plain ramp is only 62 or 80 percent of the way to that tone, so the band
    // keeps a crisp edge.
    if (t > 0.62f && t < 0.8f) return art::mix(high, streak, 1 - std::abs(t - 0.71f) / 0.09f);
    return art::mix(low, high, t);
  };
}

using engine::MeshData;
using engine::rgb;
using engine::Vec3;
using scene::lit;
using scene::painted_mesh;

constexpr float kPi = std::numbers::pi_v<float>;

constexpr unsigned kSteelBlue = 0x5B5F97;

// The colour sits in the material here, so meshes drawn with it are painted plain white. Parts
// whose colour is in their vertices do the reverse and take a white material.
engine::MaterialPtr chrome() {
  return lit(rgb(0xC3CCDA), 1.1f, 70);
}
// The frame's glossy candy paint.
engine::MaterialPtr candy_paint(art::Candy c) {
  return lit(art::tone(c).base, 0.55f, 40);
}

// Yellow and plum warning stripes, `stripes` across the picture.
engine::TexturePtr hazard_texture(int stripes) {
  // The pattern repeats every 32 pixels of x + y, and both sides of the picture are whole
  // multiples of 32, so it joins up with itself under the repeat wrap set below. Sixteen stripes
  // give 512 by 32 pixels. A side that is no multiple of 32 would break the diagonals at the seam.
  engine::Image img(32 * stripes, 32);
  const Color yellow = art::tone(art::Candy::yellow).base;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Soft-edged diagonal bands, 16 px each.
      const float u = std::fmod(float(x + y) / 32.0f, 1.0f);
      // Distance from the middle of the period decides the colour: u 0.5 clamps to 0, yellow, and
      // u 0 clamps to 1, plum. The change is centred on u 0.25 and 0.75 and takes a sixteenth of a
      // period, 2 pixels, which softens the edge.
      const float edge = std::clamp((std::abs(u - 0.5f) - 0.25f) * 16 + 0.5f, 0.0f, 1.0f);
      img.set(x, y, art::mix(yellow, art::ink::plum, edge));
    }
  auto tex = art::texture(std::move(img), "hazard");
  tex->wrap = engine::WrapMode::repeat;
  return tex;
}
engine::MaterialPtr hazard_paint(int stripes) {
  auto m = lit(Color(1), 0.3f, 20);
  m->texture = hazard_texture(stripes);
  return m;
}

// The crate's face: planks with a diagonal brace.
engine::TexturePtr crate_texture() {
  engine::Image img(128, 128);
  const art::Tone wood = art::tone_of(rgb(0xF2B45A));
  // The dark rim tone goes down first and shows through as the gaps: the planks cover y 3 to 29,
  // 35 to 61 and so on, which leaves 6 pixels between neighbours.
  img.clear(wood.rim);
  for (int i = 0; i < 4; ++i) {
    const float y = 16 + float(i) * 32;
    art::fill(img, art::rounded_rect({64, y}, {58, 13}, 4), art::vertical(y - 13, wood.base, y + 13, wood.highlight));
  }
  // The brace is drawn twice, wide in the dark tone and then 3 pixels narrower in wood, so a dark
  // border sets it off from the planks beneath.
  art::fill(img, art::capsule({18, 18}, {110, 110}, 11), wood.rim);
  art::fill(img, art::capsule({18, 18}, {110, 110}, 8), art::vertical(0, wood.base, 128, wood.highlight));
  art::outline(img, art::rounded_rect({64, 64}, {62, 62}, 6), 6, wood.rim, -3);
  for (Vec2 n : {Vec2{14, 14}, Vec2{114, 14}, Vec2{14, 114}, Vec2{114, 114}})
    art::fill(img, art::circle(n, 3.5f), art::ink::slate);
  return art::texture(std::move(img), "crate");
}

// Turns a mesh made along y so that it lies along z.
MeshData lying_along_z(MeshData m) {
  // A quarter turn about the x axis: a point at (0, 1, 0) goes to (0, 0, 1). Being a pure
  // rotation, it keeps the triangles' winding, and the normals must take the same turn or the
  // shading would no longer match the surface.
  for (Vec3& p : m.positions) p = Vec3(p.x, -p.z, p.y);
  for (Vec3& n : m.normals) n = Vec3(n.x, -n.z, n.y);
  return m;
}

// Takes the mesh by value and puts it behind a shared pointer. Builders that already hold a shared
// mesh, such as the wall, the table and the glint, fill in a Part directly.
Part part(MeshData mesh, engine::MaterialPtr material) {
  return {art::shared(std::move(mesh)), std::move(material)};
}

}  // namespace

// --- The room ---

Part wall() {
  const art::Gradient sky = art::backdrop(kSky);
  // Unlit, so the scene's lights cannot shade the gradient away from the backdrop's own colours.
  return {art::quad({26, 22}, sky.bottom, sky.top), scene::unlit(false)};
}

Part table() {
  const art::Gradient sky = art::backdrop(kSky);
  auto mesh = art::floor_quad({26, 16}, Color(1));
  // Positive z is the far side. Its vertices take a colour halfway between the wall's bottom
  // colour and a pale blue, the others a near-white, and the interpolation between them makes the
  // fade. This needs one colour entry for each position, which the mesh brings along from its
  // white start colour.
  for (size_t i = 0; i < mesh->positions.size(); ++i)
    mesh->colors[i] = mesh->positions[i].z > 0 ? art::mix(sky.bottom, rgb(0xDCE6F7), 0.5f) : rgb(0xEEF3FB);
  return {mesh, lit(Color(1), 0.05f, 8)};
}

// --- The frame ---

Part base(Vec3 size) {
  return part(painted_mesh(art::rounded_box(size, 0.12f), art::tone_of(rgb(kSteelBlue)).base), lit(Color(1), 0.5f, 36));
}

Part hazard_band() {
  return part(art::rounded_box({3.3f, 0.16f, 0.04f}, 0.02f, 2), hazard_paint(16));
}

Part bed(Vec3 size) {
  return part(painted_mesh(art::rounded_box(size, 0.04f), rgb(0xB8C1D1)), lit(Color(1), 0.9f, 48));
}

Part stopper(Vec3 size) {
  return part(art::rounded_box(size, 0.03f, 2), hazard_paint(3));
}

// The mesh is centred on its origin, so a column of height 4 runs from y -2 to 2 and whoever
// places it has to allow for half the height.
Part column(float height) {
  return part(painted_mesh(art::cylinder(0.14f, height, 28), Color(1)), chrome());
}

Part collar() {
  return part(painted_mesh(art::cylinder(0.22f, 0.16f, 28), Color(1)), candy_paint(art::Candy::orange));
}

Part crossbeam(Vec3 size) {
  return part(painted_mesh(art::rounded_box(size, 0.14f), art::tone(art::Candy::orange).base), lit(Color(1), 0.6f, 40));
}

Part cylinder(float height) {
  return part(painted_mesh(art::cylinder(0.52f, height, 40), Color(1)), chrome());
}

// The ring's centre line at 0.53 lies just outside the cylinder's 0.52 radius, and its 0.07 tube
// reaches from 0.46 to 0.60. It is therefore sunk into the chrome with no gap, and its outer edge
// matches the cap's 0.6 radius; change these radii together.
Part cylinder_foot() {
  return part(painted_mesh(art::torus(0.53f, 0.07f, 40, 14), Color(1)), candy_paint(art::Candy::orange));
}

Part cylinder_cap() {
  return part(painted_mesh(art::cylinder(0.6f, 0.14f, 40), art::tone(art::Candy::orange).rim), lit(Color(1), 0.6f, 40));
}

Part gland() {
  return part(painted_mesh(art::cylinder(0.28f, 0.2f, 32), rgb(kSteelBlue)), lit(Color(1), 0.5f, 30));
}

Part gauge() {
  return part(painted_mesh(art::cylinder(0.17f, 0.06f, 32), art::ink::paper), lit(Color(1), 0.4f, 30));
}

// Uses the gauge's own 0.17 radius as its centre line, so half of the tube lies over the edge of
// the face and hides it.
Part gauge_rim() {
  return part(painted_mesh(art::torus(0.17f, 0.025f, 32, 10), Color(1)), chrome());
}

Part gauge_needle() {
  return part(painted_mesh(art::box({0.02f, 0.02f, 0.13f}), art::tone(art::Candy::pink).rim), lit(Color(1)));
}

// --- The head ---

Part head(Vec3 size) {
  return part(painted_mesh(art::rounded_box(size, 0.07f, 3), rgb(0xC5CDDA)), lit(Color(1), 1.3f, 90));
}

Part head_clamp() {
  return part(painted_mesh(art::rounded_box({0.9f, 0.12f, 0.8f}, 0.04f), art::tone(art::Candy::orange).rim),
              lit(Color(1), 0.5f, 40));
}

Part piston_rod(float length) {
  return part(painted_mesh(art::cylinder(0.16f, length, 32), Color(1)), chrome());
}

Part glint(Vec2 size, float alpha, bool vertical) {
  // Opacity by row across the quad: both outer rows are 0, so the band melts into the metal
  // instead of ending in a line, and the uneven inner rows put its brightest part off centre.
  const std::vector<float> rows{0, alpha, alpha * 0.55f, 0};
  auto mesh = art::quad(size, Color(1), Color(1), rows);
  // A quarter turn in the picture plane, so size.x becomes the height: a 2 by 0.5 glint ends up
  // 0.5 wide and 2 high.
  if (vertical)
    for (Vec3& p : mesh->positions) p = Vec3(-p.y, p.x, p.z);
  auto mat = scene::unlit(true);
  mat->blend = engine::BlendMode::additive;
  return {mesh, mat};
}

// --- The objects of the cycle ---

Part beach_ball(float radius, float flat_height) {
  const float r = radius;
  MeshData m = art::sphere(r, 40, 22);
  const Color panels[] = {art::tone(art::Candy::pink).base,   art::ink::paper, art::tone(art::Candy::blue).base,
                          art::tone(art::Candy::yellow).base, art::ink::paper, art::tone(art::Candy::green).base};
  m.colors.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    const float a = std::atan2(p.z, p.x) + kPi;
    // The angle runs from 0 to a full turn and is cut into six panels; a vertex at +z has 4.5
    // sixths and takes panel 4. A vertex at exactly a full turn would give 6, which the remainder
    // brings back to panel 0. Vertices near either pole are paper, like the caps where the panels
    // of a real ball meet.
    m.colors[i] = std::abs(p.y) > r * 0.93f ? art::ink::paper : panels[int(a / (2 * kPi) * 6) % 6];
  }
  // The first number is the share of the height that is lost: radius 0.5 flattened to 0.2 gives
  // 0.8. The second, -r, is the sphere's lowest point.
  art::add_squash(m, 1 - flat_height / (2 * r), -r, "squash");
  return part(std::move(m), lit(Color(1), 0.45f, 40));
}

Part soda_can(float radius, float height, float flat_height) {
  const float r = radius, h = height;
  // The outline as radius and height pairs, from the centre of the bottom, up the wall, to the
  // centre of the lid; the lathe spins it round the y axis.
  std::vector<art::Vec2f> profile{{0, 0}, {r * 0.78f, 0}, {r * 0.9f, 0.012f}, {r, 0.06f}};
  // The straight wall is split into 14 steps, from 0.06 up to h - 0.1, because the crumple shape
  // and the label can only vary where there are vertices. The height must exceed 0.16, or the wall
  // would not rise.
  for (int i = 1; i <= 14; ++i) profile.push_back({r, 0.06f + (h - 0.16f) * float(i) / 14.0f});
  profile.insert(profile.end(), {{r * 0.86f, h - 0.02f}, {r * 0.88f, h}, {0, h}});
  MeshData m = art::lathe(profile, 36, true);
  const art::Tone blue = art::tone(art::Candy::blue);
  m.colors.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    const float a = std::atan2(p.z, p.x);
    Color c = blue.base;
    if (p.y < 0.08f || p.y > h - 0.1f)
      c = art::ink::silver;  // the rims
    else if (std::abs(p.y - h * 0.45f - 0.1f * std::sin(a * 2)) < 0.09f)
      c = art::ink::paper;  // the wave on the label
    m.colors[i] = c;
  }
  // Every height is scaled by this, so the top lands on flat_height: a can 1.2 high pressed to
  // 0.15 gets 0.125, and a point at 0.6 ends at 0.075.
  const float squash = flat_height / h;
  art::add_deformed_shape(m, "crumple", [=](const Vec3& p) {
    const float a = std::atan2(p.z, p.x);
    const float t01 = std::clamp(p.y / h, 0.0f, 1.0f);
    // The can widens by 1.45 on average, with seven creases round it of up to 0.13 either way. The
    // height term inside the first sine slants the creases; the last sine is zero at the bottom
    // and the top, so both ends stay round.
    const float fold = 1.45f + 0.13f * std::sin(a * 7 + t01 * 9) * std::sin(t01 * kPi);
    return Vec3(p.x * fold, p.y * squash, p.z * fold);
  });
  return part(std::move(m), lit(Color(1), 0.9f, 60));
}

Part wood_log(float radius, float length) {
  const float r = radius, len = length;
  // Laid down before it is coloured, since the loop below looks for the ends along z.
  MeshData log = lying_along_z(art::cylinder(r, len, 28));
  const art::Tone bark = art::tone_of(rgb(0xB9773F));
  log.colors.resize(log.positions.size());
  for (size_t i = 0; i < log.positions.size(); ++i) {
    const Vec3& p = log.positions[i];
    // At the edge of an end, cap and side vertices share a position and differ only in their
    // normals. Testing both keeps the side's edge in bark colour instead of letting the cut wood
    // bleed along the log.
    const bool end = std::abs(std::abs(p.z) - len * 0.5f) < 1e-4f && std::abs(log.normals[i].z) > 0.5f;
    const float rr = std::sqrt(p.x * p.x + p.y * p.y) / r;
    log.colors[i] =
        end ? (std::fmod(rr * 3.5f, 1.0f) < 0.5f ? rgb(0xF6D3A1) : rgb(0xE9B77C)) : (p.y > 0 ? bark.base : bark.rim);
  }
  return part(std::move(log), lit(Color(1), 0.2f, 16));
}

Part log_strap(float log_radius) {
  // The tube's centre line is 0.01 outside the bark and the tube is 0.028 thick, so the strap
  // sinks 0.018 into the log and stands 0.038 proud of it, leaving no gap.
  MeshData strap = art::torus(log_radius + 0.01f, 0.028f, 32, 10);
  for (Vec3& p : strap.positions) p = Vec3(p.x, p.z, -p.y);
  for (Vec3& n : strap.normals) n = Vec3(n.x, n.z, -n.y);
  return part(painted_mesh(std::move(strap), art::tone(art::Candy::pink).base), lit(Color(1), 0.5f, 30));
}

Part crate(float side) {
  auto mat = lit(Color(1), 0.25f, 20);
  mat->texture = crate_texture();
  return part(painted_mesh(art::rounded_box(Vec3(side), 0.04f, 2), Color(1)), mat);
}

Part crate_lid(Vec3 size) {
  return part(painted_mesh(art::rounded_box(size, 0.02f, 2), rgb(0xE29A45)), lit(Color(1), 0.3f, 20));
}

// --- Effects' pictures ---

engine::TexturePtr spark_texture() {
  engine::Image img(64, 64);
  const art::Shape star = art::star({32, 32}, 30, 9, 4, 90, 2);
  art::fill(img, star, art::tone(art::Candy::orange).base);
  // The same star shrunk by 4 pixels goes on top, so the orange below remains visible as the rim.
  art::fill(img, art::grow(star, -4), art::radial({32, 32}, 22, art::ink::paper, art::tone(art::Candy::yellow).base));
  return art::texture(std::move(img), "spark");
}

engine::TexturePtr puff_texture() {
  engine::Image img(64, 64);
  const art::Shape puff = art::circle({32, 32}, 29);
  // The gradient's centre is up and to the left of the puff's own centre, which makes it look lit
  // from that side.
  art::fill(img, puff, art::radial({26, 38}, 34, art::ink::white, rgb(0xE4EEFA)));
  art::inner_rim(img, puff, 6, rgb(0xAFC3DD));
  return art::texture(std::move(img), "puff");
}

engine::TexturePtr chip_texture() {
  return art::texture(art::rounded_rect_sprite(24, 16, 4, art::tone_of(art::ink::silver), {art::Finish::flat, false}),
                      "chip");
}

// --- The press button ---

ButtonLook press_button() {
  const art::Tone red = art::tone(art::Candy::pink);
  constexpr int w = 560, h = 250;
  // The shadow needs room on each side, so the reported size is the face plus twice the padding; a
  // padding of 20 would give 600 by 290. Both faces share one width and height, so swapping them
  // does not move the button.
  const int pad = art::shadow_padding(h);
  return {art::sprite(art::glossy_button(w, h, red, false), "press_button"),
          art::sprite(art::glossy_button(w, h, red, true), "press_button_down"),
          Vec2(float(w + 2 * pad), float(h + 2 * pad))};
}

// --- Sounds ---

engine::ClipPtr motor_hum() {
  return art::hum_loop(62, 0.5f, {.seed = 7, .volume = 0.5f, .name = "press_motor"});
}

engine::ClipPtr effect_clip(PressSound which) {
  // A new sound needs a case here as well as its place in the enum. The null clip after the switch
  // is reached only by a value outside the enum's names, for instance one cast from an integer.
  switch (which) {
    case PressSound::click:
      return art::click_sound({.name = "press_click"});
    case PressSound::finished:
      return art::crack_sound({.seed = 3, .pitch = 0.7f, .volume = 0.85f, .name = "press_finished"});
    case PressSound::squash:
      return art::squish_sound({.seed = 5, .pitch = 0.85f, .name = "press_squash"});
    case PressSound::spare:
      return art::thud_sound({.name = "press_spare"});
    case PressSound::release:
      return art::whoosh_sound({.seed = 2, .pitch = 1.25f, .volume = 0.55f, .name = "press_release"});
    case PressSound::top_hit:
      return art::thud_sound({.seed = 9, .pitch = 0.8f, .volume = 0.9f, .name = "press_top_hit"});
  }
  return nullptr;
}

// --- The menu picture ---

void paint_thumbnail(engine::Image& img) {
  // One unit of the 320 grid in pixels, taken from the shorter side: at 640 pixels s is 2 and grid
  // point (160, 58) lands on (320, 116). Every length below goes through P, S or s, so that the
  // proportions hold at any size. Parts are painted back to front.
  const float s = float(std::min(img.width, img.height)) / 320.0f;
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  auto S = [s](float v) { return v * s; };

  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::sky));
  // A warm floor band the press stands on.
  art::fill(img, art::rounded_rect(P(160, 20), P(190, 44), S(10)),
            art::vertical(0, engine::rgb(0xFFD9B0), S(64), engine::rgb(0xFFEBD2)));

  const art::Tone frame = art::tone(art::Candy::orange);
  const art::Tone base = art::tone_of(engine::rgb(0x5B5F97));

  // Base plinth.
  const art::Shape plinth = art::rounded_rect(P(160, 58), P(118, 26), S(12));
  art::soft_shadow(img, plinth, {P(0, -6), S(10), 0.3f, art::ink::shadow});
  art::fill(img, plinth, art::vertical(S(32), base.rim, S(84), base.highlight));
  art::inner_rim(img, plinth, S(4), art::with_alpha(base.rim, 0.8f));

  // Columns.
  for (float cx : {66.0f, 254.0f}) {
    const art::Shape col = art::rounded_rect(P(cx, 170), P(11, 100), S(5));
    art::soft_shadow(img, col, {P(3, -3), S(6), 0.25f, art::ink::shadow});
    // The shading's edges repeat the column's own, 11 to each side of cx; move one without the
    // other and the highlight slides off the metal.
    art::fill(img, col, chrome_across(S(cx - 11), S(cx + 11)));
  }

  // Cylinder on top of the crossbeam, and the piston rod below it.
  const art::Shape cyl = art::rounded_rect(P(160, 288), P(36, 26), S(8));
  art::soft_shadow(img, cyl, {P(2, -3), S(6), 0.25f, art::ink::shadow});
  art::fill(img, cyl, chrome_across(S(124), S(196)));
  art::fill(img, art::rounded_rect(P(160, 312), P(41, 6), S(3)), art::vertical(S(306), frame.rim, S(318), frame.base));
  const art::Shape rod = art::rounded_rect(P(160, 196), P(10, 50), S(3));
  // The rod spans y 146 to 246. Its top end is covered by the crossbeam and its lower end by the
  // head, both painted later, as the beam also covers the cylinder's foot; painting them earlier
  // would bare the cut ends.
  art::fill(img, rod, chrome_across(S(150), S(170)));

  // Crossbeam.
  const art::Shape beam = art::rounded_rect(P(160, 254), P(116, 18), S(9));
  art::soft_shadow(img, beam, {P(0, -5), S(8), 0.3f, art::ink::shadow});
  art::fill(img, beam, art::vertical(S(236), frame.rim, S(272), art::mix(frame.base, frame.highlight, 0.35f)));
  art::inner_rim(img, beam, S(3), art::with_alpha(frame.rim, 0.7f));
  art::gloss(img, beam, {0.45f, 0.1f, false});

  // Bed with its hazard stripe.
  const art::Shape bed = art::rounded_rect(P(160, 90), P(92, 8), S(3));
  art::fill(img, bed, steel_down(S(82), S(98)));
  const art::Shape stripe = art::rounded_rect(P(160, 80), P(92, 4), S(2));
  art::fill(img, stripe, [s](Vec2 p) {
    // Diagonal bands 10 grid units wide: x + y of 165 gives 16, even and yellow, while 175 gives
    // 17 and the dark colour. Dividing by s keeps the number of bands the same at any size.
    const bool band = int(std::floor((p.x + p.y) / (10 * s))) % 2 == 0;
    return band ? engine::rgb(0xFFE14D) : engine::rgb(0x3B2A4D);
  });

  // The flattened beach ball, bulging out under the head.
  const art::Shape squashed = art::ellipse(P(160, 112), P(74, 16));
  art::soft_shadow(img, squashed, {P(0, -3), S(5), 0.3f, art::ink::shadow});
  const Color panels[] = {art::tone(art::Candy::pink).base,   art::ink::paper, art::tone(art::Candy::blue).base,
                          art::tone(art::Candy::yellow).base, art::ink::paper, art::tone(art::Candy::green).base};
  art::fill(img, squashed, [&](Vec2 p) {
    // 86 is the ellipse's left edge and 148 its width. The middle, x 160, gives u 0.5 and panel 3;
    // the right edge would give 6, so the index is clamped to the last panel.
    const float u = (p.x / s - 86) / 148;  // 0..1 across the ball
    const int i = std::clamp(int(u * 6), 0, 5);
    // Full light at (136, 124), up and left of the ball's middle, falling by 0.35 for each unit of
    // the stretched distance: 120 to the right of that point it is 0.65.
    const float light = 1 - glm::length((p / s - Vec2(136, 124)) / Vec2(120, 40)) * 0.35f;
    return art::mix(art::darken(panels[i], 0.25f), panels[i], std::clamp(light, 0.0f, 1.0f));
  });
  art::inner_rim(img, squashed, S(4), art::with_alpha(art::tone(art::Candy::pink).rim, 0.55f));
  art::fill(img, art::ellipse(P(128, 120), P(20, 4)), art::with_alpha(art::ink::white, 0.6f));

  // The piston head, polished, pressing down.
  const art::Shape head = art::rounded_rect(P(160, 143), P(86, 15), S(6));
  art::soft_shadow(img, head, {P(0, -5), S(7), 0.3f, art::ink::shadow});
  art::fill(img, head, steel_down(S(128), S(158)));
  art::outline(img, head, S(2), art::with_alpha(engine::rgb(0x5E6679), 0.8f), -S(1));

  // Air puffs and sparks at the sides.
  for (auto [x, y, r] :
       {std::tuple{78.0f, 118.0f, 10.0f}, {62.0f, 128.0f, 7.0f}, {242.0f, 118.0f, 10.0f}, {258.0f, 128.0f, 7.0f}})
    art::fill(img, art::circle(P(x, y), S(r)), art::with_alpha(art::ink::white, 0.75f));
  const Color spark = engine::rgb(0xFFE14D);
  // The first entry names std::tuple so that the list's type can be deduced; the others follow it.
  // Each side gets one large and one small star.
  for (auto [x, y, r] :
       {std::tuple{70.0f, 146.0f, 9.0f}, {250.0f, 148.0f, 9.0f}, {84.0f, 160.0f, 5.0f}, {238.0f, 162.0f, 5.0f}})
    art::fill(img, art::star(P(x, y), S(r), S(r * 0.3f), 4, 90, 0.5f), spark);
}

}  // namespace toys::press_art
