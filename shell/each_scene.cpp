/*
 * Turns a press on a menu tile into a scene switch. A tile marked as locked first asks for a
 * rewarded ad, whose callback clears the lock and re-enters the press handler, so both kinds of
 * tile share one opening path. That path also moves the manager's index and next scene name on to
 * the following tile.
 */
#include "shell/each_scene.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "shell/facade_calls.h"
#include "shell/gamemanager.h"
#include "shell/loading.h"
#include "shell/main_menu_controller.h"
#include "shell/switches.h"
#include "telemetry/firebase_manager.h"

namespace shell {

void EachScene::start() {
  engine::Transform* first = transform().child(0);
  btn = first ? first->object().get_component<engine::Button>() : nullptr;
  if (engine::Button* b = btn.get()) {
    // The listener keeps a handle, so a press arriving after the tile is gone does nothing.
    engine::Handle<EachScene> self(this);
    b->on_click.add_listener([self] {
      if (self) self->sceneChange();
    });
  }
  click = get_component<engine::AudioSource>();
}

void EachScene::sceneChange() {
  // Without the manager and its overlay a press does nothing.
  Gamemanager* gm = Gamemanager::instance.get();
  if (!gm || !gm->_loading) return;
  engine::Engine& e = engine();
  if (isWatchAd) {
    engine::Handle<EachScene> self(this);
    RequestRewardedAd(
        e,
        [self] {
          if (self) self->VideoWatches();
        },
        "OnGameSelection" + scene);
    return;
  }
  open();
}

void EachScene::open() {
  engine::Engine& e = engine();
  Gamemanager& gm = *Gamemanager::instance;
  play_if_sound_on(e, click.get());
  vibrate_if_on(e);
  gm._loading->SceneSwitch = scene;
  ReportEvent("Tovanel Game", scene);
  // The next toy is set up first: a load made outside a frame replaces the
  // menu, this tile with it, at once.
  GetTheNextScene();
  // The overlay is used only while the Firebase manager exists and isLoading is set; otherwise the
  // scene is loaded directly.
  const bool through_overlay = telemetry::FirebaseManager::Instance && telemetry::FirebaseManager::isLoading;
  if (!through_overlay) {
    e.load_scene(std::string(scene));
  } else if (!gm.loading_shown()) {
    gm._loading->object().set_active(true);
  }
}

void EachScene::VideoWatches() {
  engine().service<engine::Prefs>().game().set_int("WatchAd" + scene, 1);
  // With the flag down, the repeated press goes on to open() instead of asking for another ad.
  isWatchAd = false;
  sceneChange();
}

void EachScene::GetTheNextScene() {
  Gamemanager* gm = Gamemanager::instance.get();
  const MainMenuController* menu = MainMenuController::instance.get();
  if (!gm) return;
  const int size = menu ? int(menu->game_selectionPrefabs.size()) : MainMenuController::CatalogueSize();
  if (size <= 0) return;
  int next = index + 1;
  // With 5 tiles, index 4 gives 5, which wraps to 0.
  if (next > size - 1) next = 0;
  gm->index = next;
  if (menu) {
    const engine::Object* tmpl = menu->game_selectionPrefabs[size_t(next)].get();
    const EachScene* entry = tmpl ? tmpl->get_component<EachScene>() : nullptr;
    gm->nextSceneName = entry ? entry->scene : std::string();
  } else {
    gm->nextSceneName = MainMenuController::SceneAt(next);
  }
}

}  // namespace shell
