// Start-up with a full menu (75 tiles: the real toys and stand-ins painted
// like them) and the menu's scroll.
//
//   Start/SCENE/cold|first|warm
//                          the program started as a process until it quits after
//                          the scene's first frame (--scene SCENE --frames 1):
//                          cold with an empty picture cache and no art pack (a
//                          build that made none), first with an empty cache and
//                          the game's art pack (a built game's first start), warm
//                          with the cache an earlier start filled; over_floor_ms
//                          is what the scene adds to a start that shows nothing
//                          (the Boot scene's warm median)
//   SplashToMenu/cold|warm in process: the splash played at its real pace (the
//                          paint workers use its wait), then the wall time from
//                          the frame its wait ends in to the end of the menu's
//                          first frame
//   MenuScroll/cold|warm   the menu scrolled from top to bottom in 600 frames,
//                          in process, as in a window (thumbnails fade in and a
//                          frame never waits); max_frame_ms is the worst frame
//                          of every pass, p99_frame_ms and median_frame_ms the
//                          passes' medians (frames' wall times); /settled scrolls back up
//                          once every picture is in (what the menu costs without
//                          any thumbnail arriving)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/program_art.h"
#include "app/storm_run.h"
#include "bench/startup/stand_ins.h"
#include "bench/toy_frames/frame_stats.h"
#include "engine/core/log.h"
#include "engine/ui/scroll_rect.h"
#include "shell/catalogue_entry.h"
#include "shell/main_menu_controller.h"
#include "shell/splash.h"
#include "toys/catalogue.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("fidgetbox-bench-startup-" + std::to_string(::getpid()) + "-" + name);
}

// How a start finds its pictures.
enum class Art { cold, first, warm };
const char* art_name(Art a) { return a == Art::cold ? "cold" : a == Art::first ? "first" : "warm"; }

// Runs the full-menu program to its end; its wall time in seconds (negative when it failed).
// With pack, it reads the game's art pack; without, none.
double start_once(const std::string& scene, const fs::path& cache, const fs::path& data, bool pack = false) {
  std::vector<std::string> args{FB_FULL_MENU_BINARY, "--headless",   "--scene",    scene,        "--frames", "1",
                                "--cache-dir",       cache.string(), "--data-dir", data.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) {
    const std::string_view s(*e);
    if (!s.starts_with("DISPLAY=") && !s.starts_with("WAYLAND_DISPLAY=") && !s.starts_with("FIDGETBOX_ART_PACK="))
      envs.emplace_back(s);
  }
  envs.emplace_back("SDL_AUDIODRIVER=dummy");
  envs.emplace_back(std::string("FIDGETBOX_ART_PACK=") + (pack ? FB_ART_PACK_DIR : ""));
  std::vector<char*> envp;
  for (auto& s : envs) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto begin = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A warm start that shows nothing: what every start costs before any scene.
double floor_seconds() {
  static const double floor = [] {
    const fs::path cache = scratch("floor-cache"), data = scratch("floor-data");
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) runs.push_back(start_once("Boot", cache, data));
    fs::remove_all(cache);
    fs::remove_all(data);
    return median(runs);
  }();
  return floor;
}

void Start(benchmark::State& state, const std::string& scene, Art art) {
  const bool warm = art == Art::warm;
  const fs::path cache = scratch("cache"), data = scratch("data");
  fs::remove_all(cache);
  if (warm && start_once(scene, cache, data) < 0) state.SkipWithError("the program failed");
  std::vector<double> runs;
  for (auto _ : state) {
    if (!warm) fs::remove_all(cache);
    const double s = start_once(scene, cache, data, art == Art::first);
    if (s < 0) {
      state.SkipWithError("the program failed");
      break;
    }
    runs.push_back(s);
    state.SetIterationTime(s);
  }
  state.counters["median_ms"] = median(runs) * 1e3;
  state.counters["over_floor_ms"] = (median(runs) - floor_seconds()) * 1e3;
  fs::remove_all(cache);
  fs::remove_all(data);
}

