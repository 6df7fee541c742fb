// fidgetbox: the desktop program. Parses the command line, registers the
// scenes and drives the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

struct Options {
  bool headless = false;
  std::string scene = "Boot";
  long frames = -1;
  double seconds = -1;
  int fps = 60;
  bool list_scenes = false;
  unsigned long long seed = 1;
};

[[noreturn]] void fail(const std::string& reason) {
  std::fprintf(stderr, "fidgetbox: %s\n", reason.c_str());
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail("option " + std::string(a) + " needs a value");
      return argv[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--scene") o.scene = value();
    else if (a == "--frames") o.frames = std::stol(value());
    else if (a == "--seconds") o.seconds = std::stod(value());
    else if (a == "--fps") o.fps = std::stoi(value());
    else if (a == "--seed") o.seed = std::stoull(value());
    else if (a == "--list-scenes") o.list_scenes = true;
    else fail("unknown option " + std::string(a));
  }
  return o;
}

void register_scenes(engine::Engine& e) {
  e.register_scene("Boot", [](engine::Engine& eng) { eng.create("Main Camera")->set_tag("MainCamera"); });
}

}  // namespace

int main(int argc, char** argv) {
  Options opt = parse(argc, argv);
  engine::Engine e;
  engine::Random::seed(opt.seed);
  register_scenes(e);
  if (opt.list_scenes) {
    for (auto& n : e.scene_names()) std::printf("%s\n", n.c_str());
    return 0;
  }
  if (!opt.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    engine::Log::info("app", "no display found: running headless");
    opt.headless = true;
  }
  if (!e.has_scene(opt.scene)) fail("no scene named " + opt.scene);
  e.load_scene_now(opt.scene);
  if (opt.frames < 0 && opt.seconds < 0 && opt.headless) opt.seconds = 5;
  const float dt = 1.0f / float(opt.fps > 0 ? opt.fps : 60);
  for (long f = 0;; ++f) {
    if (opt.frames >= 0 && f >= opt.frames) break;
    if (opt.seconds >= 0 && e.time().unscaled_time() >= opt.seconds - 1e-9) break;
    e.step(dt);
  }
  return 0;
}
