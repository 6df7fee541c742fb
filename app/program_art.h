#pragma once
// How the program keeps and paints its pictures: read from the picture cache
// and then the art pack, painted on the paint workers when missing, written
// back off the frame; in a window a thumbnail never holds up a frame. The
// program starts it so, and so do the benchmarks that time frames as the
// program runs them.
#include <filesystem>

namespace app {

// cache: the picture cache's folder (empty: none); pack: the art pack's (empty: none).
void start_program_art(const std::filesystem::path& cache, const std::filesystem::path& pack, bool window);
// Back to painting in place with no cache, as in-process tests paint.
void stop_program_art();

// The same for a scope.
struct ProgramArt {
  ProgramArt(const std::filesystem::path& cache, const std::filesystem::path& pack, bool window) {
    start_program_art(cache, pack, window);
  }
  ~ProgramArt() { stop_program_art(); }
  ProgramArt(const ProgramArt&) = delete;
  ProgramArt& operator=(const ProgramArt&) = delete;
};

}  // namespace app
