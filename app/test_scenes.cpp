/*
 * Registers small scenes that give test runs something predictable to look at or read. Some print
 * JSON lines about the device and its input, one draws shapes at fixed reference positions, and
 * others change scene or colour after half a second. A further one joins the game's catalogue as a
 * tile behind an ad. register_test_scenes ties them together; the builders run later, when their
 * scene is loaded.
 */
#include "app/test_scenes.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "art/meshes.h"
#include "engine/core/geometry.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "shell/catalogue_entry.h"
#include "shell/gamemanager.h"

namespace app {
namespace {

void print_line(const nlohmann::json& j) {
  std::printf("%s\n", j.dump().c_str());
  std::fflush(stdout);  // seen even when the run ends abnormally
}

// The cases return directly, so a value outside the three named ones falls through to the question
// mark.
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

// Reports what the game sees: one line of device facts at the start, then a line for each touch
// that begins or ends and for each change of tilt.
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
                {"random", engine::Random::value()},
                {"assets", engine::Resources::root().string()}});
    // Taken as the baseline, so update prints a tilt once it differs from the one the scene
    // started with.
    tilt_ = e.service<engine::Input>().acceleration();
  }

  void update() override {
    engine::Engine& e = engine();
    const auto& input = e.service<engine::Input>();
    const double t = e.time().unscaled_time();
    for (const engine::Touch& touch : input.touches()) {
      // Other phases give a null name and are skipped, so a held or moving finger does not print a
      // line per frame.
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
    // From half a second on the same colour is set again in each update, which changes nothing
    // further. The camera is fetched from this component's own object, so Swatch has to sit on one
    // that has a Camera.
    if (engine().time().time() >= 0.5) get_component<engine::Camera>()->clear_color = engine::rgb(0x00FF00);
  }
};

// A world point for a reference-screen pixel of PixelCheck: its camera sits at
// the screen centre and shows 100 reference pixels per unit.
engine::Vec3 pixel_check_world(float x, float y, float z = 0) {
  // The centre pixel (540, 960) maps to the world origin, and (640, 960) maps to (1, 0).
  return {(x - 540.0f) / 100.0f, (y - 960.0f) / 100.0f, z};
}

// Both anchors sit on the same corner of the parent, so the box keeps its given size and offset in
// canvas units whatever size the parent has.
engine::Object* pixel_check_ui_box(engine::Engine& e, const char* name, engine::Transform& parent, float x, float y,
                                   float w, float h) {
  engine::Object* o = e.create(name, &parent);
  engine::RectTransform& r = engine::RectTransform::of(*o);
  r.set_anchors({0, 0}, {0, 0});
  r.set_size_delta({w, h});
  r.set_anchored_position({x, y});
  return o;
}

// Places one sample of each drawing path (sprite, lit mesh, particles, text and button) at
// positions taken from pixel_check_layout. World objects go through pixel_check_world and UI boxes
// use the layout numbers directly, so a changed position belongs in the layout.
void build_pixel_check(engine::Engine& e) {
  namespace L = pixel_check_layout;
  engine::Object* camera = e.create("Main Camera");
  camera->set_tag("MainCamera");
  // The objects stand at z = 0, the default depth of pixel_check_world, so the camera is set back
  // from them.
  camera->transform().set_position(engine::Vec3(0, 0, -10));
  auto* cam = camera->add_component<engine::Camera>();
  // Half the view height in units: 9.6 up and 9.6 down at 100 pixels per unit make the 1920 pixels
  // that pixel_check_world assumes.
  cam->orthographic_size = 9.6f;
  cam->clear_color = engine::rgb(L::background);

  engine::Object* red = e.create("Red Sprite");
  red->transform().set_position(pixel_check_world(L::sprite_x, L::sprite_y));
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = engine::Texture::make(engine::Image(32, 32, engine::rgb(0xFF0000)));
  // Makes the 32-pixel texture cover sprite_size reference pixels. A size of 200 would give 16
  // pixels per unit, so 32 / 16 = 2 units, or 200 reference pixels.
  sprite->pixels_per_unit = 32.0f * 100.0f / L::sprite_size;
  red->add_component<engine::SpriteRenderer>(sprite);

  engine::Object* ball = e.create("Lit Sphere");
  ball->transform().set_position(pixel_check_world(L::sphere_x, L::sphere_y));
  ball->add_component<engine::MeshFilter>(
      std::make_shared<engine::MeshData>(art::sphere(L::sphere_radius / 100.0f, 48, 24)));
  ball->add_component<engine::MeshRenderer>(engine::Material::make(engine::rgb(0x38B6FF)));

  engine::Object* burst = e.create("Burst");
  burst->transform().set_position(pixel_check_world(L::burst_x, L::burst_y));
  auto* ps = burst->add_component<engine::ParticleSystem>();
  // With no looping and no steady rate, the burst entry is the sole source of particles. Their
  // lifetime of 3 outlasts the system's duration of 1, so they remain in view after emission has
  // ended.
  ps->looping = false;
  ps->duration = 1;
  ps->rate_over_time = 0;
  ps->bursts.push_back({0, engine::MinMaxFloat(60), 1, 0.01f, 1});
  ps->shape.type = engine::ParticleShape::circle;
  ps->shape.radius = 0.1f;
  ps->start_speed = engine::MinMaxFloat(0.3f, 1.2f);
  ps->drag = 0.5f;
  ps->start_size = engine::MinMaxFloat(0.25f, 0.4f);
  ps->start_lifetime = 3;
  ps->start_color = engine::rgb(0xFFC83D);

  engine::Object* canvas = e.create("Canvas");
  canvas->add_component<engine::Canvas>();
  canvas->add_component<engine::CanvasScaler>();

  engine::Object* label =
      pixel_check_ui_box(e, "Label", canvas->transform(), L::label_x, L::label_y, L::label_width, L::label_height);
  auto* text = label->add_component<engine::Text>("PIXEL 07");
  text->bold = true;
  text->font_size = 110;
  text->color = engine::rgb(0x3B2A4D);
  text->set_alignment(engine::HAlign::center, engine::VAlign::middle);

  engine::Object* button =
      pixel_check_ui_box(e, "Button", canvas->transform(), L::button_x, L::button_y, L::button_width, L::button_height);
  button->add_component<engine::UiImage>()->color = engine::rgb(L::button_color);
  button->add_component<engine::Button>();
  // The caption is a child stretched over the button, so it follows the button's rectangle without
  // numbers of its own.
  engine::Object* caption = e.create("Caption", &button->transform());
  engine::RectTransform::of(*caption).stretch();
  auto* press = caption->add_component<engine::Text>("PRESS");
  press->bold = true;
  press->font_size = 64;
  press->color = engine::rgb(0xFFFFFF);
  // The text covers the whole button; left as a raycast target it would be hit in place of the
  // image below it.
  press->raycast_target = false;
  press->set_alignment(engine::HAlign::center, engine::VAlign::middle);
}

