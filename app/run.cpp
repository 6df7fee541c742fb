#include "app/run.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/test_ads.h"
#include "app/back_key.h"
#include "app/frontend.h"
#include "app/prefs_dump.h"
#include "app/program_art.h"
#include "app/run_loop.h"
#include "app/scene_trace.h"
#include "app/scenes.h"
#include "app/script.h"
#include "app/timed_input.h"
#include "app/tour.h"
#include "art/art_cache.h"
#include "art/paint_workers.h"
#include "art/registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/desktop_url.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/small_file.h"
#include "sdk/consent.h"
#include "sdk/remote_config.h"
#include "shell/catalogue_entry.h"
#include "toys/catalogue.h"

namespace app {
namespace {

bool display_available() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// The script's actions, or a failure code with the reason printed.
std::optional<int> load_script(const std::string& path, std::vector<ScriptAction>& actions) {
  if (path.empty()) return std::nullopt;
  const engine::SmallFileRead file = engine::read_small_file_or_stream(path, max_script_bytes);
  if (!file.ok())
    return report(exit_failure, "cannot read script " + engine::quote_outside(path, 160) + ": " + file.error);
  ParsedScript parsed = parse_script(file.text);
  if (parsed.error) return report(exit_bad_usage, engine::quote_outside(path, 160) + ": " + parsed.error->message());
  actions = std::move(parsed.actions);
  return std::nullopt;
}

void describe_device(engine::Engine& e, const Options& o, bool headless) {
  auto& device = e.service<engine::Device>();
  if (o.memory_mb) device.set_system_memory_mb(*o.memory_mb);
  if (o.offline) device.set_reachability(engine::Reachability::not_reachable);
  if (headless) {
    // A run without a window must not start a browser.
    device.set_url_opener([](const std::string& url) { engine::Log::info("app", "headless: not opening " + url); });
  } else {
    device.set_url_opener([](const std::string& url) { engine::open_url_with_desktop(url); });
  }
}

// The remote configuration comes from --remote-config, else from the environment.
void configure_remote_config(engine::Engine& e, const Options& o) {
  std::string source = o.remote_config;
  if (const char* v = std::getenv(sdk::remote_config_variable); source.empty() && v) source = v;
  e.service<sdk::RemoteConfigService>().settings().source = source;
}

RunLimits limits_for(const Options& o, bool headless, bool has_script) {
  RunLimits limits{o.frames, o.seconds, false};
  if (headless && !o.frames && !o.seconds) {
    if (has_script)
      limits.until_script_ends = true;
    else
      limits.seconds = default_headless_seconds;
  }
  return limits;
}

bool script_takes_screenshots(const std::vector<ScriptAction>& actions) {
  for (const ScriptAction& a : actions)
    if (a.kind == ActionKind::screenshot) return true;
  return false;
}

// A folder of the run's own under the temporary folder, removed with its
// contents when the object goes; empty when none could be made (logged).
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool make() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "fidgetbox-tour-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      engine::Log::warning("app", "cannot make a folder for the tour's store under " + pattern);
      return false;
    }
    path_ = pattern;
    return true;
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The tour's gestures (and the engine's random numbers, unless --seed says) follow this seed.
constexpr uint64_t default_tour_seed = 1;

// The tour from the splash, then its report; the exit status.
int tour(engine::Engine& e, Frontend& frontend, const Options& o, const std::filesystem::path& data_dir) {
  TourSettings settings;
  for (const shell::CatalogueEntry& entry : toys::game_catalogue()) settings.toys.push_back(entry.scene);
  settings.seed = o.seed.value_or(default_tour_seed);
  settings.fps = o.fps;
  std::filesystem::path sheet = o.tour_file;
  std::error_code ec;
  if (sheet.empty()) {
    std::filesystem::create_directories(data_dir, ec);  // reported by the write when it fails
    sheet = data_dir / "fidgetbox-tour.png";
  } else if (const std::filesystem::path folder = sheet.parent_path();
             !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    return report(exit_failure,
                  "cannot write the contact sheet '" + sheet.string() + "': no folder " + folder.string());
  }
  e.load_scene_now(std::string(first_scene));
  const TourResult result = play_tour(e, frontend, settings);
  std::string error;
  if (!report_tour(result, sheet, error)) return report(exit_failure, result.ok ? error : result.reason);
  if (!result.ok) return report(exit_failure, result.reason);
  return 0;
}

}  // namespace

int report(int code, const std::string& reason) {
  std::fprintf(stderr, "fidgetbox: %s\n", reason.c_str());
  return code;
}

