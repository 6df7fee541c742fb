/*
 * Paints the toy's pictures in code and synthesises its crackle. The model pictures, the card
 * pictures and the thumbnail share model_image, which draws a TaserModel in design coordinates
 * scaled to the size asked for. The sprite functions pass a painting lambda to scene::painted with
 * a name that tells variants apart, such as the model number or the pressed state. The electrode
 * height, kHeadTop plus the prong length less 10, is worked out separately in electrode_middle, in
 * model_image and for the thumbnail's arc, so the three have to change together.
 */
#include "toys/light_sound/taser_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::taser_art {

namespace {

using engine::rgb;
using Vec2 = glm::vec2;
constexpr float pi = std::numbers::pi_v<float>;

// Where the head's top edge stands in a model's picture, pixels from its bottom.
constexpr float kHeadTop = 720;

// The hue wraps, so 1.33 reads as 0.33. Each channel is a clamped ramp over the six parts of the
// colour wheel: h = 0 gives r = 1, g = 0, b = 0, and h = 1/3 gives pure green. Saturation then
// mixes from white, and `v` scales the result.
Color hsv(float h, float s, float v) {
  h = h - std::floor(h);
  const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
  const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
  const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
  const glm::vec3 c = glm::mix(glm::vec3(1), glm::vec3(r, g, b), s) * v;
  return {c.r, c.g, c.b, 1};
}

// Glossy plastic lit from the upper left: lighter toward the light, a rim of the same hue.
art::Paint plastic(Color base, Vec2 lo, Vec2 hi) {
  const art::Tone t = art::tone_of(base);
  return art::linear({lo.x, hi.y}, t.highlight, {hi.x, lo.y}, t.rim);
}

// Brushed steel round a vertical rod at x = cx of half width `half`.
art::Paint steel(float cx, float half) {
  return [=](Vec2 p) {
    // t runs from -1 at the left edge to 1 at the right. The shade is 0.95 in the middle, 0.67 at
    // the left and 0.43 at the right, so the rod looks round and lit from the left. The streak
    // peaks at t = -0.35 and exceeds 1 there, hence the clamp below.
    const float t = std::clamp((p.x - cx) / half, -1.0f, 1.0f);
    const float shade = 0.55f + 0.4f * std::sqrt(std::max(0.0f, 1 - t * t)) - 0.12f * t;
    const float streak = 0.5f * std::exp(-((t + 0.35f) / 0.18f) * ((t + 0.35f) / 0.18f));
    const glm::vec3 c = glm::vec3(0.78f, 0.81f, 0.88f) * shade + glm::vec3(streak);
    return Color(glm::min(c, glm::vec3(1)), 1);
  };
}

engine::Image soft_glow(int size, float peak) {
  engine::Image img(size, size);
  const float c = float(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) - Vec2(c)) / c;
      // d is 0 in the middle and 1 at the nearest edge. The bell curve alone would still be about
      // 0.011 at d = 1 and show the square's outline, so the second factor fades it from d = 0.75
      // down to nothing.
      const float a = peak * std::exp(-d * d * 4.5f) * std::clamp((1 - d) * 4, 0.0f, 1.0f);
      img.set(x, y, Color(1, 1, 1, a));
    }
  return img;
}

}  // namespace

// A model's index here is the number the sprite functions take, so reordering the list changes
// which taser each number draws. The thumbnail uses entry 0.
const std::vector<TaserModel>& models() {
  static const std::vector<TaserModel> list = {
      {"Volt", rgb(0x38B6FF), rgb(0x22304F), rgb(0xFFE14D), 0.72f, 150, 110, true},
      {"Hornet", rgb(0xFFE14D), rgb(0x2B2B3A), rgb(0xFF5A7A), 0.86f, 190, 90, false},
      {"Punk", rgb(0xFF5A7A), rgb(0x3A2240), rgb(0x4CD97B), 0.64f, 120, 130, true},
      {"Toxic", rgb(0x4CD97B), rgb(0x213A30), rgb(0xFFB340), 0.8f, 170, 100, false},
      {"Nebula", rgb(0x8A6CFF), rgb(0x251E47), rgb(0x38B6FF), 0.7f, 140, 125, true},
  };
  return list;
}

// The point midway between the two tips, measured from the bottom middle of the model's picture.
// Prongs of 150 give a height of 720 + 150 - 10 = 860, the centre height of the tip circles in
// model_image.
glm::vec2 electrode_middle(const TaserModel& m) {
  return {0, kHeadTop + m.prongs - 10};
}