// Starts the manager's overlay like every toy does.
class LockedProbeStart final : public engine::Behaviour {
 protected:
  void start() override {
    // The manager may be absent when the scene is built without the long-lived objects, hence the
    // null check.
    if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  }
};

void build_locked_probe(engine::Engine& e) {
  engine::Object* camera = e.create("Main Camera");
  camera->set_tag("MainCamera");
  camera->add_component<engine::Camera>()->clear_color = engine::rgb(0xEAF4FF);
  camera->add_component<LockedProbeStart>();
  engine::Object* canvas = e.create("Canvas");
  canvas->add_component<engine::Canvas>();
  canvas->add_component<engine::CanvasScaler>();
  engine::Object* label = e.create("Label", &canvas->transform());
  engine::RectTransform::of(*label).stretch();
  auto* text = label->add_component<engine::Text>("LOCKED PROBE");
  text->font_size = 90;
  text->color = engine::rgb(0x3B2A4D);
  text->set_alignment(engine::HAlign::center, engine::VAlign::middle);
}

// A padlock-blue square with a lighter frame.
void paint_locked_probe(engine::Image& img) {
  img.clear(engine::rgb(0x38B6FF));
  // The inset comes from the width and is used on both axes, so the frame is equally thick all
  // round: 20 pixels for a width of 160. Below a width of 8 it is 0 and the darker colour fills
  // the image.
  const int inset = img.width / 8;
  for (int y = inset; y < img.height - inset; ++y)
    for (int x = inset; x < img.width - inset; ++x) img.set(x, y, engine::rgb(0x1F5FA8));
}

// The game's list with one tile behind a rewarded ad in the menu's second
// cell (first row, on screen without scrolling), so runs can unlock it.
void add_locked_probe_tile(engine::Engine& e) {
  // Being in the active catalogue makes this scene count as a game scene in app/scenes.cpp, so
  // loading it first also brings up the ad objects.
  shell::CatalogueEntry entry;
  entry.scene = std::string(locked_probe_scene);
  entry.title = "Locked Probe";
  entry.paint_thumbnail = paint_locked_probe;
  entry.build_scene = build_locked_probe;
  entry.isWatchAd = true;
  // Must come before the insert below, which moves entry away.
  e.register_scene(entry.scene, entry.build_scene);
  shell::CatalogueList list = shell::active_catalogue();
  // Index 1 is the second cell. The minimum covers an empty list, where begin() + 1 would lie past
  // the end and the tile goes first instead.
  list.insert(list.begin() + std::min<std::ptrdiff_t>(1, std::ssize(list)), std::move(entry));
  shell::set_active_catalogue(std::move(list));
}

}  // namespace

void register_test_scenes(engine::Engine& e) {
  add_locked_probe_tile(e);
  e.register_scene("PixelCheck", build_pixel_check);
  e.register_scene("Probe", [](engine::Engine& eng) { eng.create("Probe")->add_component<Probe>(); });
  e.register_scene("Hop", [](engine::Engine& eng) {
    eng.create("Hop");
    // Leaves for Boot after half a second, so a long enough run activates two scenes.
    // register_scenes has registered Boot by the time this scene can be loaded.
    eng.call_later(0.5f, [&eng] { eng.load_scene("Boot"); });
  });
  e.register_scene("Swatch", [](engine::Engine& eng) {
    engine::Object* camera = eng.create("Main Camera");
    camera->set_tag("MainCamera");
    camera->add_component<engine::Camera>()->clear_color = engine::rgb(0xFF0000);
    // Added to the camera's own object, where Swatch looks for the Camera without a null check.
    camera->add_component<Swatch>();
  });
}

}  // namespace app
