// The frames in which the game's own panels first show, headless with the
// null renderer, paced at 60 fps: the rewarded test-ad panel and a
// new digit of its countdown, the interstitial, the banner strip, the
// settings card and the loading screen, over a toy that has settled.
//
//   bench_hitches [--runs N] [--scene NAME]
//
// (Google Benchmark's --benchmark_* flags are accepted and ignored.)
//
// Pictures come as in the windowed game: from the art cache and the game's
// art pack, painted on the workers when missing.
//
// A first show costs what it costs once per process (glyphs, pages, layouts
// made then), so every run is a fresh child process; the table gives each
// run's time and the median of the runs. "toy first frame" is the held toy's
// first frame, where whatever a scene prepares at its load is paid.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/test_ads.h"
#include "app/program_art.h"
#include "app/storm_run.h"
#include "art/art_cache.h"
#include "engine/core/log.h"
#include "sdk/ads_mediation.h"
#include "shell/gamemanager.h"
#include "toys/catalogue.h"

namespace {

constexpr int fps = 60;
constexpr int settle_frames = 30;

enum Event { toy_first, settling, steady, rewarded, digit, interstitial, banner, settings, loading, event_count };
constexpr std::array<const char*, event_count> event_names{
    "toy first frame", "worst other frame of next 2 s", "steady frame (median)", "rewarded panel", "new countdown digit (worst)",
    "interstitial panel", "banner strip", "settings card", "loading screen (worst)"};
using Times = std::array<double, event_count>;

// Frames paced at the frame rate on the wall clock, as the game runs them, so
// that work handed to other threads has the time it would have in play.
struct Timed {
  explicit Timed(app::StormRun& r) : run(r) {}
  app::StormRun& run;
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
  app::StormRun::Frame last;
  double step() {
    std::this_thread::sleep_until(next);
    next += std::chrono::microseconds(1000000 / fps);
    const auto begin = std::chrono::steady_clock::now();
    last = run.step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) (void)step();
  }
};

bool active(engine::Engine& e, std::string_view name) {
  return e.find(name) != nullptr;  // finds active objects only
}

// One run in this process; -1 marks what could not be measured.
Times measure(const std::string& scene) {
  Times t;
  t.fill(-1);
  const app::ProgramArt program_art(art::default_art_cache_dir(), FB_ART_PACK_DIR, true);
  app::StormRun run(1, fps);
  engine::Engine& e = run.engine();
  Timed timed(run);
  if (!run.hold(scene)) return t;
  t[toy_first] = timed.step();
  // The frames after it: what the load left for later (glyphs queued for the
  // hidden panels, say), the banner's first show once the SDK has loaded it,
  // and the steady frames once things have settled.
  t[settling] = 0;
  std::vector<double> steady_samples;
  for (int i = 0; i < 20 * fps && (t[banner] < 0 || i < 3 * fps); ++i) {
    const bool before = active(e, "TestBanner");
    const double ms = timed.step();
    if (!before && active(e, "TestBanner"))
      t[banner] = ms;
    else if (i < 2 * fps)
      t[settling] = std::max(t[settling], ms);
    else
      steady_samples.push_back(ms);
  }
  if (!steady_samples.empty()) {
    std::sort(steady_samples.begin(), steady_samples.end());
    t[steady] = steady_samples[steady_samples.size() / 2];
  }
  timed.frames(settle_frames);

  auto* screen = e.find_object_of_type<ads::TestAdScreen>(true);
  auto& mediation = e.service<sdk::MediationSdk>();
  if (screen && mediation.presenter) {
    mediation.presenter(sdk::AdFormat::rewarded, [](sdk::ShowOutcome) {});
    t[rewarded] = timed.step();
    double worst_digit = 0;
    for (int i = 0; i < int(ads::TestAdScreen::countdown_seconds + 1) * fps; ++i)
      worst_digit = std::max(worst_digit, timed.step());  // mostly steady frames; the digit changes dominate
    t[digit] = worst_digit;
    screen->Close();
    timed.frames(settle_frames);
    mediation.presenter(sdk::AdFormat::interstitial, [](sdk::ShowOutcome) {});
    t[interstitial] = timed.step();
    timed.frames(5);
    screen->Close();
    timed.frames(settle_frames);
  }

  if (shell::Gamemanager* gm = shell::Gamemanager::instance.get()) {
    gm->Setting();
    t[settings] = timed.step();
    timed.frames(5);
    gm->Setting();
    timed.frames(settle_frames);
    // The overlay fades in, then the load starts: its worst frame before the switch.
    gm->Home();
    double worst = 0;
    for (int i = 0; i < fps; ++i) {
      const double ms = timed.step();
      if (timed.last.switched) break;
      worst = std::max(worst, ms);
    }
    t[loading] = worst;
  }
  return t;
}

// Runs measure() in a child process and reads its times back through a pipe.
bool measure_in_child(const std::string& scene, Times& out) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(fds[0]);
    const Times t = measure(scene);
    const bool ok = ::write(fds[1], t.data(), sizeof t) == ssize_t(sizeof t);
    ::close(fds[1]);
    std::_Exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  const bool got = ::read(fds[0], out.data(), sizeof out) == ssize_t(sizeof out);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::string scene;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--benchmark_")) continue;
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::clamp(std::atoi(argv[++i]), 1, 50);
    } else if (arg == "--scene" && i + 1 < argc) {
      scene = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_hitches [--runs N] [--scene NAME]\n");
      return 2;
    }
  }
  if (scene.empty()) scene = toys::game_catalogue().front().scene;
  engine::Log::set_echo(false);

  std::vector<Times> all;
  for (int r = 0; r < runs; ++r) {
    Times t;
    if (!measure_in_child(scene, t)) {
      std::fprintf(stderr, "bench_hitches: run %d failed\n", r + 1);
      return 1;
    }
    all.push_back(t);
  }
  std::printf("first shows over %s: %d runs, each a fresh process, null renderer (goal: <= 4 ms)\n", scene.c_str(),
              runs);
  std::printf("%-30s", "frame");
  for (int r = 0; r < runs; ++r) std::printf(" %7s%-2d", "run ", r + 1);
  std::printf(" %9s\n", "median ms");
  for (int k = 0; k < event_count; ++k) {
    std::printf("%-30s", event_names[size_t(k)]);
    std::vector<double> v;
    for (const Times& t : all) {
      std::printf(" %9.3f", t[size_t(k)]);
      v.push_back(t[size_t(k)]);
    }
    std::sort(v.begin(), v.end());
    std::printf(" %9.3f\n", v[v.size() / 2]);
  }
  return 0;
}
