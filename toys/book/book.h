#pragma once
// The book toy's behaviours: the controller that shows one book of several
// (each a LeafTurner) and unlocks the others through rewarded ads, the
// automatic turner of one leaf (PageFlipper) and the two drivers that turn
// pages without a finger, AutoFlip for a LeafTurner and AutoFlip1 for a
// Book1. A driver never fights a finger: it starts a turn only while the
// book is idle, and a turn it started is never pulled to the pointer.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/book1.h"
#include "kit/leaf_turner.h"
#include "shell/item_collection.h"

namespace toys {

// The key prefix of the books' unlocks: "books0", "books1", ...
inline constexpr const char* kBooksPrefix = "books";

class PageController : public engine::Behaviour {
 public:
  // One button per book: child 0 its selection outline, child 2 its lock badge.
  std::vector<engine::Handle<engine::Object>> btns;
  // The books in the same order, each carrying a LeafTurner.
  std::vector<engine::Handle<engine::Object>> books;
  int startindex = 0;   // 1 once the first book has been shown
  int prev = 0;         // the book on show
  int selectIndex = 0;  // the book asked for last

  // Bound to the book buttons, each with its index.
  void SelectBook(int index);
  void Book(int index);
  void Outline(int index);
  // The rewarded callback.
  void WatchAdBooks();

  [[nodiscard]] shell::ItemCollection* items() const { return items_.get(); }
  // The turner of book i, or null.
  [[nodiscard]] kit::LeafTurner* turner(int index) const;

 protected:
  void awake() override;
  void start() override;

 private:
  std::unique_ptr<shell::ItemCollection> items_;
};

// Turns one leaf of a LeafTurner along a fixed path: the corner sweeps from
// one bottom corner over the spine's top to the other in `duration`.
class PageFlipper : public engine::Behaviour {
 public:
  float duration = 0;
  engine::Handle<kit::LeafTurner> book;
  bool isFlipping = false;
  std::function<void()> finish;
  float elapsedTime = 0;
  float xc = 0, pageWidth = 0, pageHeight = 0;
  kit::FlipMode flipMode = kit::FlipMode::RightToLeft;

  // Starts the turn; false (and nothing done) when the book refuses it.
  static bool FlipPage(kit::LeafTurner& book, float duration, kit::FlipMode mode, std::function<void()> OnComplete);

 protected:
  void update() override;

 private:
  [[nodiscard]] engine::Vec3 at(float x) const;
};

class AutoFlip : public engine::Behaviour {
 public:
  engine::Handle<kit::LeafTurner> ControledBook;  // the one on the same object when unset
  kit::FlipMode Mode = kit::FlipMode::RightToLeft;
  float PageFlipTime = 1;
  float DelayBeforeStart = 0;
  float TimeBetweenPages = 5;
  bool AutoStartFlip = true;
  bool flippingStarted = false;
  bool isPageFlipping = false;
  float elapsedTime = 0;
  float nextPageCountDown = 0;

  void StartFlipping();
  void FlipRightPage();
  void FlipLeftPage();

 protected:
  void start() override;
  void update() override;

 private:
  bool flip(kit::FlipMode mode);
};

class AutoFlip1 : public engine::Behaviour {
 public:
  kit::FlipMode Mode = kit::FlipMode::RightToLeft;
  float PageFlipTime = 1;
  float TimeBetweenPages = 1;
  float DelayBeforeStarting = 0;
  bool AutoStartFlip = true;
  engine::Handle<kit::Book1> ControledBook;  // the one on the same object when unset
  int AnimationFramesCount = 40;
  bool isFlipping = false;

  void StartFlipping();
  void FlipRightPage();
  void FlipLeftPage();
  // Turns page after page to the end in the chosen direction, each turn
  // wholly finished before the next.
  engine::Routine FlipToEnd();
  // Listens on the book's OnFlip.
  void PageFlipped();

 protected:
  void start() override;
  void on_destroy() override;

 private:
  struct Path {
    float frameTime = 0, xc = 0, xl = 0, h = 0, dx = 0;
    [[nodiscard]] engine::Vec3 at(float x) const;
  };
  [[nodiscard]] Path path() const;
  engine::Routine turn(Path p, kit::FlipMode mode);
  int listener_ = 0;
  engine::RoutineId toEnd_;
};

// What a press on a book's corner area does: a turn the finger holds, with a
// light tap felt, unless the ad panel blocks input.
void PressBookCorner(kit::LeafTurner& book, int pointer, bool right);

}  // namespace toys
