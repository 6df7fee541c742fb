#pragma once
// The app-wide manager: one instance for the run, kept across scene loads. Its
// overlay floats above every scene: the in-toy buttons (settings, home, next
// toy), the shared settings panel and the loading overlay.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"

namespace shell {
class loading;
}

namespace shell {

// The only scene name the shell itself names.
inline constexpr std::string_view main_menu_scene = "MainMenu";

class Gamemanager : public engine::Behaviour {
 public:
  static inline engine::Handle<Gamemanager> instance;

  // Editor-set: the overlay.
  engine::Handle<engine::Object> setting_btn, home_btn, nextlvl_btn;
  engine::Handle<engine::Object> settingPanel;
  engine::Handle<loading> _loading;
  engine::Handle<engine::AudioSource> click;
  engine::Handle<engine::UiImage> nextlvl_img;
  engine::Handle<engine::Object> adIcons;
  // Editor-set: one thumbnail per catalogue entry, in catalogue order.
  std::vector<engine::SpritePtr> lvlsp;

  bool isPause = false;
  std::string nextSceneName;
  int index = 0;
  static int scroll_value;
  static int countCream;
  int countScene = 0;
  bool isBubblead = false;
  std::vector<int> orderArray;
  std::vector<engine::SpritePtr> sortedObjects;
  bool isgameplay = false;

  // The per-scene set-up every toy's controller (and the menu) calls once when it starts.
  void Init();
  void EnableNextBtn();
  void DisableNextLvlBtn();
  // The in-toy settings button.
  void Setting();
  void Home();
  // The next-toy button.
  void sceneChange();
  void VideoWatches();
  void GetTheNextScene();
  void PlayClickSound();
  void SortLevelArrays();

  // The loading overlay is up (a scene switch is under way).
  [[nodiscard]] bool loading_shown() const;

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  void show_loading();
  // lvlsp as authored, so every sort starts from the authored order.
  std::vector<engine::SpritePtr> authored_lvlsp_;
  bool authored_kept_ = false;
};

}  // namespace shell
