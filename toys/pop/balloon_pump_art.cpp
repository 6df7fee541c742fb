/*
 * Builds the pump toy's meshes from simple solids, and paints its confetti fleck and menu picture.
 * The pump and hose are assembled by append(), which merges coloured parts into one vertex list,
 * while the balloon is a single lathed surface. Movement is stored as blend shape deltas, one per
 * vertex, so a shape has to match the finished mesh in vertex count and order. The mesh functions
 * make a new mesh on each call; the colour lists are built once and shared.
 */
#include "toys/pop/balloon_pump_art.h"

#include <algorithm>
#include <cmath>

#include "art/canvas.h"
#include "art/meshes.h"
#include "art/palette.h"

namespace toys::balloon_pump {

namespace {

using Vec2f = glm::vec2;
constexpr float kPi = 3.14159265f;

// `part`, moved by `offset`, added to `into`.
void append(engine::MeshData& into, engine::MeshData part, Vec3 offset) {
  // Taken before any vertex is added: the part's triangle indices count from 0 and must be shifted
  // past the vertices already in the mesh.
  const auto base = uint32_t(into.positions.size());
  // Uncoloured parts are filled with white, so the colour list stays as long as the position list
  // and later parts keep their own colours.
  if (part.colors.empty()) part.colors.assign(part.positions.size(), Color(1));
  for (Vec3& p : part.positions) into.positions.push_back(p + offset);
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  into.colors.insert(into.colors.end(), part.colors.begin(), part.colors.end());
  if (part.uvs.size() == part.positions.size()) into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
  for (uint32_t t : part.triangles) into.triangles.push_back(base + t);
}

engine::MeshData painted(engine::MeshData m, Color c) {
  art::paint(m, c);
  return m;
}

// A capsule lying along x.
engine::MeshData bar(float radius, float length, Color c) {
  engine::MeshData m = art::capsule(radius, length);
  // A quarter turn about z, which sends +y to +x. The minus sign matters: merely swapping x and y
  // would mirror the shape and reverse its triangles' winding. The normals take the same turn.
  for (Vec3& p : m.positions) p = Vec3(p.y, -p.x, p.z);
  for (Vec3& n : m.normals) n = Vec3(n.y, -n.x, n.z);
  return painted(std::move(m), c);
}

const Color kPumpRed(0.93f, 0.24f, 0.30f, 1);
const Color kSteel(0.78f, 0.80f, 0.86f, 1);
const Color kNavy(0.20f, 0.24f, 0.42f, 1);
const Color kGrip(1.0f, 0.80f, 0.22f, 1);

// A balloon's outline from the nozzle up: (radius, height); the same number
// of points at any size, so two of them make a blend shape.
std::vector<Vec2f> balloon_profile(float height, float radius) {
  std::vector<Vec2f> p = {{0.1f, 0}, {0.12f, 0.05f}, {0.07f, 0.11f}, {0.065f, 0.2f}};
  constexpr int kSteps = 26;
  constexpr float kBodyFrom = 0.2f;
  // An egg standing on a pinched neck: widest three fifths up, round on top.
  const float middle = height * 0.6f;
  for (int i = 1; i <= kSteps; ++i) {
    const float a = kPi * float(i) / kSteps;
    const bool lower = a < kPi * 0.5f;
    // The two halves meet at the widest point. For height 3.1 the middle is 1.86, so the egg is
    // widest at 0.2 + 1.86 = 2.06 and its top is at 3.3.
    const float y = lower ? middle * (1 - std::cos(a)) : middle - (height - middle) * std::cos(a);
    // The power of 1.5 slims the lower half towards the neck, while the upper half stays a plain
    // ellipse.
    float r = radius * (lower ? std::pow(std::sin(a), 1.5f) : std::sin(a));
    // Keeps the outline from getting thinner than the neck's 0.065 near the ends; only the last
    // point goes to 0, which closes the top.
    if (i < kSteps) r = std::max(r, 0.065f);
    p.emplace_back(i == kSteps ? 0.0f : r, kBodyFrom + y);
  }
  return p;
}

}  // namespace

std::shared_ptr<engine::MeshData> pump_body_mesh() {
  auto m = std::make_shared<engine::MeshData>();
  append(*m, painted(art::rounded_box({1.5f, 0.16f, 0.8f}, 0.07f), kNavy), {0, 0.08f, 0});
  append(*m, painted(art::rounded_box({0.34f, 0.1f, 1.3f}, 0.04f), kNavy), {0, 0.05f, 0});
  // The barrel stands on the foot plate's top at 0.16 and reaches up to 2.66.
  append(*m, painted(art::cylinder(kBarrelRadius, kBarrelHeight, 40), kPumpRed), {0, 0.16f + kBarrelHeight * 0.5f, 0});
  append(*m, painted(art::cylinder(kBarrelRadius + 0.05f, 0.16f, 40), kNavy), {0, 0.2f, 0});
  append(*m, painted(art::cylinder(kBarrelRadius + 0.05f, 0.16f, 40), kNavy), {0, 0.16f + kBarrelHeight, 0});
  // The outlet the hose leaves by.
  append(*m, bar(0.09f, 0.45f, kNavy), {0.45f, 0.34f, 0});
  return m;
}

std::shared_ptr<engine::MeshData> pump_handle_mesh() {
  auto m = std::make_shared<engine::MeshData>();
  // Works out to 2.0, which leaves the rod 0.66 inside the barrel at rest. Pushed down, the rod's
  // lower end is at 1.3 and the grip at 2.9, still above the barrel's top collar.
  const float rod_bottom = kGripHeight - kStroke - 0.9f;
  append(*m, painted(art::cylinder(0.07f, kGripHeight - rod_bottom, 24), kSteel),
         {0, (kGripHeight + rod_bottom) * 0.5f, 0});
  append(*m, bar(0.11f, 2 * kGripHalfWidth, kNavy), {0, kGripHeight, 0});
  for (float side : {-1.0f, 1.0f}) append(*m, bar(0.17f, 0.62f, kGrip), {side * (kGripHalfWidth - 0.25f), kGripHeight, 0});
  append(*m, painted(art::sphere(0.13f, 20, 10), kSteel), {0, kGripHeight, 0});
  // Made after the last append(), so that it holds one delta for each vertex. All the deltas are
  // equal, so the handle moves without bending and its normals need no change.
  engine::BlendShape pushed{"pushed", std::vector<Vec3>(m->positions.size(), Vec3(0, -kStroke, 0)), {}};
  m->blend_shapes.push_back(std::move(pushed));
  return m;
}

std::shared_ptr<engine::MeshData> hose_mesh(Vec3 from, Vec3 to) {
  auto m = std::make_shared<engine::MeshData>();
  // A sagging curve: a chain of short beads reads as a soft rubber hose.
  constexpr int kBeads = 40;
  const Color hose(0.28f, 0.30f, 0.36f, 1);
  for (int i = 0; i <= kBeads; ++i) {
    const float t = float(i) / kBeads;
    Vec3 p = from + (to - from) * t;
    // The sine is 0 at both ends, so the hose still meets `from` and `to`. Halfway along it hangs
    // 0.25 lower and bows 0.35 towards -z, the side the scene's camera looks from.
    p.y -= std::sin(kPi * t) * 0.25f;
    p.z -= std::sin(kPi * t) * 0.35f;
    append(*m, painted(art::sphere(0.075f, 12, 6), hose), p);
  }
  return m;
}

std::shared_ptr<engine::MeshData> balloon_mesh() {
  constexpr int kSegments = 40;
  engine::MeshData limp = art::lathe(balloon_profile(0.55f, 0.2f), kSegments);
  const engine::MeshData full = art::lathe(balloon_profile(kBalloonHeight, kBalloonRadius), kSegments);
  engine::BlendShape inflated{"inflated", {}, {}};
  for (size_t i = 0; i < limp.positions.size(); ++i) {
    // Pairs vertices by index, which works because both lathes use the same segment count and
    // 30-point profiles. The widest ring, for example, goes from radius 0.2 at height 0.53 to
    // radius 1.35 at height 2.06, a delta of 1.15 outwards and 1.53 up.
    inflated.delta_positions.push_back(full.positions[i] - limp.positions[i]);
    inflated.delta_normals.push_back(full.normals[i] - limp.normals[i]);
  }
  limp.blend_shapes.push_back(std::move(inflated));
  return std::make_shared<engine::MeshData>(std::move(limp));
}

// The scene makes one balloon and one burst for each entry, so the length of this list is also the
// size of the set shown by the counter.
const std::vector<Color>& balloon_colours() {
  static const std::vector<Color> colours = {
      Color(0.95f, 0.18f, 0.28f, 1), Color(0.18f, 0.55f, 0.98f, 1), Color(1.0f, 0.78f, 0.12f, 1),
      Color(0.25f, 0.80f, 0.42f, 1), Color(0.95f, 0.40f, 0.75f, 1), Color(0.58f, 0.36f, 0.95f, 1)};
  return colours;
}

const std::vector<Color>& confetti_colours() {
  static const std::vector<Color> colours = {art::tone(art::Candy::pink).base, art::tone(art::Candy::yellow).base,
                                             art::tone(art::Candy::blue).base, art::tone(art::Candy::green).base,
                                             art::tone(art::Candy::violet).base};
  return colours;
}

engine::Image paint_confetti() {
  engine::Image img(16, 16);
  // White, so that the particles' start colour alone gives each fleck its shade.
  art::fill(img, art::rounded_rect(Vec2f(8, 8), Vec2f(6, 4), 1.5f), art::ink::white);
  return img;
}

void paint_thumbnail(engine::Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::peach));
  // The picture is laid out on a 100 x 100 grid scaled to the shorter side: in a 200 pixel square,
  // at(50, 8) is pixel (100, 16). Later shapes cover earlier ones, so the order of the calls is
  // the depth order.
  const float s = float(std::min(img.width, img.height)) / 100;
  auto at = [s](float x, float y) { return Vec2f(x * s, y * s); };
  // The floor.
  art::fill(img, art::rounded_rect(at(50, 8), at(60, 10), 0), art::with_alpha(art::ink::white, 0.35f));
  // The pump: foot, barrel, rod and handle.
  const Color red = kPumpRed, navy = kNavy;
  art::soft_shadow(img, art::rounded_rect(at(27, 12), at(14, 3), 2 * s), {at(1, -1), 4 * s, 0.25f, art::ink::shadow});
  art::fill(img, art::rounded_rect(at(27, 12), at(14, 3), 2 * s), navy);
  art::fill(img, art::rounded_rect(at(27, 68), at(1.4f, 10), 1 * s), kSteel);
  const art::Shape barrel = art::rounded_rect(at(27, 40), at(7, 26), 3 * s);
  art::fill(img, barrel, red);
  art::inner_rim(img, barrel, 2.5f * s, art::with_alpha(art::ink::shadow, 0.25f));
  art::gloss(img, barrel, {0.45f, 0.1f, false});
  art::fill(img, art::capsule(at(14, 78), at(40, 78), 3 * s), navy);
  art::fill(img, art::capsule(at(13, 78), at(20, 78), 4.2f * s), kGrip);
  art::fill(img, art::capsule(at(34, 78), at(41, 78), 4.2f * s), kGrip);
  // The hose and the balloon.
  art::fill(img, art::capsule(at(34, 15), at(62, 15), 1.6f * s), art::mix(navy, art::ink::white, 0.15f));
  const Color balloon = balloon_colours().front();
  // The oval and the neck are joined into one shape first, so the shadow, rim and gloss follow a
  // single outline with no seam between them.
  const art::Shape body = art::smooth_unite(art::ellipse(at(67, 54), at(24, 30)),
                                            art::polygon({at(63, 26), at(71, 26), at(67, 18)}), 5 * s);
  art::soft_shadow(img, body, {at(1.5f, -2), 5 * s, 0.25f, art::ink::shadow});
  art::fill(img, body, balloon);
  art::inner_rim(img, body, 5 * s, art::with_alpha(art::darken(balloon, 0.4f), 0.35f));
  art::gloss(img, body, {0.75f, 0.1f, true});
  art::fill(img, art::rounded_rect(at(67, 17), at(3, 2), 1 * s), art::darken(balloon, 0.2f));
  // A few flecks of confetti in the air.
  const Vec2f flecks[] = {{88, 88}, {12, 92}, {46, 92}, {93, 60}, {42, 60}};
  for (size_t i = 0; i < std::size(flecks); ++i)
    art::fill(img, art::rounded_rect(at(flecks[i].x, flecks[i].y), at(2.4f, 1.4f), 0.5f * s),
              confetti_colours()[i % confetti_colours().size()]);
}

}  // namespace toys::balloon_pump