engine::Image model_image(const TaserModel& m, int width, int height) {
  engine::Image img(width, height);
  const float sx = float(width) / float(kModelWidth), sy = float(height) / float(kModelHeight);
  // Positions scale by width and height separately, but radii and line widths below use sx alone.
  // A size far from the model's proportions therefore stretches the layout and not the corners.
  const auto P = [&](float x, float y) { return Vec2(x * sx, y * sy); };
  const float cx = float(kModelWidth) * 0.5f;
  const art::Tone body = art::tone_of(m.body);
  const art::Tone grip = art::tone_of(m.grip);
  const art::Tone accent = art::tone_of(m.accent);

  // Shadow, then the shell.
  const art::Shape shell = art::rounded_rect(P(cx, 340), P(150, 330), 70 * sx);
  art::soft_shadow(img, shell, {P(14, -18), 22 * sx, 0.35f, art::ink::shadow});
  art::fill(img, shell, plastic(m.body, P(cx - 150, 10), P(cx + 150, 670)));
  art::inner_rim(img, shell, 5 * sx, body.rim);

  // The head, and the electrodes standing on it.
  const float hw = 150 * m.head / 0.72f * 0.72f;
  const art::Shape head =
      m.rounded ? art::rounded_rect(P(cx, 690), P(hw, 40), 36 * sx) : art::rounded_rect(P(cx, 690), P(hw, 40), 10 * sx);
  art::fill(img, head, art::linear(P(cx - hw, 730), rgb(0x4A4F66), P(cx + hw, 650), rgb(0x1F2236)));
  art::inner_rim(img, head, 3 * sx, rgb(0x161829));
  for (float side : {-1.0f, 1.0f}) {
    const float x = cx + side * m.gap * 0.5f;
    const art::Shape base = art::rounded_rect(P(x, kHeadTop + 6), P(22, 12), 6 * sx);
    art::fill(img, base, steel(x * sx, 22 * sx));
    // The prong stops 2 below the tip's centre, and the tip, painted afterwards with a larger
    // radius, covers its end.
    const art::Shape prong = art::capsule(P(x, kHeadTop), P(x, kHeadTop + m.prongs - 12), 9 * sx);
    art::fill(img, prong, steel(x * sx, 9 * sx));
    art::outline(img, prong, 1.5f * sx, rgb(0x5C6278));
    const art::Shape tip = art::circle(P(x, kHeadTop + m.prongs - 10), 13 * sx);
    art::fill(img, tip, art::radial(P(x - 4, kHeadTop + m.prongs - 6), 14 * sx, rgb(0xFFFFFF), rgb(0x8D97AE)));
  }

  // The rubber grip with its ribs.
  const art::Shape rubber = art::rounded_rect(P(cx, 230), P(118, 195), 46 * sx);
  art::fill(img, rubber, plastic(m.grip, P(cx - 118, 35), P(cx + 118, 425)));
  // Nine ribs from 70 to 390, inside the grip's 35 to 425. Each is dark below and light above, so
  // it reads as raised under light from the top.
  for (int i = 0; i < 9; ++i) {
    const float y = 70 + 40 * float(i);
    const art::Shape rib = art::capsule(P(cx - 92, y), P(cx + 92, y), 7 * sx);
    art::fill(img, rib, art::vertical(P(0, y - 7).y, grip.rim, P(0, y + 7).y, grip.highlight));
  }

  // The safety switch, the charge light and a bolt on the shell.
  const art::Shape slot = art::rounded_rect(P(cx, 505), P(56, 22), 20 * sx);
  art::fill(img, slot, rgb(0x1F2236));
  const art::Shape knob = art::rounded_rect(P(cx + 22, 505), P(28, 17), 14 * sx);
  art::fill(img, knob, plastic(m.accent, P(cx - 6, 488), P(cx + 50, 522)));
  const art::Shape led = art::circle(P(cx - 86, 600), 13 * sx);
  art::fill(img, led, art::radial(P(cx - 90, 604), 14 * sx, art::lighten(m.accent, 0.5f), accent.rim));
  art::gloss(img, led, {0.6f, 0.15f, true});
  const art::Shape bolt = art::polygon(
      {P(cx + 14, 640), P(cx - 30, 582), P(cx - 2, 582), P(cx - 16, 540), P(cx + 32, 598), P(cx + 4, 598)});
  art::fill(img, bolt, accent.base);
  art::outline(img, bolt, 2 * sx, accent.rim);
  // Comes last so that the shine lies over the grip, the switch and the bolt as well as the
  // plastic.
  art::gloss(img, shell, {0.42f, 0.1f, true});
  return img;
}

