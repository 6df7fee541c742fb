/*
 * Builds the world each shell test runs in and drives it by frames and taps. A test installs a
 * catalogue first, which registers the scenes and creates the long-lived objects, then any fakes
 * it needs, and only then opens the menu. The fakes reach the shell through the facades' static
 * instance pointers and share one object that survives scene loads. Preferences go to a directory
 * of the test's own, removed at the end.
 */
#include "shell_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "engine/render/camera.h"
#include "shell/shell_scenes.h"

namespace shell_test {

namespace {

// The process id keeps test programs running side by side apart, and the serial separates the
// tests within one. Anything left there under a reused id is deleted first.
std::filesystem::path fresh_dir() {
  static std::atomic<int> serial{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("fidgetbox-shell-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(dir);
  return dir;
}

}  // namespace

FreshRun::FreshRun() {
  shell::ResetRunState();
  telemetry::FirebaseManager::bgSelection = 0;
  telemetry::FirebaseManager::isLoading = false;
}

void build_toy(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
  e.create("Toy")->add_component<ToyController>();
}

shell::CatalogueList stand_in_toys(int count) {
  shell::CatalogueList list;
  for (int i = 0; i < count; ++i) {
    shell::CatalogueEntry entry;
    entry.scene = "Toy" + std::to_string(i);
    entry.title = "Toy " + std::to_string(i);
    // Captures i by value because the painter runs after the loop has ended. Red repeats every
    // five toys: toy 3 gets 0.6, and toy 5 gets 0 like toy 0.
    entry.paint_thumbnail = [i](engine::Image& img) {
      img.clear(engine::Color(0.2f * float(i % 5), 0.5f, 0.8f, 1.0f));
    };
    entry.build_scene = build_toy;
    list.push_back(std::move(entry));
  }
  return list;
}

ShellRun::ShellRun() : dir_(fresh_dir()) {
  engine::Log::set_echo(false);
  e().service<engine::Prefs>().open(dir_);
}

ShellRun::~ShellRun() {
  engine::Log::set_enabled(true);
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(dir_, ec);
}

void ShellRun::use_catalogue(shell::CatalogueList list) {
  // Comes first because the loop below reads the toys back from the active catalogue; the list
  // itself has been moved from.
  shell::set_active_catalogue(std::move(list));
  shell::register_shell_scenes(e());
  for (const shell::CatalogueEntry& entry : shell::active_catalogue())
    e().register_scene(entry.scene, entry.build_scene);
  shell::create_long_lived_objects(e());
}

void ShellRun::open_menu() {
  e().load_scene_now(std::string(shell::main_menu_scene));
  h.run_frames(2);
}

bool ShellRun::run_until_scene(std::string_view name, double max_seconds) {
  // Gives false if the scene has not come up in time. A scene that is already active does not wait
  // but still gets its extra frame.
  if (scene() != name && !h.run_until([&] { return scene() == name; }, max_seconds)) return false;
  h.run_frames(1);  // the new scene's objects start
  return true;
}

engine::Object* ShellRun::facades() {
  if (!facades_) {
    engine::Object* o = e().create("Facades");
    e().keep_across_loads(o);
    facades_ = o;
  }
  return facades_.get();
}

FakeAds& ShellRun::install_ads() {
  auto* ads = facades()->add_component<FakeAds>();
  ads::AdsManager::instance = ads;
  return *ads;
}

FakeAnalytics& ShellRun::install_analytics() {
  auto* a = facades()->add_component<FakeAnalytics>();
  telemetry::AMAnalytics::inst = a;
  return *a;
}

telemetry::FirebaseManager& ShellRun::install_remote() {
  auto* r = facades()->add_component<telemetry::FirebaseManager>();
  telemetry::FirebaseManager::Instance = r;
  return *r;
}

std::vector<shell::EachScene*> ShellRun::tiles() {
  std::vector<shell::EachScene*> out = e().find_objects_of_type<shell::EachScene>();
  EXPECT_FALSE(out.empty()) << "no tiles: the menu is not up";
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
  return out;
}

void ShellRun::tap(const engine::Object& o) {
  const auto corners = engine::RectTransform::of(const_cast<engine::Object&>(o)).world_corners();
  // Corners 0 and 2 are diagonal, so their average is the centre: (10, 20) and (30, 60) give (20,
  // 40).
  const engine::Vec3 mid = (corners[0] + corners[2]) * 0.5f;
  h.tap(engine::Vec2(mid));
  h.run_frames(2);
}

void ShellRun::in_next_frame(std::function<void()> fn) {
  // The flag makes fn run once even if the stage comes round again before it is removed.
  const int token = e().add_stage(engine::Stage::tweens, [fn = std::move(fn), done = false]() mutable {
    if (!done) fn();
    done = true;
  });
  h.run_frames(1);
  e().remove_stage(token);
}

void ShellRun::press_next_when_shown() {
  // Six seconds leaves room for the five-second delay of the button. A failed ASSERT returns from
  // this helper only, not from the test that called it.
  ASSERT_TRUE(h.run_until([&] { return gm().nextlvl_btn->active_self(); }, 6.0));
  tap(*gm().nextlvl_btn);
}

}  // namespace shell_test
