#pragma once
// The ice-cream level flow: the scene's wiring (an installer hands each part
// the instances it asks for), the run's start and end, the level plans read
// from data files, the finish pop-up with the accuracy, and the smoothness
// setting.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "toys/food/ice_cream_levels.h"

namespace engine {
class AudioSource;
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace toys {

class IceCreamBase;
class CreamMachineBase;
class PlayerInputController;
class IceGameManager;
class PlayerView;
class GameFinishedPopUp;

// Loads the next level's flavour plan onto the layer curves.
class IceLevelGenerator : public engine::Cloneable<IceLevelGenerator> {
 public:
  static constexpr const char* LEVEL_DATA_PATH = "LevelDatas/Level";
  std::function<void(const LevelData&)> OnLevelLoaded;
  int _levelIndex = 0;
  engine::Handle<IceCreamBase> _iceCreamBase;

  void OnInstaller(IceCreamBase& iceCreamBase);
  void GenerateLevel();
  void Initialize();
};

// The pop-up over a finished level: the accuracy and the next-level button.
class GameFinishedPopUp : public engine::Cloneable<GameFinishedPopUp> {
 public:
  engine::Handle<engine::Text> _percentageText;
  engine::Handle<engine::Button> _nextLevelButton;
  float CurrentPercentage = 0;

  void Initialize();
  // Shows the pop-up with "Accuracy %" and the whole percent.
  void Show();
  void NextLevel();
};

class MatchPopUp : public engine::Cloneable<MatchPopUp> {
 public:
  engine::Handle<engine::UiImage> _matchImage;
  void Show(const engine::SpritePtr& sprite);
  void Close();
};

// Seconds between two cream pieces, chosen by a smoothness setting.
class SmoothnessSettings : public engine::Cloneable<SmoothnessSettings> {
 public:
  float _normal = 0.15f, _high = 0.1f, _veryHigh = 0.05f;
  // 0: very high, 1: high, anything else: normal.
  void OnValueChanged(int value);
};

// The progress bar and the pop-ups over the game.
class PlayerView : public engine::Cloneable<PlayerView> {
 public:
  engine::Handle<engine::UiImage> _progressBar;
  engine::Handle<engine::Text> _progressText;
  engine::Handle<SmoothnessSettings> _smoothnessSettings;
  engine::Handle<GameFinishedPopUp> _gameFinishedPopUp;
  engine::Handle<MatchPopUp> _matchPopUp;
  engine::Handle<IceLevelGenerator> _levelGenerator;

  void OnInstaller(IceLevelGenerator& levelGenerator);
  void UpdateProgressBar(float value);
  void UpdateLevel(const LevelData&) {}
};

// The scene's controller: brings the cone in, ends the run after its last
// piece and starts the scene again.
class IceGameManager : public engine::Cloneable<IceGameManager> {
 public:
  engine::Handle<IceCreamBase> _iceCreamBase;
  engine::Handle<CreamMachineBase> _creamMachine;
  engine::Handle<IceLevelGenerator> _levelGenerator;
  engine::Handle<engine::Object> restart, choclbtn, vanbtn, loadbar;
  engine::Handle<engine::AudioSource> cone;
  bool isDone = false;

  void OnInstaller(IceCreamBase& iceCreamBase, CreamMachineBase& creamMachine, IceLevelGenerator& levelGenerator);
  void restartss();

 protected:
  void start() override;
  void update() override;

 private:
  void end_run();
};

// The scene's installer: binds the six parts as the single instance of their
// type and hands each component its instances, in binding order, when the
// scene wakes. The level events start the visit with no subscribers.
class IceGameInstaller : public engine::Cloneable<IceGameInstaller> {
 public:
  engine::Handle<PlayerView> _playerView;
  engine::Handle<GameFinishedPopUp> _gameFinishedPopUp;
  engine::Handle<IceCreamBase> _iceCreamBase;
  engine::Handle<CreamMachineBase> _creamMachineBase;
  engine::Handle<PlayerInputController> _playerInput;
  engine::Handle<IceLevelGenerator> _levelGenerator;
  engine::Handle<IceGameManager> _gameManager;

  // Whether every binding was there (a scene that misses one is not wired).
  bool InstallBindings();

 protected:
  void awake() override;
};

}  // namespace toys