void paint_thumbnail(engine::Image& img) {
  // The width alone sets the size: the image passed in is replaced by an n by n one, whatever its
  // height was.
  const int n = img.width;
  engine::Image bg(n, n);
  art::fill_vertical_gradient(bg, {rgb(0x3A2466), rgb(0x141B3D)});
  img = bg;
  const float s = float(n);
  // A blue glow round the arc, the taser, and the arc itself.
  const engine::Image glow = soft_glow(n, 0.9f);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Reading the glow from lower rows moves it up by 0.28 of the picture. For n = 100, row 78
      // reads row 50, the glow's middle; rows below 28 clamp to row 0, where the glow has faded
      // out.
      const int gy = std::clamp(y - int(s * 0.28f), 0, n - 1);
      const Color g = glow.get(x, gy);
      Color c = img.get(x, y);
      c = Color(glm::min(glm::vec3(c) + glm::vec3(0.25f, 0.6f, 1.0f) * g.a * 0.8f, glm::vec3(1)), 1);
      img.set(x, y, c);
    }
  const TaserModel& m = models()[0];
  const engine::Image body = model_image(m, int(s * 0.46f), int(s * 0.86f));
  // The negative offset pushes the bottom of the grip out of the frame, so the loop has to test
  // each pixel before blending it.
  const int ox = (n - body.width) / 2, oy = -int(s * 0.08f);
  for (int y = 0; y < body.height; ++y)
    for (int x = 0; x < body.width; ++x)
      if (img.contains(ox + x, oy + y)) img.blend(ox + x, oy + y, body.get(x, y));
  // The arc's ends sit on the tips by scaling both directions with the width ratio, so the body's
  // size above has to keep close to the model's proportions.
  const float k = float(body.width) / float(kModelWidth);
  const Vec2 a{s * 0.5f - m.gap * 0.5f * k, float(oy) + (kHeadTop + m.prongs - 10) * k};
  const Vec2 b{s * 0.5f + m.gap * 0.5f * k, a.y};
  // The fixed seed repeats the same jitter on each run, so the arc keeps its shape.
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> jitter(-1, 1);
  Vec2 last = a;
  for (int i = 1; i <= 8; ++i) {
    const float t = float(i) / 8;
    Vec2 p = a + (b - a) * t;
    // Inner points move by up to 0.05 of the picture either way, plus a lift that is largest
    // halfway. The eighth point is left alone so that the arc ends exactly on the second
    // electrode.
    if (i < 8) p.y += jitter(rng) * s * 0.05f + s * 0.03f * std::sin(t * pi);
    art::fill(img, art::capsule(last, p, s * 0.018f), art::with_alpha(rgb(0x9FE2FF), 0.5f));
    art::fill(img, art::capsule(last, p, s * 0.006f), Color(1));
    last = p;
  }
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.get(x, y);
      c.a = 1;
      img.set(x, y, c);
    }
}

// --- The scene's art ---

engine::SpritePtr model_sprite(engine::Engine& e, int model) {
  return scene::painted(e, "taser model " + std::to_string(model),
                        [model] { return model_image(models()[size_t(model)], kModelWidth, kModelHeight); }, 1,
                        {0.5f, 0.0f});
}

engine::SpritePtr card_picture(engine::Engine& e, int model) {
  return scene::painted(e, "taser card " + std::to_string(model),
                        [model] { return model_image(models()[size_t(model)], 64, 120); });
}

engine::SpritePtr card_face(engine::Engine& e) {
  return scene::painted(e, "taser card face", [] {
    engine::Image img(150, 150);
    const art::Shape card = art::rounded_rect({75, 75}, {67, 67}, 26);
    art::soft_shadow(img, card, {{0, -4}, 8, 0.45f, art::ink::shadow});
    art::fill(img, card, art::vertical(0, rgb(0x1B2450), 150, rgb(0x3A3A86)));
    art::outline(img, card, 2, art::with_alpha(rgb(0x9FB4FF), 0.55f), -1);
    art::gloss(img, card, {0.22f, 0.1f, false});
    return img;
  });
}

