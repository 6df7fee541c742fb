#pragma once
// A book whose pages are sprites swapped into four fixed images: the flat
// left and right pages (LeftNext, RightNext) and the two faces of the
// turning leaf (Left, Right). The same fold as LeafTurner curls the leaf
// under the finger; on release it completes (and slides the turned face onto
// the right-hand page's place) or falls back, in short steps. A looping
// sound swells while a corner is held.
//
// One turn at a time: while a leaf is held, released in steps or sliding
// away, every other press is refused, and only the finger that began a drag
// is followed or can let it go. OnFlip is heard once per completed turn,
// when the turn has wholly finished (the slide included): whoever uses the
// book (a toy peeling a film, say) listens there, and the book needs nobody.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"
#include "kit/page_curl.h"

namespace engine {
class AudioSource;
class Canvas;
class Object;
class RectTransform;
class UiImage;
}  // namespace engine

namespace kit {

class Book1 : public engine::Behaviour {
 public:
  engine::Handle<engine::Canvas> canvas;  // the nearest canvas above when unset
  engine::Handle<engine::RectTransform> BookPanel;
  engine::SpritePtr background;              // shown where no page exists
  std::vector<engine::SpritePtr> bookPages;  // one per page side
  bool interactable = true;
  bool enableShadowEffect = true;
  engine::SpritePtr leftBlackLayer;
  int currentPage = 0;                                          // the right-hand page
  engine::Handle<engine::UiImage> ClippingPlane, NextPageClip;  // masks
  engine::Handle<engine::UiImage> Shadow, ShadowLTR;
  engine::Handle<engine::UiImage> Left, LeftNext, Right, RightNext;
  engine::SpritePtr parent;  // put on LeftNext during a backward turn
  engine::UiEvent<> OnFlip;
  float radius1 = 0, radius2 = 0;
  engine::Vec3 sb{0.0f}, st{0.0f}, c{0.0f}, ebr{0.0f}, ebl{0.0f}, f{0.0f};
  bool pageDragging = false;
  FlipMode mode = FlipMode::RightToLeft;
  engine::Handle<engine::Object> indicator;          // the drag hint, hidden once a drag follows the finger
  engine::Handle<engine::AudioSource> audiosouyrce;  // the looping peel sound
  engine::ClipPtr peel;                              // once per completed turn
  engine::RoutineId currentCoroutine;                // the running release steps
  bool isLoop = false;                               // the loop should be heard

  // Pointer wiring: a press on a corner area, and the lift of that pointer.
  void OnMouseDragRightPage(int pointer = engine::mouse_pointer_id);
  void OnMouseDragLeftPage(int pointer = engine::mouse_pointer_id);
  void OnMouseRelease(int pointer = engine::mouse_pointer_id);
  // Lets go of a leaf a finger holds, as its lift would (the ad panel's block).
  void LetGo();

  // Starting a turn at a panel point; false when it is refused (a turn is
  // under way, or there is no page that way).
  bool DragRightPageToPoint(engine::Vec3 point);
  bool DragLeftPageToPoint(engine::Vec3 point);
  void UpdateBookRTLToPoint(engine::Vec3 followLocation);
  void UpdateBookLTRToPoint(engine::Vec3 followLocation);
  void ReleasePage();
  void Flip();
  void UpdateSprites();
  // Back to a page with no turn under way, the turning faces hidden: a new
  // film on a new box starts here.
  void ResetToPage(int page);

  [[nodiscard]] int TotalPageCount() const { return int(bookPages.size()); }
  // A turn is held, released or finishing: no other may start.
  [[nodiscard]] bool busy() const { return pageDragging || releasing_ || sliding_; }
  [[nodiscard]] bool followsPointer() const { return heldPointer_ != kNoPointer; }
  [[nodiscard]] engine::Vec3 EndBottomLeft() const { return ebl; }
  [[nodiscard]] engine::Vec3 EndBottomRight() const { return ebr; }
  [[nodiscard]] float Height() const;
  [[nodiscard]] engine::Vec3 transformPoint(engine::Vec2 mouseScreenPos) const;

 protected:
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  static constexpr int kNoPointer = -1000;
  void measure();
  void pose(engine::Vec3 follow);
  void fall_back();
  void finish_release();
  void end_slide();
  [[nodiscard]] engine::SpritePtr page(int index) const;
  engine::Routine release_steps(engine::Vec3 target);
  int heldPointer_ = kNoPointer;
  bool releasing_ = false;
  bool completes_ = false;  // what the running release steps end in
  bool sliding_ = false;
  float slide_ = 0;
  engine::Vec3 slideFrom_{0.0f}, slideTo_{0.0f};
};

}  // namespace kit
