/*
 * Pads the real catalogue by cloning its entries in turn under new scene names, then makes the
 * result active and registers the scenes the engine does not yet have.
 */
#include "bench/startup/stand_ins.h"

#include <cstdio>

#include "toys/catalogue.h"

namespace bench {

shell::CatalogueList with_stand_ins(const shell::CatalogueList& real, size_t total) {
  shell::CatalogueList list = real;
  // An empty real list ends the loop at once, so the modulo below never divides by zero.
  for (size_t i = real.size(); i < total && !real.empty(); ++i) {
    const shell::CatalogueEntry& model = real[i % real.size()];
    shell::CatalogueEntry entry = model;
    char name[32];
    std::snprintf(name, sizeof name, "StandIn%02zu", i);
    entry.scene = name;
    entry.title = model.title + " " + std::to_string(i);
    const float turn = float(i) / float(total);  // a tint of its own
    // Holds its own copy of the painter, as model only refers into the caller's list.
    entry.paint_thumbnail = [paint = model.paint_thumbnail, turn](engine::Image& img) {
      if (paint) paint(img);
      for (size_t p = 0; p + 3 < img.rgba.size(); p += 4) {
        // Read all three before writing: each mixes with another's old value, so at turn 0.2 red
        // 200 and green 100 give red 180.
        const uint8_t r = img.rgba[p], g = img.rgba[p + 1], b = img.rgba[p + 2];
        img.rgba[p] = uint8_t(float(r) * (1 - turn) + float(g) * turn);
        img.rgba[p + 1] = uint8_t(float(g) * (1 - turn) + float(b) * turn);
        img.rgba[p + 2] = uint8_t(float(b) * (1 - turn) + float(r) * turn);
      }
    };
    entry.isTag = i % 7 == 0;
    entry.isNew = i % 11 == 0;
    entry.isWatchAd = i % 13 == 0;
    list.push_back(std::move(entry));
  }
  return list;
}

void use_full_catalogue(engine::Engine& e) {
  shell::set_active_catalogue(with_stand_ins(toys::game_catalogue(), full_catalogue));
  for (const shell::CatalogueEntry& entry : shell::active_catalogue())
    if (entry.build_scene && !e.has_scene(entry.scene)) e.register_scene(entry.scene, entry.build_scene);
}

}  // namespace bench
