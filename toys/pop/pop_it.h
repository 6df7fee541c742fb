#pragma once
// The pop-it board toy: one silicone board is shown at a time; touching or
// dragging over its bubbles presses them in, each once, with a pop and a
// pulse, while a counter shows how many are down. A full board chimes, a
// colour wash sweeps over it, every bubble springs back and the next unlocked
// board takes its place. A row of buttons picks a board; all but the first
// are unlocked by a rewarded ad (the "PopIts" item collection).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "shell/item_collection.h"

namespace engine {
class Animator;
class AudioSource;
class SkinnedMeshRenderer;
class Text;
class UiImage;
}  // namespace engine

namespace toys {

// The tag on every bubble's collider.
inline constexpr const char* kPopTag = "pop";
// The fill animation's boolean parameter.
inline constexpr const char* kFillerParameter = "filler";

// One bubble: blend shape 0 of its mesh is the pressed (sunk) shape.
class Pop : public engine::Cloneable<Pop> {
 public:
  // Blend weight per second while the bubble goes down, and while it comes back.
  static constexpr float kPressSpeed = 750;
  static constexpr float kReleaseSpeed = 1500;

  engine::Handle<engine::SkinnedMeshRenderer> s_rend;
  bool isBlend = false;   // pressed
  float blendValue = 0;   // the current weight, 0 to about 100

  void SizeIncrease() { isBlend = true; }
  void SizeDecrease() { isBlend = false; }

 protected:
  void awake() override;
  void on_enable() override;
  // The weight follows in the frame of the press.
  void late_update() override;
};

// One board.
class PopIt : public engine::Cloneable<PopIt> {
 public:
  int PopCount = 0;  // the bubbles on the board
};

// The scene's controller.
class PopController : public engine::Behaviour {
 public:
  // Times of the completion sequence, from the press of the last bubble.
  static constexpr float kSuccessAt = 0.25f;
  static constexpr float kResetAt = 0.95f;
  static constexpr float kFillerOffAt = 1.15f;
  static constexpr float kControlsBackAt = 1.85f;
  // Times of a board change, from its start.
  static constexpr float kChangeFillerOnAt = 0.1f;
  static constexpr float kChangeSwapAt = 0.8f;
  static constexpr float kChangeControlsAt = 1.5f;

  PopController();

  // --- Editor-set ---
  std::vector<engine::Handle<engine::Object>> popIts;  // the boards, one per item
  int popCout = 0;                                      // the board shown at the start
  engine::Handle<engine::Text> showCount;
  engine::Handle<engine::UiImage> filler;  // carries the fill animation's animator
  // Child i is board i's button; its child 0 is the lock badge.
  engine::Handle<engine::Object> btn_transform;
  engine::ClipPtr popfx, successfx;
  engine::Handle<engine::AudioSource> audiosource;

  // --- State ---
  int _popHitCount = 0;
  bool isControllable = false;
  std::vector<engine::Handle<Pop>> pop;  // pressed since the last reset, each once
  engine::Handle<PopIt> current_PopIt;
  engine::Handle<engine::Animator> anim;
  int counterIndex = 0;
  int selectedIndex = 0;
  bool ischeck = false;

  // --- Operations ---
  // Item button _index.
  void PopItsSelection(int _index);
  // The reward callback of the rewarded ad.
  void Rewarded();
  // Shows board index, hides the others.
  void PopEnable(int index);
  // Steps to the next unlocked board after counterIndex while ischeck is set.
  void NextpopIts();
  // Starts a board change to index.
  void Change(int index, bool isfromselection);

  [[nodiscard]] const shell::ItemCollection& items() const { return items_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void ShowCounter();
  void PressBubble(Pop& bubble);
  void ReleaseAll();
  void SetFiller(bool on);
  void SelectUnlocked(int index);
  void SetSelected(int index);
  engine::Routine Completion();
  engine::Routine ChangeRoutine(int index, bool isfromselection);
  // Waits until `seconds` have passed since `from` (game time).
  [[nodiscard]] engine::WaitSeconds Until(double from, float seconds) const;

  shell::ItemCollection items_;
};

}  // namespace toys
