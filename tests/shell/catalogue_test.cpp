// The game's catalogue: what a toy needs to join it.
#include "shell/catalogue.h"

#include <set>

#include "shell/gamemanager.h"
#include "shell/splash_scene.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

TEST(GameCatalogue, EveryEntryHasAUniqueSceneABuilderAndAThumbnail) {
  std::set<std::string> scenes;
  for (const shell::CatalogueEntry& entry : shell::game_catalogue()) {
    SCOPED_TRACE(entry.scene);
    EXPECT_FALSE(entry.scene.empty());
    // insert returns false in second when the name is already in the set, so a shared scene name
    // fails at the later entry.
    EXPECT_TRUE(scenes.insert(entry.scene).second) << "listed twice";
    // The menu and the splash are registered beside the toys, so an entry with either name would
    // give two scenes one name.
    EXPECT_NE(entry.scene, shell::main_menu_scene);
    EXPECT_NE(entry.scene, shell::splash_scene);
    EXPECT_TRUE(entry.build_scene);
    EXPECT_TRUE(entry.paint_thumbnail);
  }
}

TEST_F(ShellRun, RegisteringTheGameMakesItsCatalogueActiveWithEveryScene) {
  shell::register_game_scenes(e());
  EXPECT_TRUE(e().has_scene(shell::splash_scene));
  EXPECT_TRUE(e().has_scene(shell::main_menu_scene));
  // Equal sizes alone would not show that the scenes were registered, so each entry is also looked
  // up in the engine by name.
  EXPECT_EQ(shell::active_catalogue().size(), shell::game_catalogue().size());
  for (const shell::CatalogueEntry& entry : shell::game_catalogue())
    EXPECT_TRUE(e().has_scene(entry.scene)) << entry.scene;
}

}  // namespace
}  // namespace shell_test