// The closing ratio repeats the painted width of 270 against 1080, so a change to w needs the same
// change there.
engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(
      e, "taser backdrop",
      [] {
        constexpr int w = 270, h = 480;
        engine::Image img(w, h);
        art::fill_vertical_gradient(img, {rgb(0x2E1F5E), rgb(0x0F1733)});
        // A haze of light behind the taser's head and soft storm clouds.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const Vec2 p{float(x) / w, float(y) / h};
            // p runs from 0 to 1 on both axes of a tall picture. Stretching the height by 1.6,
            // near 480/270, keeps the haze almost round in pixels.
            const float d = glm::length((p - Vec2(0.5f, 0.72f)) * Vec2(1.0f, 1.6f));
            const float haze = 0.22f * std::exp(-d * d * 9);
            // The product of sines lies between -1 and 1; adding 1 keeps the cloud between 0 and
            // 0.1, so it lightens the sky and doesn't darken it.
            const float cloud = 0.05f * (std::sin(p.x * 17 + p.y * 5) * std::sin(p.y * 23 - p.x * 3) + 1);
            Color c = img.get(x, y);
            c = Color(
                glm::min(glm::vec3(c) + glm::vec3(0.35f, 0.45f, 0.9f) * haze + glm::vec3(0.4f, 0.35f, 0.7f) * cloud,
                         glm::vec3(1)),
                1);
            img.set(x, y, c);
          }
        return img;
      },
      270.0f / 1080.0f);
}

engine::SpritePtr glow_sprite(engine::Engine& e) {
  return scene::painted(
      e, "taser glow", [] { return soft_glow(128, 1.0f); }, 128.0f / 500.0f);
}

engine::SpritePtr flash_sprite(engine::Engine& e) {
  return scene::painted(e, "taser flash", [] { return soft_glow(128, 0.7f); });
}

// Pressing lowers the face and the bolt by 3 pixels, shortens the shadow from 8 to 3, picks darker
// tones and drops the gloss. The bezel stays where it is, so swapping the two sprites makes just
// the button seem to move.
engine::SpritePtr trigger_sprite(engine::Engine& e, bool pressed) {
  return scene::painted(e, pressed ? "taser trigger down" : "taser trigger", [pressed] {
    constexpr int n = 220;
    engine::Image img(n, n);
    const float c = n * 0.5f;
    const art::Shape bezel = art::circle({c, c}, n * 0.44f);
    art::soft_shadow(img, bezel, {{0, pressed ? -3.0f : -8.0f}, 10, 0.45f, art::ink::shadow});
    art::fill(img, bezel, art::linear({c, n * 0.95f}, rgb(0xE6ECF5), {c, n * 0.05f}, rgb(0x4A5470)));
    const art::Shape face = art::circle({c, c - (pressed ? 3.0f : 0.0f)}, n * 0.36f);
    const art::Tone t = art::tone(art::Candy::yellow);
    art::fill(img, face,
              art::radial({c - 16, c + 22}, n * 0.42f, pressed ? t.base : t.highlight, pressed ? t.rim : t.base));
    art::inner_rim(img, face, 4, t.rim);
    if (!pressed) art::gloss(img, face, {0.5f, 0.14f, true});
    const float y = c - (pressed ? 3.0f : 0.0f);
    const art::Shape bolt = art::polygon(
        {{c + 10, y + 52}, {c - 30, y - 4}, {c - 4, y - 4}, {c - 14, y - 52}, {c + 30, y + 8}, {c + 4, y + 8}});
    art::fill(img, bolt, rgb(0x3B2A4D));
    return img;
  });
}

engine::SpritePtr color_bar_sprite(engine::Engine& e) {
  engine::SpritePtr s = scene::painted(e, "taser colour bar", [] {
    engine::Image img(256, 8);
    for (int x = 0; x < img.width; ++x) {
      const float t = (float(x) + 0.5f) / float(img.width);
      // The hue goes from 0.58 to 1.33, three quarters of the wheel: blue at the left, through
      // violet, red and yellow, to green at the right. All eight rows are alike, so only the
      // column matters when ColorPicker reads a pixel.
      const Color c = hsv(0.58f + 0.75f * t, 0.85f, 1);
      for (int y = 0; y < img.height; ++y) img.set(x, y, c);
    }
    return img;
  });
  s->texture->filter = engine::FilterMode::bilinear;
  return s;
}

engine::SpritePtr bar_bezel_sprite(engine::Engine& e) {
  return scene::painted(e, "taser bar bezel", [] {
    engine::Image img(820, 96);
    const art::Shape body = art::rounded_rect({410, 48}, {404, 42}, 42);
    art::soft_shadow(img, body, {{0, -3}, 6, 0.4f, art::ink::shadow});
    art::fill(img, body, art::with_alpha(rgb(0x141D40), 0.85f));
    art::outline(img, body, 3, art::with_alpha(rgb(0xA9C4FF), 0.6f), -2);
    return img;
  });
}

