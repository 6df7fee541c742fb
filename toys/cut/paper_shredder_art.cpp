/*
 * Builds the shredder toy's meshes, materials, paper bits, sounds and menu picture from code. The
 * page and its strips both go through add_sheet and take their picture from page_material, so the
 * print on the strips matches the page as long as both meshes lay their uvs out the same way.
 * Layouts and the rustle's noise come from a locally seeded Dice: the order and number of draws
 * are part of the result, and one extra draw changes everything drawn after it. The texture
 * painters and the rustle samples go through the art cache under string keys.
 */
#include "toys/cut/paper_shredder_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "art/art_cache.h"
#include "art/canvas.h"
#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "toys/common/scene_objects.h"

namespace toys::shredder_art {

namespace {

using engine::Color;
using engine::MeshData;
using engine::rgb;
using engine::Vec2;
using engine::Vec3;
constexpr float pi = std::numbers::pi_v<float>;

// A small seeded generator, so a layout is the same every run.
struct Dice {
  uint32_t s;
  float next() {
    // Unsigned overflow wraps modulo 2^32, which the generator relies on. next() drops the low 8
    // bits and divides the remaining 24 by 2^24, so the value fits a float exactly and lies in
    // 0..1 without reaching 1.
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};

// Makes the winding agree with `outward`: if the normal of a, b, c points the other way, b and c
// are swapped. Callers can therefore list corners in either order, and add_sheet uses the same
// index pattern for both of its sides.
void add_tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(face, outward) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// A grid sheet: `at(u, v)` gives the point for u, v in 0..1; front faces `front`.
// The back takes uv `back_uv` (plain paper) unless `two_faced` is off.
void add_sheet(MeshData& m, int nu, int nv, const std::function<Vec3(float, float)>& at,
               const std::function<Vec2(float, float)>& uv, Vec3 front, float thickness, Vec2 back_uv) {
  // Each side gets its own vertices, because the two need opposite normals and different uvs. The
  // normals are the flat `front` direction whatever shape `at` gives, so a sag or curl moves the
  // outline but not the shading.
  for (int side = 0; side < 2; ++side) {
    const Vec3 n = side == 0 ? front : -front;
    // Taken before this side's vertices are added, so several sheets can share one mesh, as the
    // strips do.
    const uint32_t base = uint32_t(m.positions.size());
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        const float u = float(i) / float(nu), v = float(j) / float(nv);
        m.positions.push_back(at(u, v) + front * (side == 0 ? thickness * 0.5f : -thickness * 0.5f));
        m.normals.push_back(n);
        m.uvs.push_back(side == 0 ? uv(u, v) : back_uv);
        m.colors.push_back(Color(1));
      }
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        // A row holds nu + 1 points. With nu = 6, cell i = 2, j = 1 has a = base + 9, b = base +
        // 10, and in the next row c = base + 16, d = base + 17.
        const uint32_t a = base + uint32_t(j * (nu + 1) + i), b = a + 1, c = a + uint32_t(nu + 1), d = c + 1;
        add_tri(m, a, b, d, n);
        add_tri(m, a, d, c, n);
      }
  }
}

// A stroke of "text": a row of word blocks across [x0, x1] at height y.
void text_line(engine::Image& img, float x0, float x1, float y, float h, Color ink, Dice& d) {
  float x = x0;
  // Stopping 6 short of the end means a last word cut down to the space left is still more than 6
  // wide, and no word passes x1.
  while (x < x1 - 6) {
    const float w = std::min(d.range(10, 34), x1 - x);
    art::fill(img, art::rounded_rect({x + w * 0.5f, y}, {w * 0.5f, h * 0.5f}, h * 0.4f), ink);
    x += w + d.range(4, 7);
  }
}

const Color kPaper = rgb(0xFDFBF6);
const Color kInk = rgb(0x8E93A6);

}  // namespace

// --- Pages ---

