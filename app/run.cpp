#include "app/run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/test_ads.h"
#include "app/back_key.h"
#include "app/frontend.h"
#include "app/prefs_dump.h"
#include "app/run_loop.h"
#include "app/scene_trace.h"
#include "app/scenes.h"
#include "app/script.h"
#include "app/timed_input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/desktop_url.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs.h"
#include "sdk/consent.h"
#include "sdk/remote_config.h"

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
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, ec)) return report(exit_failure, "cannot read script '" + path + "'");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return report(exit_failure, "cannot read script '" + path + "'");
  ParsedScript parsed = parse_script(text.str());
  if (parsed.error) return report(exit_bad_usage, path + ": " + parsed.error->message());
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

}  // namespace

int report(int code, const std::string& reason) {
  std::fprintf(stderr, "fidgetbox: %s\n", reason.c_str());
  return code;
}

int run(const Options& o) {
  SceneTrace trace;  // outlives the engine, which keeps its listener
  engine::Engine e;
  register_scenes(e);

  if (o.list_scenes) {
    for (const std::string& name : e.scene_names()) std::printf("%s\n", name.c_str());
    return 0;
  }

  if (o.data_dir) {
    // Everything that asks for the data folder later (the SDK stand-ins' logs) finds this one.
    ::setenv("FIDGETBOX_DATA_DIR", o.data_dir->c_str(), 1);
  }
  const std::filesystem::path data_dir = o.data_dir ? *o.data_dir : engine::default_data_dir();
  if (o.dump_prefs) {
    std::printf("%s\n", prefs_as_json(data_dir).c_str());
    return 0;
  }

  const std::string scene = o.scene.empty() ? std::string(first_scene) : o.scene;
  if (!e.has_scene(scene)) return report(exit_failure, "no scene named '" + scene + "' (see --list-scenes)");

  std::vector<ScriptAction> actions;
  if (auto failed = load_script(o.script, actions)) return *failed;

  bool headless = o.headless;
  if (!headless && !display_available()) {
    engine::Log::info("app", "no display found: running headless");
    headless = true;
  }

  const bool wants_pixels = !o.screenshot.empty() || script_takes_screenshots(actions);
  Frontend frontend(e, FrontendSettings{headless, o.fps, wants_pixels});
  headless = frontend.headless();  // a window that would not open leaves a headless run
  if (wants_pixels) {
    std::string why_not;
    if (!frontend.can_screenshot(why_not)) return report(exit_failure, why_not);
  }

  if (!o.trace.empty()) {
    std::string error;
    if (!trace.open(o.trace, error)) return report(exit_failure, error);
    trace.attach(e);
  }

  if (o.seed) engine::Random::seed(*o.seed);
  describe_device(e, o, headless);
  e.service<engine::Prefs>().open(data_dir);
  configure_remote_config(e, o);
  if (sdk::AdMode mode{}; ads::parse_ad_mode(o.ads, mode)) ads::set_ad_mode(e, mode);
  // In a window the player is asked for consent as in the EEA; headless runs
  // see the form with the consent test mode of the ad settings.
  if (!headless) e.service<sdk::ConsentSdk>().device_in_eea = true;
  e.service<engine::Input>();
  e.service<BackKey>();

  TimedInput input(std::move(actions), o.monkey_seed);
  create_long_lived_objects(e);
  e.load_scene_now(scene);

  const LoopResult result = run_frames(e, frontend, input, limits_for(o, headless, input.has_script()), o.fps,
                                        !o.screenshot.empty());
  if (!result.ok) return report(exit_failure, result.reason);
  if (!o.screenshot.empty()) {
    std::string error;
    if (!frontend.screenshot(o.screenshot, error)) return report(exit_failure, error);
  }
  return 0;
}

}  // namespace app