engine::SpritePtr knob_sprite(engine::Engine& e) {
  return scene::painted(e, "taser knob", [] {
    engine::Image img(96, 96);
    const art::Shape ring = art::ring({48, 48}, 33, 9);
    art::soft_shadow(img, art::circle({48, 48}, 40), {{0, -2}, 6, 0.5f, art::ink::shadow});
    art::fill(img, ring, art::linear({48, 86}, Color(1), {48, 10}, rgb(0xC9D4E8)));
    art::outline(img, art::circle({48, 48}, 40), 1.5f, rgb(0x3C4460));
    return img;
  });
}

engine::SpritePtr palette_button_sprite(engine::Engine& e) {
  return scene::painted(e, "taser palette button", [] {
    constexpr int n = 140;
    engine::Image img(n, n);
    const float c = n * 0.5f;
    const art::Shape bezel = art::circle({c, c}, n * 0.43f);
    art::soft_shadow(img, bezel, {{0, -4}, 7, 0.45f, art::ink::shadow});
    art::fill(img, bezel, art::linear({c, n * 0.93f}, rgb(0x4A4F8A), {c, n * 0.07f}, rgb(0x1B2450)));
    for (int i = 0; i < 6; ++i) {
      // Six dots 60 degrees apart on a circle of radius 28. Neighbouring centres are therefore 28
      // apart too, and dots of radius 10.5 leave gaps of 7 pixels.
      const float a = float(i) / 6 * 2 * pi + 0.3f;
      const Vec2 p{c + std::cos(a) * n * 0.2f, c + std::sin(a) * n * 0.2f};
      art::fill(img, art::circle(p, n * 0.075f), hsv(float(i) / 6, 0.8f, 1));
    }
    art::outline(img, bezel, 2, art::with_alpha(rgb(0xA9C4FF), 0.6f), -1);
    return img;
  });
}

// Painted white, with the alpha falling to 0.3 at the edge, so a particle's start colour can tint
// it.
engine::TexturePtr spark_texture(engine::Engine& e) {
  return scene::painted(e, "taser spark",
                        [] {
                          engine::Image img(48, 48);
                          art::fill(img, art::star({24, 24}, 23, 4, 4, 45, 1),
                                    art::radial({24, 24}, 24, Color(1), Color(1, 1, 1, 0.3f)));
                          return img;
                        })
      ->texture;
}

// --- The crackle ---

const engine::ClipPtr& crackle_clip() {
  static const engine::ClipPtr clip = [] {
    constexpr int rate = art::sound_rate;
    // The loop has no seam because 120, 360, 600, 840 and 1080 Hz each complete whole cycles in
    // one second. Another length would have to keep that true.
    constexpr int n = rate;  // one second
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    // The buzz: odd harmonics of 120 Hz, every one a whole number of cycles.
    for (int i = 0; i < n; ++i) {
      const float t = float(i) / rate;
      float v = 0;
      for (int k = 1; k <= 9; k += 2) v += std::sin(2 * pi * 120.0f * float(k) * t) / float(k);
      s[size_t(i)] = 0.22f * v;
    }
    // The snaps: short bursts of noise at random moments, wrapped round the loop.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> white(-1, 1), when(0, 1), size(0.4f, 1);
    for (int b = 0; b < 70; ++b) {
      const int start = int(when(rng) * n);
      const int len = int(rate * (0.002f + 0.01f * when(rng)));
      const float amp = size(rng);
      float lp = 0;
      for (int j = 0; j < len; ++j) {
        // A simple low-pass that takes the harshest edge off the noise. The decay on the next line
        // falls to about 0.007 by the end of the burst, so a snap dies away rather than being cut
        // off, and the modulo carries one that passes the end to the start of the loop.
        lp += (white(rng) - lp) * 0.6f;
        s[size_t((start + j) % n)] += amp * lp * std::exp(-5.0f * float(j) / float(len));
      }
    }
    // Scales the loudest sample to 0.7: a peak of 1.4 halves everything. Starting just above zero
    // keeps the division defined even for silence.
    float top = 1e-6f;
    for (float v : s) top = std::max(top, std::abs(v));
    for (float& v : s) v *= 0.7f / top;
    return engine::AudioClip::from_samples("taser_crackle", rate, 1, std::move(s));
  }();
  return clip;
}

}  // namespace toys::taser_art
