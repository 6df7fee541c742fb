#pragma once
// The pop-it toys: one animal-shaped 3D pop toy is in play at a time. Five
// of its bubbles light up and the player must press exactly those; each
// right press sinks the bubble with a pop and a pulse. Five right presses
// throw confetti, win the turn, spin the toy once and light five new
// bubbles; a wrong press buzzes, flashes a red mark and restarts the turn
// with a spin. A row of buttons picks the animal; all but the first two are
// unlocked by a rewarded ad (the "PopItToys" item collection).
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "shell/item_collection.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class SkinnedMeshRenderer;
class Text;
}  // namespace engine

namespace toys {

// The tag on every bubble's collider.
inline constexpr const char* kPopItToyTag = "PopItToy";

// A pattern index drawn uniformly from `count` patterns that differs from
// `last`. With one pattern it is that one; with none, -1.
[[nodiscard]] int draw_other_pattern(int count, int last);

// One bubble: blend shape 0 of its mesh is the pressed shape; child 0 is the
// light shown while it is lit.
class EachPopItToy : public engine::Cloneable<EachPopItToy> {
 public:
  static constexpr float kPressSpeed = 750;
  static constexpr float kReleaseSpeed = 1500;

  engine::Handle<engine::SkinnedMeshRenderer> s_rend;
  bool isactive = false;  // lit, to be pressed
  bool isBlend = false;   // pressed
  float blendValue = 0;
  bool isHitted = false;  // touched in this turn

  void ShowLight(bool on);
  [[nodiscard]] bool light_shown() const;
  // Every mark cleared and the light off.
  void ClearMarks();

 protected:
  void awake() override;
  void late_update() override;
};

// One lighting pattern: bubble positions in a model's `rend`.
class GenerateRandomNumber : public engine::Cloneable<GenerateRandomNumber> {
 public:
  std::vector<int> randomnumber;
};

class PopItToyGameController;

// One model: its bubbles in pattern order.
class PopItToy : public engine::Cloneable<PopItToy> {
 public:
  std::vector<engine::Handle<EachPopItToy>> rend;
  engine::Handle<PopItToyGameController> _popItGameController;
  int random = 0;  // the pattern used last

  // Every bubble's marks cleared and its light off.
  void ClearAll();
  [[nodiscard]] EachPopItToy* bubble(int position) const;
};

// The scene's controller.
class PopItToyGameController : public engine::Behaviour {
 public:
  static constexpr int kPressesToWin = 5;
  static constexpr float kCelebrateAfter = 0.25f;
  static constexpr float kWonAfter = 0.5f;
  static constexpr float kWrongAfter = 0.25f;
  static constexpr float kSpinSeconds = 2.0f;
  static constexpr float kResetAfter = 1.0f;

  PopItToyGameController();

  // --- Editor-set ---
  engine::Handle<engine::Object> bg_img;
  std::vector<engine::Handle<PopItToy>> _popItToys;
  std::vector<engine::Handle<GenerateRandomNumber>> generated_number;
  std::vector<engine::Handle<engine::Object>> btns;  // child 0 of each is its lock badge
  engine::Handle<engine::AudioSource> audiosource;
  engine::ClipPtr popfx, succes, wrong, confet;
  engine::Handle<engine::Text> counttxt;
  engine::Handle<engine::Object> red;
  engine::Handle<engine::ParticleSystem> confets;

  // --- State ---
  bool isControlable = false;
  int count = 0;
  int tapCount = 0;
  int selectedIndex = 0;  // the model in play: changes only when a pick succeeds

  // --- Operations ---
  // Item button index.
  void Selection(int index);
  // The reward callback of the rewarded ad.
  void OnRewarded();
  // Lights a new pattern on model index.
  void RandomActiveThePlace(int index);
  void NewToyAppear();

  [[nodiscard]] const shell::ItemCollection& items() const { return items_; }
  // Counts up on every wrong press (for the looks).
  [[nodiscard]] int wrong_presses() const { return wrong_presses_; }
  // Counts up on every right press (for the looks).
  [[nodiscard]] int right_presses() const { return right_presses_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void ScaleBackground();
  void Touch(EachPopItToy& bubble);
  void Play(const engine::ClipPtr& clip);
  void ShowCount();
  void ShowModel(int index);
  void PlayModel(int index);
  void ShowUnlocked(int index);
  engine::Routine Celebrate();
  engine::Routine Wrong();
  engine::Routine ResetLater(uint64_t turn, int model);

  shell::ItemCollection items_;
  // Bumped by every pick: a reset still pending from before it does nothing.
  uint64_t turn_ = 0;
  int wrong_presses_ = 0;
  int right_presses_ = 0;
};

}  // namespace toys
