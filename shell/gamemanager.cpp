/*
 * Runs the buttons that float over the toys and moves the player from one toy to the next. Init
 * sets the overlay, pause state and ad gate for the scene just entered. A switch writes its target
 * into the loading overlay's SceneSwitch and then shows the overlay, which also blocks further
 * next-toy presses while it is up. The index and nextSceneName pair is kept one toy ahead, so it
 * must advance only after the target has been taken.
 */
#include "shell/gamemanager.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "shell/facade_calls.h"
#include "shell/game_order.h"
#include "shell/gravity_reset.h"
#include "shell/loading.h"
#include "shell/main_menu_controller.h"
#include "shell/switches.h"

namespace shell {

int Gamemanager::scroll_value = 0;
int Gamemanager::countCream = 0;

namespace {
void set_shown(const engine::Handle<engine::Object>& o, bool shown) {
  if (o) o->set_active(shown);
}
}  // namespace

void Gamemanager::awake() {
  // A second manager destroys itself and leaves the first one registered.
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
  engine().keep_across_loads(&object());
  expose("EnableNextBtn", [this] { EnableNextBtn(); });
}

void Gamemanager::start() {
  Init();
  engine().service<engine::Device>().set_orientation(engine::Orientation::portrait);
}

void Gamemanager::on_destroy() {
  // Only the registered manager clears the handle, so destroying a duplicate does not unregister
  // the real one.
  if (instance == this) instance = nullptr;
}

void Gamemanager::Init() {
  engine::Engine& e = engine();
  e.service<engine::Device>().set_sleep_timeout(engine::sleep_never);
  isPause = false;
  e.service<engine::Audio>().set_paused(false);

  if (e.active_scene_name() != main_menu_scene) {
    engine::PrefStore& prefs = e.service<engine::Prefs>().game();
    if (prefs.get_int("IsMainMenu", 0) == 0) prefs.set_int("IsMainMenu", 1);
    set_shown(setting_btn, true);
    set_shown(home_btn, true);
    set_shown(nextlvl_btn, false);
    // The index may lie outside the thumbnail list, in which case the button keeps its current
    // picture.
    if (engine::UiImage* img = nextlvl_img.get(); img && index >= 0 && index < int(lvlsp.size())) {
      img->sprite = lvlsp[size_t(index)];
      img->set_native_size();
    }
    isgameplay = true;
    // Four counted next-toy presses take countScene from 0 to 4, so the toy entered by the fourth
    // asks for an ad before the next one opens.
    isBubblead = countScene == 4;
    set_shown(adIcons, isBubblead);
    // A show scheduled by an earlier toy stays pending and may fire early here.
    invoke("EnableNextBtn", 5.0f);
  } else {
    isgameplay = false;
    set_shown(setting_btn, false);
    set_shown(home_btn, false);
    set_shown(nextlvl_btn, false);
  }
  if (loading_shown()) _loading->object().set_active(false);
}

void Gamemanager::EnableNextBtn() {
  // The delayed call can arrive after a return to the menu, where the button must stay hidden.
  if (isgameplay) set_shown(nextlvl_btn, true);
}

void Gamemanager::DisableNextLvlBtn() {
  set_shown(nextlvl_btn, false);
}

void Gamemanager::Setting() {
  engine::Engine& e = engine();
  vibrate_if_on(e);
  // Uses the flag before it is flipped: with isPause false the audio is paused and the flag then
  // becomes true.
  e.service<engine::Audio>().set_paused(!isPause);
  isPause = !isPause;
  if (settingPanel) settingPanel->set_active(!settingPanel->active_self());
  PlayClickSound();
}

void Gamemanager::Home() {
  engine::Engine& e = engine();
  e.service<engine::Audio>().set_paused(true);
  isPause = true;
  if (loading* l = _loading.get()) l->SceneSwitch = std::string(main_menu_scene);
  show_loading();
  vibrate_if_on(e);
  ResetGravity(e);
  PlayClickSound();
}

void Gamemanager::sceneChange() {
  // A switch is already under way: a second press would count and report a
  // scene that is not the one being opened.
  if (loading_shown()) return;
  engine::Engine& e = engine();
  if (!e.has_scene(nextSceneName)) {
    // Started in a scene outside the catalogue (a gallery, a test scene): the
    // ring has no place for it, so the button leads to the ring's first toy.
    index = 0;
    nextSceneName = MainMenuController::SceneAt(index);
    if (!e.has_scene(nextSceneName)) {
      engine::Log::warning("shell", "next toy: the catalogue has no scene to go to");
      return;
    }
  }
  if (isBubblead) {
    engine::Handle<Gamemanager> self(this);
    RequestRewardedAd(
        e,
        [self] {
          if (self) self->VideoWatches();
        },
        "OnGameSelectionBubble");
    return;
  }
  if (countScene != 4) ++countScene;
  e.service<engine::Audio>().set_paused(true);
  play_if_sound_on(e, click.get());
  loading* l = _loading.get();
  if (!l) return;
  // Takes the target before GetTheNextScene() moves nextSceneName on to the toy after it.
  l->SceneSwitch = nextSceneName;
  if (!loading_shown()) {
    show_loading();
    GetTheNextScene();
  }
  // Reports SceneSwitch because nextSceneName may already name the following toy.
  ReportEvent("Tovanel Game", l->SceneSwitch);
  vibrate_if_on(e);
  ResetGravity(e);
}

void Gamemanager::VideoWatches() {
  isBubblead = false;
  sceneChange();
  // Reset after the switch: a reset before it would let sceneChange() count this press and leave 1
  // instead of 0.
  countScene = 0;
}

void Gamemanager::GetTheNextScene() {
  const int size = MainMenuController::CatalogueSize();
  if (size <= 0) return;
  index += 1;
  if (index > size - 1) index = 0;
  nextSceneName = MainMenuController::SceneAt(index);
}

void Gamemanager::PlayClickSound() {
  play_if_sound_on(engine(), click.get());
}

void Gamemanager::SortLevelArrays() {
  // The authored order is saved once, on the first sort. Sorting an already sorted list would
  // apply the order twice: {A,B,C} under {1,2,0} gives {B,C,A}, and a second pass would give
  // {C,A,B}.
  if (!authored_kept_) {
    authored_lvlsp_ = lvlsp;
    authored_kept_ = true;
  }
  lvlsp = authored_lvlsp_;
  if (auto order = RemoteGameOrder(lvlsp.size(), "The length of lvlsp and orderArray must be the same.", orderArray)) {
    sortedObjects = Reordered(lvlsp, *order);
    lvlsp = sortedObjects;
  }
}

bool Gamemanager::loading_shown() const {
  const loading* l = _loading.get();
  return l && l->object().active_self();
}

void Gamemanager::show_loading() {
  if (loading* l = _loading.get(); l && !l->object().active_self()) l->object().set_active(true);
}

}  // namespace shell
