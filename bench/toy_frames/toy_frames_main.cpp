// Frame times of every toy of the game's catalogue under a seeded monkey
// storm, headless with the null renderer, on the 60 fps virtual clock.
//
//   bench_toy_frames [--seed N] [--frames N] [--scene NAME] [--trace-allocs N]
//
// (--scene times that toy alone, for a profiler's eyes; --trace-allocs writes
// the call stack of every allocation in the timed frames from the N-th on to
// standard error, demangled by c++filt, to find where a frame allocates.)
//
// (Google Benchmark's --benchmark_* flags are accepted and ignored.)
//
// Each toy gets a fresh run set up as the program sets one up; its scene is
// loaded and then `frames` frames of it are timed one by one on the wall clock
// (the whole frame: the storm's input and the engine's step). Not timed: the
// first frames after every load (awake, start, the first physics step), and
// the frames in which the storm left the toy through the overlay's home or
// next-toy button; the toy is loaded again after such a frame, and the count
// shows as "left". The storm and the toys are seeded, so every run plays the
// same frames; only the times vary.
//
// Pictures come as in the windowed game: from the art cache (the game's own
// folder, or $FIDGETBOX_CACHE_DIR) and the game's art pack, painted on the
// workers when missing, and a thumbnail (the overlay's next toy) never holds
// up a frame.
//
// Each timed frame's heap allocations are counted too (every global operator
// new of this program): "allocs/frame" is their mean over the timed frames and
// "max allocs" the most in one frame. A steady frame should allocate nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_art.h"
#include "app/storm_run.h"
#include "art/art_cache.h"
#include "bench/toy_frames/alloc_count.h"
#include "bench/toy_frames/frame_stats.h"
#include "engine/core/log.h"
#include "engine/ui/text_prebake.h"
#include "toys/catalogue.h"