int run(const Options& o, const std::function<void(engine::Engine&)>& after_scenes) {
  // Painting and writing pictures end with the run, before the process tears down.
  struct ArtWork {
    ~ArtWork() {
      art::stop_paint_workers();
      art::finish_art_writes();
    }
  } art_work;
  SceneTrace trace;                 // outlives the engine, which keeps its listener
  ScratchFolder tour_store;         // outlives the engine, which may write its store last
  engine::DataDirLock folder_lock;  // held until the engine has written its stores last
  engine::Engine e;
  // A headless run ends with every picture it asked for painted, while the
  // engine is still there: what it leaves in the cache does not hang on the
  // workers' pace (a window drops what it no longer needs, above).
  struct PaintsDone {
    bool wait = false;
    ~PaintsDone() {
      if (wait) art::set_paint_workers(0);
    }
  } paints_done;
  register_scenes(e);
  if (after_scenes) after_scenes(e);

  if (o.list_scenes) {
    for (const std::string& name : e.scene_names()) std::printf("%s\n", name.c_str());
    return 0;
  }

  if (o.data_dir) {
    // Everything that asks for the data folder later (the SDK stand-ins' logs) finds this one.
    ::setenv("FIDGETBOX_DATA_DIR", o.data_dir->c_str(), 1);
  }
  const std::filesystem::path data_dir = o.data_dir ? *o.data_dir : engine::default_data_dir();
  if (o.assets_dir) engine::Resources::set_root(*o.assets_dir);
  art::provide_house_assets();
  if (o.dump_prefs) {
    const PrefsDump dump = dump_prefs(data_dir);
    std::printf("%s\n", dump.json.c_str());
    return dump.problem.empty() ? 0 : report(exit_failure, dump.problem);
  }

  const std::string scene = o.scene.empty() ? std::string(first_scene) : o.scene;
  if (!e.has_scene(scene))
    return report(exit_failure, "no scene named " + engine::quote_outside(scene) + " (see --list-scenes)");

  std::vector<ScriptAction> actions;
  if (auto failed = load_script(o.script, actions)) return *failed;

  bool headless = o.headless;
  if (!headless && !display_available()) {
    engine::Log::info("app", "no display found: running headless");
    headless = true;
  }

  // A headless run given nothing to play tours the game; it keeps pictures.
  const bool may_tour = o.tour || !names_what_to_play(o);
  bool wants_pixels = !o.screenshot.empty() || script_takes_screenshots(actions);
  Frontend frontend(e, FrontendSettings{headless, o.fps, wants_pixels || may_tour});
  headless = frontend.headless();  // a window that would not open leaves a headless run
  const bool touring = o.tour || (headless && may_tour);
  if (touring && !o.tour) engine::Log::info("app", "nothing to play was named: touring every toy (see --tour)");
  wants_pixels = wants_pixels || touring;
  if (wants_pixels) {
    std::string why_not;
    if (!frontend.can_screenshot(why_not)) return report(exit_failure, why_not);
  }

  if (!o.trace.empty()) {
    std::string error;
    if (!trace.open(o.trace, error)) return report(exit_failure, error);
    trace.attach(e);
  }

  // Told no data folder, the tour plays a first run on a store of its own:
  // the same tour every time, and the player's store stays as it was.
  std::filesystem::path store = data_dir;
  if (touring && !o.data_dir && !std::getenv("FIDGETBOX_DATA_DIR") && tour_store.make()) {
    store = tour_store.path();
    ::setenv("FIDGETBOX_DATA_DIR", store.c_str(), 1);  // the SDK stand-ins' logs go there too
  }

  start_program_art(o.cache_dir ? *o.cache_dir : art::default_art_cache_dir(), art::default_art_pack_dir(), !headless);
  paints_done.wait = headless;

  if (o.seed || touring) engine::Random::seed(o.seed.value_or(default_tour_seed));
  describe_device(e, o, headless);
  // One process per data folder: a second one would overwrite what the first stores.
  if (std::string why; folder_lock.acquire(store, why) == engine::DataDirLock::Result::taken)
    return report(exit_failure, why + "; not starting a second one on it");
  else if (!folder_lock.held())
    engine::Log::warning("app", why);  // the stores say themselves whether they can save
  e.service<engine::Prefs>().open(store);
  configure_remote_config(e, o);
  if (sdk::AdMode mode{}; ads::parse_ad_mode(o.ads, mode)) ads::set_ad_mode(e, mode);
  // In a window the player is asked for consent as in the EEA; headless runs
  // see the form with the consent test mode of the ad settings.
  if (!headless) e.service<sdk::ConsentSdk>().device_in_eea = true;
  e.service<engine::Input>();
  e.service<BackKey>();

  create_long_lived_objects(e);
  // A trace that could not be written is a failed run, whatever else went well.
  auto trace_kept = [&trace](int code) {
    std::string error;
    if (!trace.close(error)) return report(exit_failure, error);
    return code;
  };
  if (touring) return trace_kept(tour(e, frontend, o, data_dir));
  TimedInput input(std::move(actions), o.monkey_seed);
  e.load_scene_now(scene);

  const LoopResult result = run_frames(e, frontend, input, limits_for(o, headless, input.has_script()), o.fps,
                                        !o.screenshot.empty());
  if (!result.ok) return trace_kept(report(exit_failure, result.reason));
  if (!o.screenshot.empty()) {
    std::string error;
    if (!frontend.screenshot(o.screenshot, error)) return trace_kept(report(exit_failure, error));
  }
  return trace_kept(0);
}

}  // namespace app
