// The game's catalogue: what a toy needs to join it.
#include "toys/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/gamemanager.h"
#include "shell/splash_scene.h"

namespace toys {
namespace {

TEST(GameCatalogue, EveryEntryHasAUniqueSceneABuilderAndAThumbnail) {
  ASSERT_FALSE(game_catalogue().empty());
  // Insert returns false in its second field when the name is already in the set, so the later of
  // two entries sharing a scene is the one reported.
  std::set<std::string> scenes;
  for (const shell::CatalogueEntry& entry : game_catalogue()) {
    SCOPED_TRACE(entry.scene);
    EXPECT_FALSE(entry.scene.empty());
    EXPECT_TRUE(scenes.insert(entry.scene).second) << "listed twice";
    EXPECT_NE(entry.scene, shell::main_menu_scene);
    EXPECT_NE(entry.scene, shell::splash_scene);
    EXPECT_TRUE(entry.build_scene);
    EXPECT_TRUE(entry.paint_thumbnail);
  }
}

TEST(GameCatalogue, RegisteringTheGameMakesItsCatalogueActiveWithEveryScene) {
  engine::Engine e;
  register_game_scenes(e);
  EXPECT_TRUE(e.has_scene(shell::splash_scene));
  EXPECT_TRUE(e.has_scene(shell::main_menu_scene));
  // Only the sizes are compared here; the loop below asks the engine for each scene by name, so a
  // count that happens to match can't hide an unregistered toy.
  EXPECT_EQ(shell::active_catalogue().size(), game_catalogue().size());
  for (const shell::CatalogueEntry& entry : game_catalogue()) EXPECT_TRUE(e.has_scene(entry.scene)) << entry.scene;
}

}  // namespace
}  // namespace toys
