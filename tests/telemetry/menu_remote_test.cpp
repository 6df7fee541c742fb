// The remote values at work in the shell: the menu's theme, how a tile opens
// its toy, and the game order, fetched from a loopback server while the menu
// is already open.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "shell/catalogue_entry.h"
#include "shell/each_scene.h"
#include "shell/gamemanager.h"
#include "shell/main_menu_controller.h"
#include "shell/shell_scenes.h"
#include "telemetry_run.h"
#include "tests/sdk/loopback_server.h"

namespace telemetry_test {
namespace {

using nlohmann::json;
using shell::MainMenuController;

// Calls Init on the shell's manager when the toy scene starts, and does nothing if no manager
// exists.
class ToyController : public engine::Behaviour {
 protected:
  void start() override {
    if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  }
};

// Scene and title share one name, Toy0 to Toy2, so a grid read back as scene names shows which
// catalogue index sits in each place.
shell::CatalogueList three_toys() {
  shell::CatalogueList list;
  for (int i = 0; i < 3; ++i) {
    shell::CatalogueEntry entry;
    entry.scene = "Toy" + std::to_string(i);
    entry.title = entry.scene;
    // The index is captured by value because the painter is stored in the entry and can run after
    // the loop has ended. Red comes out as 0, 0.3 and 0.6, so the three thumbnails differ.
    entry.paint_thumbnail = [i](engine::Image& img) { img.clear(engine::Color(0.3f * float(i), 0.5f, 0.8f, 1.0f)); };
    entry.build_scene = [](engine::Engine& e) {
      engine::Object* cam = e.create("Main Camera");
      cam->set_tag("MainCamera");
      cam->add_component<engine::Camera>();
      e.create("Toy")->add_component<ToyController>();
    };
    list.push_back(std::move(entry));
  }
  return list;
}

// The menu's tiles in grid order.
std::vector<shell::EachScene*> tiles(engine::Engine& e) {
  std::vector<shell::EachScene*> out = e.find_objects_of_type<shell::EachScene>();
  // Sorting by each tile's index frees callers from the order in which the engine finds objects.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
  return out;
}

std::vector<std::string> grid(engine::Engine& e) {
  std::vector<std::string> out;
  for (auto* t : tiles(e)) out.push_back(t->scene);
  return out;
}

TEST(RemoteValuesInTheShell, AFetchWhileTheMenuIsOpenTakesEffectAtTheNextVisit) {
  // jsonValue is a string that itself holds JSON, not a nested object. Its Level list gives
  // catalogue indices in grid order, so [2,0,1] puts Toy2 first, then Toy0 and Toy1.
  sdk_test::LoopbackServer server(sdk_test::LoopbackServer::ok(
      json{{"bgSel", 2}, {"loadpanel", true}, {"jsonValue", R"({"Level":[2,0,1]})"}}.dump()));
  TelemetryRun run;
  shell::ResetRunState();
  engine::Engine& e = run.e();
  shell::set_active_catalogue(three_toys());
  shell::register_shell_scenes(e);
  for (const auto& entry : shell::active_catalogue()) e.register_scene(entry.scene, entry.build_scene);
  shell::create_long_lived_objects(e);
  run.use_source(server.url());
  run.create_objects();
  e.load_scene_now("MainMenu");
  // The menu is built here, ahead of run_start_up, so it shows background 0 and the authored
  // order.
  run.h.run_frames(2);

  const MainMenuController* menu = MainMenuController::instance.get();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->bg->sprite, menu->bgSprites[0]);
  EXPECT_EQ(grid(e), (std::vector<std::string>{"Toy0", "Toy1", "Toy2"}));

  run.run_start_up();
  EXPECT_EQ(telemetry::FirebaseManager::bgSelection, 2);
  // The open menu keeps what it was built with.
  EXPECT_EQ(MainMenuController::instance.get(), menu);
  EXPECT_EQ(menu->bg->sprite, menu->bgSprites[0]);
  EXPECT_EQ(grid(e), (std::vector<std::string>{"Toy0", "Toy1", "Toy2"}));

  // "loadpanel": the tile opens its toy behind the loading overlay, and the
  // real facade reports it.
  tiles(e)[0]->sceneChange();
  // Checked before another frame runs: the overlay must be up as soon as sceneChange returns.
  EXPECT_TRUE(shell::Gamemanager::instance->loading_shown());
  EXPECT_EQ(run.events().back()["event"], "Tovanel Game");
  EXPECT_EQ(run.events().back()["params"][0]["name"], "Toy0");
  ASSERT_TRUE(run.h.run_until([&] { return e.active_scene_name() == "Toy0"; }, 3));
  run.h.run_frames(1);

  shell::Gamemanager::instance->Home();
  ASSERT_TRUE(run.h.run_until([&] { return e.active_scene_name() == "MainMenu"; }, 3));
  run.h.run_frames(2);
  // The menu scene has been loaded anew, so the controller is looked up again instead of using the
  // pointer from the first visit.
  menu = MainMenuController::instance.get();
  EXPECT_EQ(menu->bg->sprite, menu->bgSprites[2]);
  EXPECT_EQ(menu->headerbg->sprite, menu->headerSprites[2]);
  EXPECT_EQ(grid(e), (std::vector<std::string>{"Toy2", "Toy0", "Toy1"}));
  // The catalogue keeps its authored order while the grid and lvlsp are rearranged, so indices 2,
  // 0 and 1 pick the sprites expected in places 0, 1 and 2.
  const auto& authored = shell::active_catalogue();
  EXPECT_EQ(
      shell::Gamemanager::instance->lvlsp,
      (std::vector<engine::SpritePtr>{shell::thumbnail_sprite(e, authored[2]), shell::thumbnail_sprite(e, authored[0]),
                                      shell::thumbnail_sprite(e, authored[1])}));
}

}  // namespace
}  // namespace telemetry_test