engine::Image page_print(int look, int width, int height) {
  engine::Image img(width, height, kPaper);
  Dice d{uint32_t(look * 7919 + 17)};
  const float w = float(width), h = float(height);
  const Color accents[] = {rgb(0x38B6FF), rgb(0xFF5A7A), rgb(0x4CD97B), rgb(0x8A6CFF), rgb(0xFFB340)};
  // `look` must not be negative here, since the remainder would be negative too and index before
  // the array; page_material wraps it first.
  const Color accent = accents[look % kPageLooks];
  const float m = w * 0.09f;  // margin
  // y is the height still free and moves down from the top margin, as image y points up. At the
  // default 180 by 250, m is 16.2, so y starts at 233.8 and the first block begins at 191.8.
  float y = h - m;
  // A heading: an accent bar or a logo and a bold title.
  art::fill(img, art::circle({m + 8, y - 8}, 8), accent);
  art::fill(img, art::rounded_rect({m + 22 + w * 0.22f, y - 8}, {w * 0.22f, 5}, 4), rgb(0x4A4F63));
  y -= 28;
  art::fill(img, art::rounded_rect({w * 0.5f, y}, {w * 0.5f - m, 1.2f}, 1), art::with_alpha(accent, 0.7f));
  y -= 14;
  const int kind = look % kPageLooks;
  // At most four blocks, and none begins within 10 pixels of the bottom margin, which keeps the
  // page number at the foot clear.
  for (int block = 0; block < 4 && y > m + 10; ++block) {
    const bool figure = (kind == 1 && block == 1) || (kind == 2 && block == 0) || (kind == 4 && block == 2);
    const bool table = kind == 3 && block == 1;
    if (figure) {
      // A bar chart in a light frame.
      const float fh = h * 0.2f;
      art::fill(img, art::rounded_rect({w * 0.5f, y - fh * 0.5f}, {w * 0.5f - m, fh * 0.5f}, 4),
                art::mix(kPaper, accent, 0.12f));
      const int bars = 6;
      for (int b = 0; b < bars; ++b) {
        // Each bar stands in the middle of its sixth of the frame's inner width. At 180 wide that
        // width is 127.6, so the first bar is centred at about 36.8 and the others follow 21.3
        // apart.
        const float bx = m + 10 + (w - 2 * m - 20) * (float(b) + 0.5f) / float(bars);
        // The bars stand 6 pixels above the frame's foot. At the default height fh is 50, so the
        // tallest possible bar ends at 46 and stays inside.
        const float bh = fh * d.range(0.25f, 0.8f);
        art::fill(img, art::rounded_rect({bx, y - fh + 6 + bh * 0.5f}, {5, bh * 0.5f}, 2),
                  art::mix(accent, rgb(0x4A4F63), float(b % 2) * 0.25f));
      }
      y -= fh + 12;
    } else if (table) {
      for (int r = 0; r < 5; ++r) {
        const Color row = r == 0 ? art::with_alpha(accent, 0.55f) : art::mix(kPaper, kInk, r % 2 ? 0.12f : 0.05f);
        art::fill(img, art::rounded_rect({w * 0.5f, y - 6}, {w * 0.5f - m, 6}, 0), row);
        y -= 13;
      }
      y -= 8;
    } else {
      // The cast cuts 0..3 down to 0, 1 or 2, giving three to five lines. The last one stops at 35
      // to 70 percent of the width, like the end of a paragraph.
      const int lines = 3 + int(d.range(0, 3));
      for (int l = 0; l < lines && y > m; ++l) {
        const float end = l == lines - 1 ? w * d.range(0.35f, 0.7f) : w - m;
        text_line(img, m, end, y, 3.2f, kInk, d);
        y -= 9;
      }
      y -= 8;
    }
  }
  // A page number at the foot.
  art::fill(img, art::rounded_rect({w * 0.5f, m * 0.6f}, {6, 2}, 1.5f), art::with_alpha(kInk, 0.7f));
  return img;
}

std::shared_ptr<MeshData> page_mesh() {
  auto mesh = std::make_shared<MeshData>();
  const float hh = kPageHeight * 0.5f, hw = kPageWidth * 0.5f;
  add_sheet(
      *mesh, 6, 4,
      [&](float u, float v) {
        // u up the page (x), v across (y); a faint sag across keeps it from looking like a card.
        const float sag = 0.012f * std::sin(v * pi);
        return Vec3(-hh + kPageHeight * u, -hw + kPageWidth * v, -sag);
      },
      // The picture's rows run down the page from its head at +x.
      [](float u, float v) { return Vec2(v, u); }, {0, 0, 1}, 0.006f, {0.02f, 0.02f});
  return mesh;
}

