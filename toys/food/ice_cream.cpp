/*
 * Runs one visit to the ice-cream toy, from wiring its parts to reloading the scene. The installer
 * clears the level events and then hands the parts to one another, and two of those steps
 * subscribe to the finish event. The manager's start brings the cone in, and its update watches
 * the shared piece count and ends the run once that reaches kRunPieces. Separately, the finish
 * event makes the pop-up show the accuracy and the generator put the next plan on the layer
 * curves. Callbacks hold handles to their component and test them before use.
 */
#include "toys/food/ice_cream.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "kit/generic_singleton.h"
#include "shell/gamemanager.h"
#include "toys/food/ice_cream_machine.h"

namespace toys {

// --- Level plans ---

namespace {

// The plan of level n, when its file is there and reads as one.
bool load_level(int n, LevelData& out) {
  const std::string path = std::string(IceLevelGenerator::LEVEL_DATA_PATH) + std::to_string(n);
  if (!engine::Resources::exists(path)) return false;
  const auto text = engine::Resources::load_text(path);
  // A text that can't be loaded and one that doesn't parse both give false, so the caller treats
  // them like a missing file.
  return text && parse_level_data(*text, out);
}

}  // namespace

void IceLevelGenerator::OnInstaller(IceCreamBase& iceCreamBase) {
  _iceCreamBase = &iceCreamBase;
  const engine::Handle<IceLevelGenerator> self(this);
  LevelEvents::SubscribeEvent(LevelEventType::ON_FINISHED, [self] {
    if (self) self->GenerateLevel();
  });
}

// Plans are tried by number and wrap round. With plans 1 to 3 and the index at 4, the first load
// fails, the index goes back to 1, plan 1 is loaded and the index is left at 2.
void IceLevelGenerator::GenerateLevel() {
  LevelData level;
  bool loaded = load_level(_levelIndex, level);
  if (!loaded) {
    _levelIndex = 1;
    loaded = load_level(_levelIndex, level);
    if (!loaded) engine::Log::warning("icecream", "no level plan at LevelDatas/Level1: the layers keep their flavours");
  }
  if (loaded) {
    engine::Log::info("icecream",
                      "level plan " + std::string(LEVEL_DATA_PATH) + std::to_string(_levelIndex) + " loaded");
    if (IceCreamBase* base = _iceCreamBase.get()) base->CreamSplineManager.UpdateCreamInfos(level.CreamInfos);
    // Called after the curves have their new flavours; calling an empty std::function would throw,
    // hence the test.
    if (OnLevelLoaded) OnLevelLoaded(level);
  }
  // Steps on even when nothing was loaded, so the next finish tries number 2 and falls back to 1
  // again.
  ++_levelIndex;
}

void IceLevelGenerator::Initialize() {
  _levelIndex = 1;
  GenerateLevel();
  // Sent after the plan is loaded, so that listeners to the start find the new flavours in place.
  LevelEvents::InvokeEvent(LevelEventType::ON_STARTED);
}

// --- Pop-ups ---

void GameFinishedPopUp::Initialize() {
  if (!_percentageText) _percentageText = object().get_component_in_children<engine::Text>(true);
  if (!_nextLevelButton) _nextLevelButton = object().get_component_in_children<engine::Button>(true);
  const engine::Handle<GameFinishedPopUp> self(this);
  LevelEvents::SubscribeEvent(LevelEventType::ON_FINISHED, [self] {
    if (self) self->Show();
  });
  if (engine::Button* next = _nextLevelButton.get())
    next->on_click.add_listener([self] {
      if (self) self->NextLevel();
    });
}

void GameFinishedPopUp::Show() {
  // Shown by the finish itself, so a finished level always offers its way on.
  object().set_active(true);
  // Rounded down, so 99.9 reads as 99 and 100 appears only when it is really reached.
  const std::string shown = "Accuracy %" + std::to_string(int(std::floor(CurrentPercentage)));
  engine::Log::info("icecream", "level finished: " + shown);
  if (engine::Text* text = _percentageText.get()) text->text = shown;
}

// Loads no plan itself: GenerateLevel has already done that on the finish event.
void GameFinishedPopUp::NextLevel() {
  LevelEvents::InvokeEvent(LevelEventType::ON_STARTED);
  object().set_active(false);
}

void MatchPopUp::Show(const engine::SpritePtr& sprite) {
  object().set_active(true);
  if (engine::UiImage* image = _matchImage.get()) image->sprite = sprite;
}

void MatchPopUp::Close() {
  object().set_active(false);
}

void SmoothnessSettings::OnValueChanged(int value) {
  IceCreamGameConfig::SMOOTHNESS = value == 0 ? _veryHigh : value == 1 ? _high : _normal;
}

void PlayerView::OnInstaller(IceLevelGenerator& levelGenerator) {
  _levelGenerator = &levelGenerator;
  if (!_smoothnessSettings) _smoothnessSettings = object().get_component_in_children<SmoothnessSettings>(true);
  if (!_gameFinishedPopUp) _gameFinishedPopUp = object().get_component_in_children<GameFinishedPopUp>(true);
  if (!_matchPopUp) _matchPopUp = object().get_component_in_children<MatchPopUp>(true);
  // Each wiring puts the shared SMOOTHNESS back to the very high setting, 0.05 by default.
  if (SmoothnessSettings* s = _smoothnessSettings.get()) s->OnValueChanged(0);
  if (GameFinishedPopUp* popup = _gameFinishedPopUp.get()) popup->Initialize();
}

// The value is a step added to the present fill, not the new fill: two calls with 0.1 move the bar
// by 0.2.
void PlayerView::UpdateProgressBar(float value) {
  if (engine::UiImage* bar = _progressBar.get()) bar->set_fill_amount(bar->fill_amount() + value);
}

// --- The run ---

void IceGameManager::OnInstaller(IceCreamBase& iceCreamBase, CreamMachineBase& creamMachine,
                                 IceLevelGenerator& levelGenerator) {
  _iceCreamBase = &iceCreamBase;
  _creamMachine = &creamMachine;
  _levelGenerator = &levelGenerator;
}

void IceGameManager::start() {
  // Every visit counts its own pieces.
  shell::Gamemanager::countCream = 0;
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  if (IceCreamBase* base = _iceCreamBase.get()) base->Initialize();
  if (CreamMachineBase* machine = _creamMachine.get()) machine->Initialize();
  if (CreamPiecePoolManager* pool = kit::GenericSingleton<CreamPiecePoolManager>::Instance()) pool->Initialize();

  IceCreamBase* base = _iceCreamBase.get();
  if (!base) return;
  const engine::Handle<IceGameManager> self(this);
  // The flavour buttons appear only when the cone has arrived at z = 0, so no flavour can be
  // picked from them during the move.
  engine().service<engine::Tweens>().local_move_z(base->object(), 0, 1).on_complete([self] {
    if (!self) return;
    if (engine::Object* o = self->restart.get()) o->set_active(false);
    for (engine::Object* o : {self->choclbtn.get(), self->vanbtn.get()})
      if (o) o->set_active(true);
  });
}

void IceGameManager::update() {
  if (!isDone && shell::Gamemanager::countCream >= kRunPieces) end_run();
}

void IceGameManager::end_run() {
  if (engine::AudioSource* source = cone.get()) source->stop();
  for (engine::Object* o : {choclbtn.get(), vanbtn.get()})
    if (o) o->set_active(false);
  const engine::Handle<IceGameManager> self(this);
  // The waits follow one another: 4 before the cone leaves, 1 for its move to z = 10 and 1 more
  // before the reload, 6 in all.
  invoke("LeaveCone", 4, [self] {
    if (!self || !self->_iceCreamBase) return;
    self->engine().service<engine::Tweens>().local_move_z(self->_iceCreamBase->object(), 10, 1).on_complete([self] {
      if (self)
        self->invoke("restartss", 1, [self] {
          if (self) self->restartss();
        });
    });
  });
  // Keeps update from ending the run a second time while the waits above are still running, even
  // if more pieces are counted.
  isDone = true;
  shell::Gamemanager::countCream = 0;
}

void IceGameManager::restartss() {
  engine().reload_scene();
}

// --- Wiring ---

bool IceGameInstaller::InstallBindings() {
  PlayerView* view = _playerView.get();
  GameFinishedPopUp* popup = _gameFinishedPopUp.get();
  IceCreamBase* base = _iceCreamBase.get();
  CreamMachineBase* machine = _creamMachineBase.get();
  PlayerInputController* input = _playerInput.get();
  IceLevelGenerator* levels = _levelGenerator.get();
  // Tested before anything is wired, so a missing part leaves the scene untouched rather than half
  // wired. The game manager is not among the six and is wired only if present.
  if (!view || !popup || !base || !machine || !input || !levels) {
    engine::Log::warning("icecream", "the installer misses a binding: the scene is not wired");
    return false;
  }
  // Must come before the OnInstaller calls: the view's pop-up and the generator subscribe there,
  // and clearing later would drop them.
  LevelEvents::Clear();
  view->OnInstaller(*levels);
  machine->OnInstaller(*input);
  if (auto* movement = machine->get_component<CreamMachineMovementController>()) movement->OnInstaller(*input);
  if (auto* cream = machine->get_component<CreamMachineCreamController>()) cream->OnInstaller(*base, *view, *popup);
  levels->OnInstaller(*base);
  if (IceGameManager* manager = _gameManager.get()) manager->OnInstaller(*base, *machine, *levels);
  return true;
}

void IceGameInstaller::awake() {
  (void)InstallBindings();
}

}  // namespace toys
