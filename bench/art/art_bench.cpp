// The painters' cost: each catalogue toy's thumbnail as the menu paints it,
// and the heaviest of the pictures the scenes and the shell paint at a start.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "art/canvas.h"
#include "art/sprites.h"
#include "shell/catalogue_entry.h"
#include "shell/shell_art.h"
#include "toys/catalogue.h"
#include "toys/cut/soap_cutting_art.h"
#include "toys/light_sound/light_saber_art.h"
#include "toys/mechanical/fidget_spinners_art.h"
#include "toys/pop/bubble_wrap_art.h"
#include "toys/pop/bubble_wrap_layout.h"
#include "toys/pop/pop_it_art.h"

namespace {

// Times one painter. The image is created and destroyed inside the loop, so its memory cost counts
// as well as the painting.
void paint(benchmark::State& state, const std::function<engine::Image()>& painter) {
  for (auto _ : state) {
    engine::Image img = painter();
    // Makes the pixel pointer count as used, so the compiler can't discard the painting.
    benchmark::DoNotOptimize(img.rgba.data());
  }
}

// The corners are rounded last, so the cut goes through both the pale background and whatever the
// toy painted over it.
engine::Image thumbnail(const shell::CatalogueEntry& entry) {
  engine::Image img(shell::thumbnail_size, shell::thumbnail_size, engine::rgb(0xEAF4FF));
  entry.paint_thumbnail(img);
  shell::artwork::round_corners(img, 44.0f);
  return img;
}

// A round candy button with its engraved glyph, as the shell paints its buttons.
engine::Image round_button(art::Candy c, shell::artwork::Glyph g) {
  engine::Image img(176, 176);
  const art::Tone t = art::tone(c);
  art::draw_body(img, art::circle({88, 94}, 70), t);
  // The rim-toned glyph goes first and 4 px lower, so it shows as an edge under the white one. The
  // white glyph's 88 px box centres on the disc: 44 + 44 = 88 and 50 + 44 = 94.
  shell::artwork::glyph(img, g, art::with_alpha(t.rim, 0.8f), {44, 46}, 88);
  shell::artwork::glyph(img, g, art::ink::white, {44, 50}, 88);
  return img;
}

// One iteration paints the whole catalogue, so the reported time is the sum over its toys, not an
// average.
void all_thumbnails(benchmark::State& state) {
  for (auto _ : state)
    for (const shell::CatalogueEntry& entry : toys::game_catalogue())
      benchmark::DoNotOptimize(thumbnail(entry).rgba.data());
}

int register_all() {
  // The lambda keeps a reference to the entry and runs long after this loop, so the catalogue's
  // entries must stay alive and in place until the benchmarks finish.
  for (const shell::CatalogueEntry& entry : toys::game_catalogue())
    benchmark::RegisterBenchmark(("thumbnail/" + entry.scene).c_str(), paint, [&entry] {
      return thumbnail(entry);
    })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("thumbnail/all", all_thumbnails)->Unit(benchmark::kMillisecond);

  using Painter = std::function<engine::Image()>;
  // This array is gone by the time the benchmarks run; registering copies each painter, so the
  // painters must not capture references to locals here.
  const std::pair<const char*, Painter> pictures[] = {
      {"scene/spinner body 448", [] { return toys::spinner_art::body(0, toys::spinner_art::kBodyPixels); }},
      {"scene/chrome spinner body 448", [] { return toys::spinner_art::body(1, toys::spinner_art::kBodyPixels); }},
      {"scene/shuriken spinner body 448",
       [] { return toys::spinner_art::body(toys::spinner_art::kDesignCount - 1, toys::spinner_art::kBodyPixels); }},
      {"scene/pop-it board 512",
       [] { return toys::pop_it::paint_board_texture(toys::pop_it::board_designs()[0], 512); }},
      {"scene/bubble film",
       [] {
         // The film's layout size is scaled by 50 to get pixels, and the int casts below drop any
         // fraction.
         const glm::vec2 film = toys::bubble_wrap_layout::film_size() * 50.0f;
         return toys::bubble_art::film_image(int(film.x), int(film.y), 24, 30);
       }},
      {"scene/bubble 146", [] { return toys::bubble_art::bubble_image(146, toys::bubble_art::bubble_looks()[0]); }},
      {"scene/popped bubble 146", [] { return toys::bubble_art::popped_image(146, 7); }},
      {"scene/saber tutorial card 440", [] { return toys::saber_art::design_card(440); }},
      {"scene/saber sky 300x534", [] { return toys::saber_art::night_backdrop(300, 534); }},
      {"scene/soap pattern 256", [] { return toys::soap_art::pattern(toys::soap_art::soap_kinds()[0].look); }},
      {"shell/menu card", [] { return art::card_image(148, 172, 40); }},
      {"shell/panel", [] { return art::card_image(204, 220, 56); }},
      {"shell/gear button", [] { return round_button(art::Candy::blue, shell::artwork::Glyph::gear); }},
      {"kit/contact shadow 96", [] { return art::soft_shadow_image(96, 96, 1.0f); }},
  };
  for (const auto& [name, painter] : pictures)
    benchmark::RegisterBenchmark(name, paint, painter)->Unit(benchmark::kMillisecond);
  return 0;
}

// Initialising this constant runs the registration before main starts; the value itself is not
// needed.
const int registered = register_all();

}  // namespace

// By now every case is registered, so the library's filter flag can pick a group by its name
// prefix, such as scene/ or shell/.
BENCHMARK_MAIN();