void SplashToMenu(benchmark::State& state, bool warm) {
  const fs::path cache = scratch("splash-cache");
  fs::remove_all(cache);
  if (warm) (void)start_once("MainMenu", cache, scratch("splash-data"));
  const double fps = 60;
  for (auto _ : state) {
    if (!warm) fs::remove_all(cache);
    app::ProgramArt art_on(cache, {}, false);
    app::StormRun run(1, int(fps));
    bench::use_full_catalogue(run.engine());
    run.hold("Splash");
    run.release_hold();
    const shell::Splash* splash = run.engine().find_object_of_type<shell::Splash>();
    const double wait = splash ? splash->splashtime : 0;
    auto paced = Clock::now();
    Clock::time_point wait_over{};
    bool timing = false;
    for (int f = 0; f < int(fps * (wait + 2)); ++f) {
      const double t = double(f + 1) / fps;  // game time at the end of this frame
      if (!timing && t >= wait) {
        timing = true;
        wait_over = Clock::now();
      }
      if (!timing) {  // the splash's frames at their real pace
        paced += std::chrono::microseconds(int64_t(1e6 / fps));
        std::this_thread::sleep_until(paced);
      }
      const bool was_menu = run.engine().active_scene_name() == "MainMenu";
      run.step();
      if (was_menu) break;  // the menu's first whole frame is done
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - wait_over).count();
    if (run.engine().active_scene_name() != "MainMenu") state.SkipWithError("the menu did not open");
    state.SetIterationTime(seconds);
  }
  fs::remove_all(cache);
  fs::remove_all(scratch("splash-data"));
}

void MenuScroll(benchmark::State& state, bool warm, bool settled) {
  constexpr int frames = 600;
  const fs::path cache = scratch("scroll-cache");
  fs::remove_all(cache);
  if (warm) (void)start_once("MainMenu", cache, scratch("scroll-data"));
  std::vector<bench::FrameStats> passes;
  for (auto _ : state) {
    if (!warm) fs::remove_all(cache);
    app::ProgramArt art_on(cache, {}, true);  // as in a window
    std::vector<double> samples;
    {
      app::StormRun run(1);
      bench::use_full_catalogue(run.engine());
      run.hold("MainMenu");
      for (int i = 0; i < 3; ++i) run.step();  // the menu's first frames (not what scrolling costs)
      engine::ScrollRect* scroll = shell::MainMenuController::instance->s_bar.get();
      if (settled) {  // down once untimed, every picture waited for; then timed on the way up
        shell::set_thumbnails_wait(true);
        for (int f = 0; f < frames; ++f) {
          scroll->set_vertical_normalized_position(1.0f - float(f + 1) / float(frames));
          run.step();
        }
      }
      for (int f = 0; f < frames; ++f) {
        const auto begin = Clock::now();
        const float down = float(f + 1) / float(frames);
        scroll->set_vertical_normalized_position(settled ? down : 1.0f - down);
        run.step();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      }
    }
    passes.push_back(bench::summarise(samples));
    state.SetIterationTime(passes.back().max_ms / 1e3);
  }
  // The worst frame of every pass; the other figures are the passes' medians.
  const auto over_passes = [&](double bench::FrameStats::*field) {
    std::vector<double> v;
    for (const bench::FrameStats& p : passes) v.push_back(p.*field);
    return v;
  };
  const std::vector<double> maxima = over_passes(&bench::FrameStats::max_ms);
  state.counters["max_frame_ms"] = maxima.empty() ? 0 : *std::max_element(maxima.begin(), maxima.end());
  state.counters["p99_frame_ms"] = median(over_passes(&bench::FrameStats::p99_ms));
  state.counters["median_frame_ms"] = median(over_passes(&bench::FrameStats::median_ms));
  fs::remove_all(cache);
  fs::remove_all(scratch("scroll-data"));
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::set_echo(false);
  std::vector<std::string> scenes{"Boot", "MainMenu"};
  for (const shell::CatalogueEntry& entry : toys::game_catalogue()) scenes.push_back(entry.scene);
  for (const std::string& scene : scenes)
    for (const Art art : {Art::cold, Art::first, Art::warm})
      benchmark::RegisterBenchmark(("Start/" + scene + "/" + art_name(art)).c_str(),
                                   [scene, art](benchmark::State& s) { Start(s, scene, art); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
  for (const bool warm : {false, true})
    benchmark::RegisterBenchmark(warm ? "SplashToMenu/warm" : "SplashToMenu/cold",
                                 [warm](benchmark::State& s) { SplashToMenu(s, warm); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  for (const char* kind : {"cold", "warm", "settled"})
    benchmark::RegisterBenchmark((std::string("MenuScroll/") + kind).c_str(),
                                 [kind](benchmark::State& s) {
                                   MenuScroll(s, std::string_view(kind) != "cold", std::string_view(kind) == "settled");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
