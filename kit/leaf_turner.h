#pragma once
// A flat, two-page book of leaves drawn with UI images. The player turns a
// leaf by dragging its bottom outer corner: the leaf folds along a line that
// follows the finger, the flap shows the leaf's back, the uncovered part
// shows the page underneath and soft shadows follow the fold. On release the
// leaf completes its turn or falls back, animated.
//
// One turn at a time: while a leaf is held, released or turned by a driver,
// every other press is refused, and only the finger that began a drag is
// followed or can let it go. Turns stay inside the leaves and the book's
// turning range.
//
// Scene wiring: a press on a corner area calls OnMouseDragRightPage /
// OnMouseDragLeftPage with the pressing pointer, its lift OnMouseRelease with
// the same pointer; OnFlip is heard after every completed turn. A driver
// (an automatic turner) calls DragRightPageToPoint and the pose updates itself.
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"
#include "kit/page_curl.h"

namespace engine {
class AudioSource;
class Canvas;
class Object;
class RectTransform;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace kit {

// A leaf: its front (seen while it lies on the right) and its back. Each
// carries an image and a canvas group; both pivot on their bottom-left corner.
struct Paper {
  engine::Handle<engine::Object> Front;
  engine::Handle<engine::Object> Back;
};

namespace BookUtility {
// Alpha 1 and taking pointers.
void ShowPage(engine::Object& page);
// Alpha 0, letting pointers through, and first among its siblings.
void HidePage(engine::Object& page);
// World position and rotation, and local scale.
void CopyTransform(const engine::Transform& from, engine::Transform& to);
}  // namespace BookUtility

// A value animated from `from` to `to` with a quadratic ease-out; added on
// demand to the book's object and re-armed by each ValueTo.
class Tween : public engine::Behaviour {
 public:
  engine::Vec3 from{0.0f}, to{0.0f};
  float duration = 0;
  std::function<void(engine::Vec3)> onUpdate;  // called with every new value
  std::function<void()> finish;
  float elapsedtime = 0;
  bool working = false;

  static Tween* ValueTo(engine::Object& obj, engine::Vec3 from, engine::Vec3 to, float duration,
                        std::function<void(engine::Vec3)> update, std::function<void()> finish);
  [[nodiscard]] static engine::Vec3 QuadOut(engine::Vec3 start, engine::Vec3 end, float duration, float elapsedTime);

 protected:
  void update() override;
};

class LeafTurner : public engine::Behaviour {
 public:
  engine::Handle<engine::Canvas> canvas;  // found at start: the outermost canvas above the book
  engine::Handle<engine::RectTransform> BookPanel;
  engine::Handle<engine::UiImage> ClippingPlane;  // a mask: the near side of the fold
  engine::Handle<engine::UiImage> Shadow, ShadowLTR;
  engine::Handle<engine::UiImage> LeftPageShadow, RightPageShadow;
  engine::Handle<engine::RectTransform> LeftPageTransform, RightPageTransform;
  bool interactable = true;
  bool enableShadowEffect = true;
  bool hasTransparentPages = true;
  int currentPaper = 0;  // the first leaf lying on the right
  std::vector<Paper> papers;
  engine::Handle<engine::Text> pagetxt;
  engine::UiEvent<> OnFlip;  // a turn completed
  int StartFlippingPaper = 0;
  int EndFlippingPaper = 1;
  engine::Handle<engine::UiImage> Left, Right;  // the turning leaf's front and back
  FlipMode mode = FlipMode::RightToLeft;
  bool pageDragging = false;
  bool tweening = false;  // the release animation runs
  engine::ClipPtr flip;
  engine::Handle<engine::AudioSource> audiosource;
  float radius1 = 0, radius2 = 0;
  engine::Vec3 sb{0.0f}, st{0.0f}, c{0.0f}, ebr{0.0f}, ebl{0.0f}, f{0.0f};
  // Whether this book tells the game a toy has started (Gamemanager.Init):
  // one book of a scene of several does, so showing another later does not
  // start the toy's overlay over again.
  bool initsGame = true;

  // Pointer wiring: a press on a corner area, and the lift of that pointer.
  void OnMouseDragRightPage(int pointer = engine::mouse_pointer_id);
  void OnMouseDragLeftPage(int pointer = engine::mouse_pointer_id);
  void OnMouseRelease(int pointer = engine::mouse_pointer_id);
  // Lets go of a leaf a finger holds, as its lift would (the ad panel's block).
  void LetGo();

  // Starting a turn at a panel point; false when it is refused (a turn is
  // under way, or no leaf may turn that way).
  bool DragRightPageToPoint(engine::Vec3 point);
  bool DragLeftPageToPoint(engine::Vec3 point);
  void UpdateBookRTLToPoint(engine::Vec3 followLocation);
  void UpdateBookLTRToPoint(engine::Vec3 followLocation);
  void ReleasePage();
  void Flip();
  void UpdatePages();
  void ShowPageNo();

  [[nodiscard]] int CurrentPaper() const { return currentPaper; }
  // A different value is held inside the turning range and the leaves.
  void SetCurrentPaper(int value);
  // Whether a leaf may start turning forward or back now.
  [[nodiscard]] bool CanFlipForward() const;
  [[nodiscard]] bool CanFlipBackward() const;
  // A turn is held, released or driven: no other may start.
  [[nodiscard]] bool busy() const { return pageDragging || tweening; }
  // The pointer whose drag the book follows, or none.
  [[nodiscard]] bool followsPointer() const { return heldPointer_ != kNoPointer; }

  [[nodiscard]] engine::Vec3 EndBottomLeft() const { return ebl; }
  [[nodiscard]] engine::Vec3 EndBottomRight() const { return ebr; }
  [[nodiscard]] float Height() const;
  [[nodiscard]] engine::Vec3 transformPoint(engine::Vec3 global) const;
  [[nodiscard]] engine::Vec3 transformPointMousePosition(engine::Vec2 mouseScreenPos) const;

 protected:
  void start() override;
  void update() override;

 private:
  static constexpr int kNoPointer = -1000;
  void measure();
  void pose(engine::Vec3 follow);
  void fall_back();
  void play_flip();
  void tween_to(engine::Vec3 target, bool completes);
  [[nodiscard]] bool pointer_position(engine::Vec2& out) const;
  void place_on_panel(engine::Transform& t, engine::Vec3 panel_point) const;
  void set_local_z(engine::Transform& t, float degrees) const;
  int heldPointer_ = kNoPointer;
};

}  // namespace kit
