#pragma once
// The pop-it shapes toy: flat, bright pop-it boards cut as a star, a heart
// and animals. Touching or sliding over a dome flips it to its popped
// picture with a pop and a pulse; a board fully popped chimes, a colour wash
// sweeps over it and the next unlocked shape comes up, every dome up again.
// A row of buttons picks a shape; all but the first are unlocked by a
// rewarded ad (the "PopItShapes" item collection).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"
#include "shell/item_collection.h"

namespace engine {
class Animator;
class AudioSource;
class Canvas;
class SpriteRenderer;
}  // namespace engine

namespace toys {

// The tag on every dome's collider.
inline constexpr const char* kShapeDomeTag = "Pop";
// The fill animation's boolean parameter.
inline constexpr const char* kIsFillParameter = "IsFill";

// One dome.
class PopItShapeChild : public engine::Cloneable<PopItShapeChild> {
 public:
  bool IsPoped = false;
  engine::Handle<engine::SpriteRenderer> Pop;
  engine::SpritePtr poped, unPoped;

  // Popped picture on, or up again.
  void SetPopped(bool popped);

 protected:
  void awake() override;
};

// One shape: its domes.
class PopItShape : public engine::Cloneable<PopItShape> {
 public:
  std::vector<engine::Handle<PopItShapeChild>> _popItsChild;

  // Every dome up.
  void ResetAll();
};

// The scene's controller.
class PopItShapeController : public engine::Behaviour {
 public:
  // Times of the completion, from the last pop.
  static constexpr float kStepAt = 0.3f;
  static constexpr float kFillOffAt = 0.4f;
  static constexpr float kResumeAt = 0.9f;
  // The fill canvas's sorting order while it plays, and otherwise.
  static constexpr int kFillOrderShown = 10;
  static constexpr int kFillOrderHidden = -1;

  PopItShapeController();

  // --- Editor-set ---
  engine::Handle<engine::Object> bg_transform;              // scaled to the screen at start
  std::vector<engine::Handle<engine::Object>> _selectionBtns;  // child 1 of each is its lock badge
  std::vector<engine::Handle<engine::Object>> popIts;         // the shapes, one per item
  engine::Handle<engine::Animator> fill_anim;
  engine::Handle<engine::Canvas> filler_canvas;
  engine::Handle<engine::AudioSource> audioSource;
  std::vector<engine::ClipPtr> pop_Sfx;
  engine::ClipPtr success_Sfx, click_Sfx;

  // --- State ---
  int PopIndex = 0;  // domes popped on the shown shape
  bool ispuase = false;
  int selectedIndex = 0;
  int popIndex = 0;  // the shown shape
  bool isLoop = false;  // the completion's step to the next shape is still due
  engine::Handle<PopItShape> currentPopIts;

  // --- Operations ---
  // Item button index.
  void Selection(int index);
  // The reward callback of the rewarded ad.
  void UnlockNewPopIts();
  // Resets the shape shown until now, shows shape index and hides the others.
  void SelectPopIts(int index);
  // The completion's step: the next unlocked shape after popIndex, wrapping.
  void NextUnlockedShape();

  [[nodiscard]] const shell::ItemCollection& items() const { return items_; }
  // Domes on the shown shape.
  [[nodiscard]] int dome_count() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void ScaleBackground();
  void PopDome(PopItShapeChild& dome);
  void ShowPicked(int index);
  void SetFill(bool on);
  void Play(const engine::ClipPtr& clip);
  engine::Routine Completion();
  [[nodiscard]] engine::WaitSeconds Until(double from, float seconds) const;

  shell::ItemCollection items_;
};

}  // namespace toys