std::shared_ptr<MeshData> strips_mesh(int seed) {
  auto mesh = std::make_shared<MeshData>();
  Dice d{uint32_t(seed * 31 + 5)};
  const float strip = kPageWidth / float(kStrips);
  for (int s = 0; s < kStrips; ++s) {
    const float x0 = -kPageWidth * 0.5f + strip * float(s);
    // Left free on both sides of a strip. The pitch is 0.72 / 14, about 0.051, so a strip is about
    // 0.039 wide with 0.012 between neighbours at the blades.
    const float gap = strip * 0.12f;
    // Neighbours curl in opposite directions, so they separate in depth. The curl is also
    // multiplied by v below, which keeps the top edge straight at the blades and lets the foot
    // swing most.
    const float curl = d.range(0.02f, 0.07f) * (s % 2 ? 1.0f : -1.0f), phase = d.range(0, pi);
    const float lean = d.range(-0.05f, 0.05f), drop = d.range(0, 0.06f);
    add_sheet(
        *mesh, 1, 8,
        [=](float u, float v) {
          const float y = -drop - kPageHeight * v;
          const float x = x0 + gap + (strip - 2 * gap) * u + lean * v;
          return Vec3(x, y, curl * std::sin(v * pi * 1.6f + phase) * v);
        },
        // Seen from -z with x to the right: the print reads as on the page, its foot at the bottom.
        [=](float u, float v) { return Vec2((x0 + gap + (strip - 2 * gap) * u) / kPageWidth + 0.5f, 1 - v); },
        {0, 0, -1}, 0.004f, {0.02f, 0.02f});
  }
  return mesh;
}

engine::MaterialPtr page_material(int look) {
  // The second remainder brings negative looks into range: -1 becomes 4, and 7 becomes 2. The key
  // is built from the wrapped number, so looks five apart name the same picture.
  const int k = ((look % kPageLooks) + kPageLooks) % kPageLooks;
  const std::string key = "shredder_page_" + std::to_string(k);
  auto m = scene::lit(Color(1), 0.08f, 8);
  m->texture = art::texture(art::painted_once(key, [k] { return art::Painted{page_print(k)}; }).image, key);
  return m;
}

// --- The machine ---

engine::MaterialPtr head_material() {
  return scene::lit(rgb(0x434A5C), 0.75f, 60);
}
engine::MaterialPtr bin_material() {
  return scene::lit(rgb(0x6D7487), 0.35f, 24);
}

engine::MaterialPtr window_material() {
  auto m = scene::lit(Color(0.62f, 0.70f, 0.82f, 0.22f), 0.9f, 90);
  // Goes with the colour's alpha of 0.22, so the strips and the heap can be seen through the
  // glass.
  m->transparent = true;
  return m;
}

engine::MaterialPtr slot_material() {
  auto m = scene::lit(rgb(0x1F2330), 0.1f, 8);
  return m;
}

engine::MaterialPtr chrome_material() {
  return scene::lit(rgb(0xD5DCE8), 1.0f, 110);
}

engine::MaterialPtr led_material() {
  // Starting values: ShredderLooks overwrites both colour and emission on its updates, so this
  // material must belong to the status light alone.
  auto m = scene::lit(kLedIdle, 0.6f, 80);
  m->emission = Color(0.05f, 0.1f, 0.06f, 1);
  return m;
}

std::shared_ptr<MeshData> shred_heap_mesh(float width, float depth) {
  MeshData heap;
  Dice d{77};
  const Color tints[] = {rgb(0xFDFBF6), rgb(0xF1F2F6), rgb(0xE3F1FF), rgb(0xFFE7EC), rgb(0xE6F8EC)};
  for (int i = 0; i < 220; ++i) {
    const float x = d.range(-0.42f, 0.42f), z = d.range(-0.42f, 0.42f);
    // A mound: higher towards the middle.
    const float top = 1 - 0.8f * (x * x + z * z) * 2;
    MeshData bit = art::box({d.range(0.12f, 0.22f), 0.004f, 0.04f});
    const engine::Quat turn = engine::quat_from_euler({d.range(-30, 30), d.range(0, 180), d.range(-30, 30)});
    const Vec3 at(x * width, d.range(0.1f, 1.0f) * top, z * depth);
    const Color c = tints[i % 5];
    // The bit's triangles count from its own first vertex, so they are shifted by the number of
    // vertices already in the heap.
    const uint32_t base = uint32_t(heap.positions.size());
    for (size_t v = 0; v < bit.positions.size(); ++v) {
      heap.positions.push_back(turn * bit.positions[v] + at);
      heap.normals.push_back(turn * bit.normals[v]);
      heap.colors.push_back(c);
      heap.uvs.push_back({0.02f, 0.02f});
    }
    for (uint32_t t : bit.triangles) heap.triangles.push_back(base + t);
  }
  return art::shared(std::move(heap));
}

// --- The room ---

