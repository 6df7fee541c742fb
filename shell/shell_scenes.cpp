/*
 * Registers the splash and menu builders and hooks scene loading so that the manager is built
 * after the first scene other than the splash, unless it is already live. ResetRunState() clears
 * the singletons, after which the hook can build a manager again.
 */
#include "shell/shell_scenes.h"

#include "shell/gamemanager.h"
#include "shell/main_menu_controller.h"
#include "shell/menu_scene.h"
#include "shell/my_vibrator.h"
#include "shell/overlay_build.h"
#include "shell/sounds_manager.h"
#include "shell/splash_scene.h"

namespace shell {

void register_shell_scenes(engine::Engine& e) {
  e.register_scene(std::string(splash_scene), build_splash);
  e.register_scene(std::string(main_menu_scene), build_main_menu);
}

void create_long_lived_objects(engine::Engine& e) {
  e.on_scene_loaded([&e](const std::string& scene) {
    if (scene == splash_scene || Gamemanager::instance) return;
    Gamemanager& gm = *build_gamemanager(e);
    // A run that starts in a toy walks the ring from that toy on.
    const int size = MainMenuController::CatalogueSize();
    // A scene that is not in the catalogue matches no entry, and the manager's index stays as it
    // was built.
    for (int i = 0; i < size; ++i)
      if (MainMenuController::SceneAt(i) == scene) {
        gm.index = i;
        gm.GetTheNextScene();
      }
  });
}

void ResetRunState() {
  Gamemanager::instance = nullptr;
  Gamemanager::scroll_value = 0;
  Gamemanager::countCream = 0;
  MainMenuController::instance = nullptr;
  MainMenuController::barValue = 1.0f;
  MainMenuController::ResetRing();
  SoundsManager::SMInstance = nullptr;
  MyVibrator::instance = nullptr;
}

}  // namespace shell
