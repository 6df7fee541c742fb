/*
 * Switches the picture cache, art pack, background writing, paint workers and thumbnail waiting on
 * for a run and back again.
 */
#include "app/program_art.h"

#include "art/art_cache.h"
#include "art/paint_workers.h"
#include "shell/catalogue_entry.h"

namespace app {

void start_program_art(const std::filesystem::path& cache, const std::filesystem::path& pack, bool window) {
  art::use_art_cache(cache);
  art::use_art_pack(pack);
  art::write_art_in_background(true);
  art::set_paint_workers(art::suggested_paint_workers());
  shell::set_thumbnails_wait(!window);
}

// Painting stops first, while the cache and pack are still set.
void stop_program_art() {
  art::stop_paint_workers();
  art::write_art_in_background(false);
  art::use_art_pack({});
  art::use_art_cache({});
  shell::set_thumbnails_wait(true);
}

}  // namespace app