namespace {

constexpr uint64_t default_seed = 1;
constexpr int default_frames = 600;
constexpr int fps = 60;
// Frames after a load that are not timed: the scene's awake and start, and
// the first physics steps that settle it.
constexpr int startup_frames = 2;

struct ToyResult {
  std::string scene;
  bool ran = false;
  std::string failure;
  bench::FrameStats stats;
  int timed = 0;
  int left = 0;
  int warnings = 0;
  double allocs_per_frame = 0;
  uint64_t max_allocs = 0;
};

ToyResult run_toy(const std::string& scene, uint64_t seed, int frames, long long trace_from) {
  ToyResult r;
  r.scene = scene;
  int warnings = 0;
  const int sink = engine::Log::add_sink(
      [&warnings](const engine::LogLine& line) { warnings += line.level >= engine::LogLevel::warning; });
  {
    app::StormRun run(seed, fps);
    if (!run.hold(scene)) {
      r.failure = "no such scene";
    } else {
      run.set_storm(true);
      std::vector<double> samples;
      samples.reserve(size_t(frames));
      uint64_t allocs = 0;
      int settling = startup_frames;
      // Bounded even if the storm leaves the toy at every turn.
      const long long max_frames = 4LL * (frames + startup_frames);
      while (int(samples.size()) < frames && run.frames() < max_frames) {
        const bool tracing = trace_from >= 0 && settling == 0 && (long long)samples.size() >= trace_from;
        if (tracing) {
          bench::trace_allocations(true);
          std::fprintf(stderr, "-- frame %zu\n", samples.size());
        }
        const uint64_t allocs_before = bench::allocations();
        const auto begin = std::chrono::steady_clock::now();
        const app::StormRun::Frame f = run.step();
        const auto end = std::chrono::steady_clock::now();
        const uint64_t frame_allocs = bench::allocations() - allocs_before;
        if (tracing) bench::trace_allocations(false);
        if (!f.ok) {
          r.failure = "the game quit";
          break;
        }
        if (f.switched) {
          settling = startup_frames;
          continue;
        }
        if (settling > 0) {
          // The glyphs the run's long-lived panels queue when they start are
          // made while the program's splash holds; here there is no splash.
          if (settling == startup_frames) run.engine().service<engine::GlyphQueue>().finish();
          --settling;
          continue;
        }
        samples.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        allocs += frame_allocs;
        r.max_allocs = std::max(r.max_allocs, frame_allocs);
      }
      if (r.failure.empty() && int(samples.size()) < frames) r.failure = "left the toy too often to time it";
      r.ran = r.failure.empty();
      r.timed = int(samples.size());
      if (r.timed > 0) r.allocs_per_frame = double(allocs) / r.timed;
      r.left = run.leaves();
      r.stats = bench::summarise(std::move(samples));
    }
  }
  engine::Log::remove_sink(sink);
  r.warnings = warnings;
  return r;
}

std::string goal_label() {
  char text[48];
  std::snprintf(text, sizeof text, "p99 <= %.2f ms", bench::goal_p99_ms);
  return text;
}

bool parse_count(std::string_view text, unsigned long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const std::string s(text);
  out = std::strtoull(s.c_str(), &end, 10);
  return end && *end == '\0' && s[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = default_seed;
  int frames = default_frames;
  std::string only;
  long long trace_from = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    unsigned long long v = 0;
    // scripts/bench hands every bench program the same Google Benchmark flags.
    if (arg.starts_with("--benchmark_")) continue;
    if (arg == "--seed" && i + 1 < argc && parse_count(argv[i + 1], v)) {
      seed = v;
      ++i;
    } else if (arg == "--trace-allocs" && i + 1 < argc && parse_count(argv[i + 1], v)) {
      trace_from = (long long)v;
      ++i;
    } else if (arg == "--scene" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--frames" && i + 1 < argc && parse_count(argv[i + 1], v) && v > 0 && v <= 1000000) {
      frames = int(v);
      ++i;
    } else {
      std::fprintf(stderr, "usage: bench_toy_frames [--seed N] [--frames N] [--scene NAME] [--trace-allocs N]\n");
      return 2;
    }
  }

  engine::Log::set_echo(false);  // the toys' log lines would break up the table; counted instead
  const app::ProgramArt program_art(art::default_art_cache_dir(), FB_ART_PACK_DIR, true);
  const shell::CatalogueList& catalogue = toys::game_catalogue();
  std::printf("toy frames: %d frames per toy at %d fps, monkey seed %llu, null renderer\n", frames, fps,
              static_cast<unsigned long long>(seed));
  std::printf("%-24s %10s %10s %10s %12s %10s %6s %6s %9s  %s\n", "scene", "median ms", "p99 ms", "max ms",
              "allocs/frame", "max allocs", "left", "warn", "frames", ("goal (" + goal_label() + ")").c_str());

  int met = 0, failed = 0;
  const ToyResult* worst = nullptr;
  std::vector<ToyResult> results;
  results.reserve(catalogue.size());
  for (const shell::CatalogueEntry& toy : catalogue) {
    if (!only.empty() && toy.scene != only) continue;
    results.push_back(run_toy(toy.scene, seed, frames, trace_from));
    const ToyResult& r = results.back();
    if (!r.ran) {
      ++failed;
      std::printf("%-24s %s\n", r.scene.c_str(), ("NOT RUN: " + r.failure).c_str());
      std::fflush(stdout);
      continue;
    }
    const bool meets = r.stats.p99_ms <= bench::goal_p99_ms;
    met += meets;
    std::printf("%-24s %10.3f %10.3f %10.3f %12.1f %10llu %6d %6d %9d  %s\n", r.scene.c_str(), r.stats.median_ms,
                r.stats.p99_ms, r.stats.max_ms, r.allocs_per_frame, static_cast<unsigned long long>(r.max_allocs),
                r.left, r.warnings, r.timed, meets ? "meets" : "MISSES");
    std::fflush(stdout);
  }
  for (const ToyResult& r : results)
    if (r.ran && (!worst || r.stats.p99_ms > worst->stats.p99_ms)) worst = &r;

  std::printf("summary: %d of %zu toys meet the goal (%s), %d could not be run", met, results.size(),
              goal_label().c_str(), failed);
  if (worst) std::printf("; worst p99 %.3f ms (%s)", worst->stats.p99_ms, worst->scene.c_str());
  std::printf("\n");
  return failed ? 1 : 0;
}
