#pragma once
// The fence painting toy: an endless fence. A bare section rises into place
// with a puff of dust; the player drags a paint roller over it and the erase
// mask on the section takes the paint wherever the roller goes, the roller
// spinning and rolling while it is on the fence. At 98 % painted the section
// is finished, the roller jumps home, the metre counter goes up, the painted
// section slides left while the ground and the hills scroll, and a new bare
// section rises at the right.
//
// The sections' coordinates are in their parent's units (reference pixels);
// a section's picture carries the mask and the trigger named "FencePaint"
// that tells the roller it is on the fence.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/collider_pointer_events.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_event.h"
#include "kit/erase_mask.h"

namespace engine {
class Animator;
class ParticleSystem;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace kit {
class FenceSoundManager;
}  // namespace kit

namespace toys {

// The painted share at which a section counts as done (250/255 on the mask's steps).
inline constexpr float kFencePaintDone = 0.98f;
// The name of a section's trigger, which the roller looks for.
inline constexpr const char* kFencePaintTrigger = "FencePaint";
// A section's places and size, in the fence parent's units.
inline constexpr float kFenceX = 611;
inline constexpr float kFenceBelowY = -496;
inline constexpr float kFenceY = 788;
inline constexpr float kFenceDoneX = -72;
inline constexpr float kFenceGoneX = -672;
inline constexpr float kFenceScale = 83.57142f;
inline constexpr float kFenceBgStep = -400;  // the background strip's x per section
inline constexpr float kFenceSlideSeconds = 0.3f;
inline constexpr float kFenceRiseSeconds = 0.3f;
// The roller's jump home.
inline constexpr float kRollerJumpHeight = 1.5f;
inline constexpr float kRollerJumpSeconds = 0.5f;

class FenceDrag;

// Scrolls a tiled picture sideways: its sprite's texture rectangle starts at OffsetY.
class TextureWrap : public engine::Cloneable<TextureWrap> {
 public:
  float ScrollSpeed = 0;  // texture widths per second
  float OffsetY = 0;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Handle<engine::SpriteRenderer> rawImage;
  engine::SpritePtr mat;  // this picture's own sprite, whose rectangle moves
};

class FenceManager : public engine::Behaviour {
 public:
  static inline engine::Handle<FenceManager> instance;
  // The roller is on a section (set and cleared by the roller).
  static inline bool isPainting = false;

  // --- Editor-set ---
  engine::Handle<engine::Object> Fence;  // the section template
  engine::Handle<engine::Object> fenceParent;
  engine::Handle<engine::Object> roller;
  engine::Handle<TextureWrap> grass, grass2, bg;
  engine::Handle<engine::ParticleSystem> dust;
  engine::Handle<kit::FenceSoundManager> FenceSoundManager;
  engine::Handle<engine::Text> text;
  engine::Handle<engine::Object> whiteFence;
  engine::Handle<engine::Object> BgObj;
  engine::Handle<FenceDrag> handle;
  // The sections' sorting order: the bare wood at it, the paint one above; a
  // section in front of another draws two above.
  int sectionOrder = 0;

  // --- State ---
  std::vector<engine::Handle<engine::Object>> listFence;
  engine::Handle<engine::Object> fenceInts;
  engine::Handle<kit::EraseProgress> _FencePaintEaraseProgress;
  int count = 0;

  void instFence();
  void FencePaintProgress(float progress);
  void CompFencePaint();
  // The counter as shown: the count and "M", no leading zero.
  [[nodiscard]] static std::string MetreText(int count);

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  void Attach();
  void Detach();
  void SetScrolling(bool on);
  void SetOrder(engine::Object* section, int order);
  [[nodiscard]] kit::EraseMask* MaskOf(engine::Object* section) const;
};

// On the roller handle: press, drag and release, the jump home, and the
// "FencePaint" triggers it meets.
class FenceDrag : public engine::Cloneable<FenceDrag>,
                  public engine::PointerListener,
                  public engine::ContactListener2D {
 public:
  bool is_allowed_to_return = true;
  engine::Vec3 old_position{0.0f};  // the rest place, taken at each press
  engine::Vec3 old_scale{1.0f};
  engine::Vec3 offset{0.0f};
  engine::UiEvent<> ActionDownEvent;
  engine::UiEvent<> ActionMoveEvent;
  engine::UiEvent<> ActionUpEvent;
  engine::Handle<kit::FenceSoundManager> fSound;  // editor-set

  // Sends the roller home after a finished section.
  void callOnCompelete();
  // Lets go as a lift does (the ad panel's block): home, silent, not spinning.
  void Release();
  [[nodiscard]] bool held() const { return held_; }

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;
  void on_trigger_enter_2d(engine::Collider2D& other) override;
  void on_trigger_exit_2d(engine::Collider2D& other) override;

 private:
  // The jump home, once per press: a drag under the ad panel, a release and a
  // finished section all ask for it, and only the first asks start it.
  void ReturnJump();
  void StopRolling();
  void SetRollerSpin(bool on);
  [[nodiscard]] engine::Vec3 PointerWorld(engine::Vec2 screen);

  bool held_ = false;
  bool returned_ = true;  // this press has had its jump home
};

}  // namespace toys