engine::MaterialPtr desk_material() {
  auto m = scene::lit(Color(1), 0.3f, 22);
  const char* key = "shredder_desk";
  auto tex = art::texture(
      art::painted_once(key,
                        [] {
                          engine::Image img(128, 128);
                          const art::Tone wood = art::tone_of(rgb(0xD9A46E));
                          for (int y = 0; y < 128; ++y)
                            for (int x = 0; x < 128; ++x) {
                              const float u = float(x) / 128, v = float(y) / 128;
                              // Whole cycles across the tile, so it repeats without a seam.
                              const float g = 0.5f + 0.5f * std::sin((u * 14 + 0.5f * std::sin(v * 2 * pi)) * 2 * pi);
                              const float fine = 0.5f + 0.5f * std::sin(u * 62 * 2 * pi);
                              // The two weights add up to 0.5, so the darkest grain is halfway
                              // from the highlight to the base tone.
                              img.set(x, y, art::mix(wood.highlight, wood.base, g * 0.35f + fine * 0.15f));
                            }
                          return art::Painted{img};
                        })
          .image,
      key);
  // The scale of 2 below runs past the picture's edge, which needs the repeating wrap.
  tex->wrap = engine::WrapMode::repeat;
  m->texture = tex;
  m->texture_scale = {2, 2};
  return m;
}

engine::MaterialPtr wall_material() {
  auto m = scene::unlit(false);
  // The wall is a single quad, so this lets it show whichever way it faces.
  m->double_sided = true;
  return m;
}

engine::ParticleSystem* build_paper_bits(engine::Engine& e) {
  engine::Object* o = e.create("Paper Bits");
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = true;
  ps->duration = 0.5f;
  ps->play_on_awake = true;
  ps->rate_over_time = 40;
  // Ample room: 40 bits a second living at most 0.6 s leaves about 24 in the air at once.
  ps->max_particles = 120;
  // The scene sweeps this object from side to side along the blades; in world space the bits
  // already falling keep their own paths instead of being dragged with it.
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.3f, 0.6f};
  ps->start_speed = {0.3f, 0.6f};
  ps->start_size = {0.03f, 0.06f};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-400, 400};
  ps->gravity_modifier = 0.15f;
  ps->start_color = engine::MinMaxColor(rgb(0xFFFFFF), rgb(0xE8F0FF));
  // Out of the blades' whole width, downwards into the bin.
  ps->shape.type = engine::ParticleShape::box;
  ps->shape.box_size = {kPageWidth, 0.05f, 0.02f};
  ps->shape.rotation = {90, 0, 0};
  ps->shape.random_direction = 0.35f;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = art::texture(
      art::rounded_rect_sprite(24, 10, 2, art::tone_of(rgb(0xFDFBF6)), {art::Finish::flat, false}), "shredder_bit");
  // Handed back switched off; the scene gives it to the controller as shredded_ps.
  o->set_active(false);
  return ps;
}

// --- Sounds ---

engine::ClipPtr motor_loop() {
  return art::hum_loop(92, 1, {.seed = 3, .variation = 0, .volume = 0.7f, .name = "shredder_motor"});
}

engine::ClipPtr rustle_loop() {
  // Paper sliding: band-passed noise with little crackles, its ends crossfaded so it loops without a seam.
  std::vector<float> s = art::cached_samples("sound/shredder_rustle/1", [] {
    // One second of sound plus an extra eighth, which is the material for the crossfade below.
    const int n = art::sound_rate, fade = art::sound_rate / 8;
    std::vector<float> raw(static_cast<size_t>(n + fade), 0.0f);
    Dice d{9};
    float lp = 0, bp = 0, env = 0.3f;
    for (float& v : raw) {
      const float white = d.range(-1, 1);
      lp += 0.35f * (white - lp);  // a soft low-pass
      bp = white - lp;             // what is left: the paper's hiss
      // A crackle: on average one sample in 400 lifts the loudness to 0.6 or more, and the next
      // line lets it sink back towards 0.28 by 0.4 percent of the difference per sample.
      if (d.next() < 0.0025f) env = d.range(0.6f, 1.0f);
      env += (0.28f - env) * 0.004f;
      v = (bp * 0.7f + lp * 0.3f) * env;
    }
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    float peak = 0;
    for (int i = 0; i < n; ++i) {
      float v = raw[size_t(i)];
      if (i < fade) {
        const float k = float(i) / float(fade);
        // The start fades in over the tail recorded past the end. At i = 0 the output is raw[n],
        // the sample that follows the loop's last one, raw[n - 1], so the jump back is continuous;
        // by i = fade it is plain raw again.
        v = v * k + raw[size_t(n + i)] * (1 - k);
      }
      out[size_t(i)] = v;
      peak = std::max(peak, std::abs(v));
    }
    // Scales the loudest sample to 0.6; the lower limit avoids a division by zero if the buffer
    // were silent.
    for (float& v : out) v *= 0.6f / std::max(peak, 1e-3f);
    return out;
  });
  return engine::AudioClip::from_samples("shredder_rustle", art::sound_rate, 1, std::move(s));
}

