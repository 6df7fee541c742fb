/*
 * Connects the saber's design buttons, ignition button and popups to the selector and the sounds.
 * A design choice goes from selectLightSaber through the item collection, which calls back into
 * activate to swap the objects and run the selector's setup. The UI manager reaches the selector
 * and the audio through the game manager. The collection is built in awake, which has to run
 * before any selection.
 */
#include "toys/light_sound/light_saber_game.h"

#include "ads/ad_caller.h"
#include "engine/core/engine.h"
#include "shell/gamemanager.h"
#include "toys/light_sound/light_saber_audio.h"
#include "toys/light_sound/light_saber_haptics.h"
#include "toys/light_sound/light_saber_selector.h"

namespace toys {

LightSaberGameManager* LightSaberGameManager::instance = nullptr;

void LightSaberGameManager::awake() {
  instance = this;
  items_ = std::make_unique<shell::ItemCollection>(kLightSaberPrefix);
  std::vector<engine::Object*> buttons;
  // Null handles are passed on too, so an index means the same design in the collection, sabersBtn
  // and lightSabers.
  for (const auto& b : sabersBtn) buttons.push_back(b.get());
  items_->set_buttons(buttons);
  items_->set_selector([this](int num) { activate(num); });
  // Designs 0 and 1 are free.
  items_->SetUp(engine());
}

void LightSaberGameManager::start() {
  items_->ShowBadges(engine());
  selectLightSaber(0);
}

void LightSaberGameManager::on_destroy() {
  // Another manager's awake may have taken the pointer already, so only its current owner clears
  // it.
  if (instance == this) instance = nullptr;
}

void LightSaberGameManager::selectLightSaber(int num) {
  // Stored before Select because OnReward gets no index and must tell the collection which design
  // was asked for.
  selectindex = num;
  // An unlocked design is shown; a locked one asks for a rewarded ad and
  // reports the request (failures in it are swallowed by the collection).
  items_->Select(engine(), num);
}

void LightSaberGameManager::OnReward() {
  items_->set_selected_index(selectindex);
  items_->Rewarded(engine());
}

void LightSaberGameManager::activate(int num) {
  for (size_t i = 0; i < sabersBtn.size() && i < lightSabers.size(); ++i)
    if (engine::Object* o = lightSabers[i].get()) o->set_active(false);
  if (num >= 0 && num < int(lightSabers.size()))
    if (engine::Object* o = lightSabers[size_t(num)].get()) o->set_active(true);
  // Written before the selector's two calls, so the new index is in place when they run.
  LightSaberSelector::selectedLightSaberIndex = num;
  if (LightSaberSelector* s = lightSaberSelector.get()) {
    s->OnEnables();
    s->Starts();
  }
}

void LightSaberUIManager::on_attached() {
  // The delayed invoke in OnLightSaberButtonPressed uses this same string, so the two must change
  // together.
  expose("IdleSound", [this] { IdleSound(); });
}

void LightSaberUIManager::start() {
  engine().time().set_time_scale(1);
  StartGame();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// Looked up afresh on each call, and null when either handle is empty, so callers test the result.
LightSaberSelector* LightSaberUIManager::selector() const {
  LightSaberGameManager* gm = gameManager.get();
  return gm ? gm->lightSaberSelector.get() : nullptr;
}

LightSaberAudioManager* LightSaberUIManager::audio() const {
  LightSaberGameManager* gm = gameManager.get();
  return gm ? gm->audioManager.get() : nullptr;
}

void LightSaberUIManager::OnLightSaberButtonPressed() {
  if (ads::AdCaller::_inst && ads::AdCaller::_inst->isAdPanelOPen) return;
  // The ignition sound goes with every press, lit or not, powered or not.
  if (LightSaberAudioManager* a = audio()) a->PlayLightSaberStartSound();
  // IdleSound looks at the saber again when the delay ends, so one that is off or out of power by
  // then gets no hum.
  invoke("IdleSound", 0.9f);
  if (LightSaberSelector* s = selector()) s->LightSaberPressDown();
}

void LightSaberUIManager::OnLightSaberButtonRemoved() {
  LightSaberSelector* s = selector();
  // The lit state is read before LightSaberPressUp runs, since that call may change it and the
  // stop sound and pulse depend on it.
  if (s && s->isLightSaberOn) {
    if (LightSaberAudioManager* a = audio()) {
      // The hum has its own source, so playing the stop effect would not silence it.
      a->StopLoop();
      a->PlayLightSaberStopSound();
    }
    saber_pulse(engine(), engine::HapticKind::soft_impact);
  }
  if (s) s->LightSaberPressUp();
}

void LightSaberUIManager::IdleSound() {
  LightSaberSelector* s = selector();
  if (!s || !s->isLightSaberOn || s->power() <= 0) return;
  if (LightSaberAudioManager* a = audio()) a->PlayLightSaberIdleSound();
}

void LightSaberUIManager::OnColorPickerPressed() {
  if (engine::Object* p = colorPickerPopup.get()) p->set_active(!p->active_self());
}

void LightSaberUIManager::CloseColorPickerPopup() {
  if (engine::Object* p = colorPickerPopup.get()) p->set_active(false);
}

void LightSaberUIManager::LightSaberTutorialPressed() {
  if (engine::Object* t = lightSaberTutorial.get()) t->set_active(false);
}

void LightSaberUIManager::StartGame() {
  LightSaberPanelState(true);
}

void LightSaberUIManager::LightSaberPanelState(bool state) {
  if (engine::Object* p = lightSaberPanel.get()) p->set_active(state);
}

void LightSaberUIManager::RefillPressed() {
  engine().time().set_time_scale(1);
}

void LightSaberUIManager::OnBackPressed() {
  // The menu is the shell's "MainMenu"; the shell's home path takes the
  // player there with its loading overlay when the manager is up.
  if (shell::Gamemanager* gm = shell::Gamemanager::instance) {
    // Returning here keeps the direct load below as the fallback for when there is no shell
    // manager.
    gm->Home();
    return;
  }
  engine().load_scene(std::string(shell::main_menu_scene));
}

}  // namespace toys
