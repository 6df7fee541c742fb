#pragma once
// The light saber's scene manager (the designs, their buttons and their
// rewarded unlocks) and its UI manager (the ignition button, the colour
// picker popup, the tutorial hint and the panel).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "shell/item_collection.h"

namespace toys {

class LightSaberAudioManager;
class LightSaberUIManager;
class AcclerometerLight;
class LightSaberSelector;

// The key prefix of the designs' unlocks: "light0", "light1", ...
inline constexpr const char* kLightSaberPrefix = "light";

class LightSaberGameManager : public engine::Behaviour {
 public:
  static LightSaberGameManager* instance;

  engine::Handle<LightSaberAudioManager> audioManager;
  engine::Handle<LightSaberUIManager> uiManager;
  engine::Handle<AcclerometerLight> lightSaberAccelerometer;
  engine::Handle<LightSaberSelector> lightSaberSelector;
  // One object per design, and one button per design in the same order; the
  // first child of each button is its lock badge.
  std::vector<engine::Handle<engine::Object>> lightSabers;
  std::vector<engine::Handle<engine::Object>> sabersBtn;
  int selectindex = 0;

  // Bound to the design buttons, each with its index.
  void selectLightSaber(int num);
  // The rewarded callback.
  void OnReward();

  [[nodiscard]] shell::ItemCollection* items() const { return items_.get(); }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  // What choosing an unlocked design does.
  void activate(int num);
  std::unique_ptr<shell::ItemCollection> items_;
};

class LightSaberUIManager : public engine::Behaviour {
 public:
  engine::Handle<LightSaberGameManager> gameManager;
  engine::Handle<engine::Object> lightSaberPanel, colorPickerPopup, lightSaberTutorial;

  void OnLightSaberButtonPressed();
  void OnLightSaberButtonRemoved();
  void OnColorPickerPressed();
  void CloseColorPickerPopup();
  void LightSaberTutorialPressed();
  void StartGame();
  void LightSaberPanelState(bool state);
  void RefillPressed();
  // The delayed hum start, called by name.
  void IdleSound();
  // Leaves the toy for the menu.
  void OnBackPressed();

 protected:
  void on_attached() override;
  void start() override;

 private:
  [[nodiscard]] LightSaberSelector* selector() const;
  [[nodiscard]] LightSaberAudioManager* audio() const;
};

}  // namespace toys