engine::ClipPtr page_back_sound() {
  return art::whoosh_sound({.seed = 21, .pitch = 1.4f, .volume = 0.45f, .name = "shredder_page_back"});
}

engine::ClipPtr page_pickup_sound() {
  return art::squish_sound({.seed = 8, .pitch = 2.4f, .volume = 0.3f, .name = "shredder_page_pickup"});
}

// --- The menu picture ---

void paint_thumbnail(engine::Image& img) {
  // Every coordinate below is on a 320 by 320 grid with y pointing up, scaled to the real size: at
  // 640 pixels wide s is 2. Shapes are painted from back to front, so their order decides what
  // covers what.
  const float s = float(img.width) / 320.0f;
  art::fill_vertical_gradient(img, {rgb(0xFFE2C2), rgb(0xFFF4E6)});
  // The desk.
  art::fill(img, art::rounded_rect({160 * s, 35 * s}, {160 * s, 35 * s}, 0),
            art::vertical(0, rgb(0xC98E58), 70 * s, rgb(0xE3AF7A)));
  // The bin with its smoked window and strips inside.
  const art::Shape bin = art::rounded_rect({160 * s, 120 * s}, {92 * s, 80 * s}, 12 * s);
  art::soft_shadow(img, bin, {{0, -8 * s}, 12 * s, 0.32f});
  art::fill(img, bin, art::vertical(40 * s, rgb(0x5B6274), 200 * s, rgb(0x7E869A)));
  const art::Shape window = art::rounded_rect({160 * s, 118 * s}, {72 * s, 62 * s}, 8 * s);
  art::fill(img, window, rgb(0x3F4658));
  Dice d{5};
  for (int i = 0; i < 12; ++i) {
    const float x = (102 + float(i) * 10.5f) * s;
    const float len = d.range(60, 100) * s;
    // All strips hang from 180, the window's top edge, and end between 80 and 120. The
    // intersection trims them to the window's rounded corners.
    art::fill(img, art::intersect(window, art::rounded_rect({x, 180 * s - len * 0.5f}, {3.2f * s, len * 0.5f}, 2 * s)),
              i % 3 == 0 ? rgb(0xE3F1FF) : rgb(0xFDFBF6));
  }
  art::fill(img, art::intersect(window, art::ellipse({160 * s, 58 * s}, {80 * s, 18 * s})), rgb(0xF1F2F6));
  art::gloss(img, window, {});
  // The head.
  const art::Shape head = art::rounded_rect({160 * s, 206 * s}, {104 * s, 24 * s}, 12 * s);
  art::soft_shadow(img, head, {{0, -5 * s}, 8 * s, 0.3f});
  art::fill(img, head, art::vertical(182 * s, rgb(0x343A4A), 230 * s, rgb(0x5A6278)));
  art::fill(img, art::rounded_rect({160 * s, 226 * s}, {70 * s, 3 * s}, 2 * s), rgb(0x1F2330));
  art::fill(img, art::circle({236 * s, 206 * s}, 7 * s), rgb(0x59F07E));
  // The page going in, tilted, with its print.
  const art::Shape page = art::polygon({{108 * s, 226 * s}, {212 * s, 226 * s}, {222 * s, 312 * s}, {98 * s, 312 * s}});
  art::soft_shadow(img, page, {{0, -4 * s}, 6 * s, 0.25f});
  art::fill(img, page, rgb(0xFDFBF6));
  art::fill(img, art::rounded_rect({130 * s, 296 * s}, {18 * s, 4 * s}, 3 * s), rgb(0x38B6FF));
  for (int l = 0; l < 5; ++l)
    art::fill(img,
              art::rounded_rect({160 * s, (280 - float(l) * 10) * s}, {(46 - float(l % 2) * 10) * s, 2.2f * s}, 2 * s),
              rgb(0xA2A7B8));
}

}  // namespace toys::shredder_art
