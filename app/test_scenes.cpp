#include "app/test_scenes.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/geometry.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace app {
namespace {

void print_line(const nlohmann::json& j) {
  std::printf("%s\n", j.dump().c_str());
  std::fflush(stdout);  // seen even when the run ends abnormally
}

const char* reachability_name(engine::Reachability r) {
  switch (r) {
    case engine::Reachability::not_reachable:
      return "not_reachable";
    case engine::Reachability::via_carrier:
      return "via_carrier";
    case engine::Reachability::via_local_area_network:
      return "via_local_area_network";
  }
  return "?";
}

class Probe final : public engine::Behaviour {
 protected:
  void start() override {
    engine::Engine& e = engine();
    const auto& device = e.service<engine::Device>();
    const auto& screen = e.service<engine::Screen>();
    print_line({{"probe", "start"},
                {"memory_mb", device.system_memory_mb()},
                {"reachability", reachability_name(device.reachability())},
                {"screen", {screen.width, screen.height}},
                {"random", engine::Random::value()}});
    tilt_ = e.service<engine::Input>().acceleration();
  }

  void update() override {
    engine::Engine& e = engine();
    const auto& input = e.service<engine::Input>();
    const double t = e.time().unscaled_time();
    for (const engine::Touch& touch : input.touches()) {
      const char* phase = touch.phase == engine::TouchPhase::began   ? "began"
                          : touch.phase == engine::TouchPhase::ended ? "ended"
                                                                     : nullptr;
      if (!phase) continue;
      print_line(
          {{"t", t}, {"finger", touch.finger_id}, {"phase", phase}, {"x", touch.position.x}, {"y", touch.position.y}});
    }
    if (input.acceleration() != tilt_) {
      tilt_ = input.acceleration();
      print_line({{"t", t}, {"tilt", {tilt_.x, tilt_.y, tilt_.z}}});
    }
  }

 private:
  engine::Vec3 tilt_{0.0f};
};

// Turns its camera's clear colour from red to green at half a second.
class Swatch final : public engine::Behaviour {
 protected:
  void update() override {
    if (engine().time().time() >= 0.5) get_component<engine::Camera>()->clear_color = engine::rgb(0x00FF00);
  }
};

}  // namespace

void register_test_scenes(engine::Engine& e) {
  e.register_scene("Probe", [](engine::Engine& eng) { eng.create("Probe")->add_component<Probe>(); });
  e.register_scene("Hop", [](engine::Engine& eng) {
    eng.create("Hop");
    eng.call_later(0.5f, [&eng] { eng.load_scene("Boot"); });
  });
  e.register_scene("Swatch", [](engine::Engine& eng) {
    engine::Object* camera = eng.create("Main Camera");
    camera->set_tag("MainCamera");
    camera->add_component<engine::Camera>()->clear_color = engine::rgb(0xFF0000);
    camera->add_component<Swatch>();
  });
}

}  // namespace app
