/*
 * Shows one of several books at a time and turns leaves, either by a press on a corner or through
 * drivers that move the corner themselves. A choice goes through the item collection, whose
 * selector moves the outline and swaps the visible book. AutoFlip counts time in its update and
 * hands each turn to a PageFlipper on the book's object, which sweeps the corner and reports back
 * through a callback. AutoFlip1 does similar work with routines: one walks the pages, another
 * plays a single turn, and the shared isFlipping flag ties them together.
 */
#include "toys/book/book.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/haptics/haptics.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"

namespace toys {

using engine::Vec3;
using kit::FlipMode;

// --- PageController ---

void PageController::awake() {
  items_ = std::make_unique<shell::ItemCollection>(kBooksPrefix);
  std::vector<engine::Object*> buttons;
  for (const auto& b : btns) buttons.push_back(b.get());
  items_->set_buttons(buttons);
  items_->set_selector([this](int index) {
    Outline(index);
    Book(index);
  });
  // Book 0 is free.
  items_->SetUp(engine());
}

void PageController::start() {
  items_->ShowBadges(engine());
  Book(0);
}

kit::LeafTurner* PageController::turner(int index) const {
  if (index < 0 || index >= int(books.size()) || !books[size_t(index)]) return nullptr;
  return books[size_t(index)]->get_component<kit::LeafTurner>();
}

// An index out of range or a dead handle leaves the current book on show. The first call has
// nothing to hide, so it only activates its book and returns.
void PageController::Book(int index) {
  if (index < 0 || index >= int(books.size()) || !books[size_t(index)]) return;
  if (startindex == 0) {
    books[size_t(index)]->set_active(true);
    prev = index;
    startindex = 1;
    return;
  }
  // Hiding comes before showing so that choosing the book already on show leaves it active; the
  // other order would switch it off.
  if (prev >= 0 && prev < int(books.size()) && books[size_t(prev)]) books[size_t(prev)]->set_active(false);
  books[size_t(index)]->set_active(true);
  prev = index;
  // Each book kept its own leaf while hidden.
  if (kit::LeafTurner* t = turner(index)) t->ShowPageNo();
}

void PageController::SelectBook(int index) {
  selectIndex = index;
  items_->Select(engine(), index);
}

// An index that matches no button, such as -1, clears every outline that exists.
void PageController::Outline(int index) {
  for (size_t i = 0; i < btns.size(); ++i) {
    engine::Object* b = btns[i].get();
    if (!b || b->transform().child_count() == 0) continue;
    b->transform().child(0)->object().set_active(int(i) == index);
  }
}

void PageController::WatchAdBooks() {
  // The collection is pointed at the last book asked for before the reward is handled, since
  // another item may have been its selected one until now.
  items_->set_selected_index(selectIndex);
  items_->Rewarded(engine());
}

// --- A press on a corner ---

void PressBookCorner(kit::LeafTurner& book, int pointer, bool right) {
  if (ad_panel_open()) return;
  if (right)
    book.OnMouseDragRightPage(pointer);
  else
    book.OnMouseDragLeftPage(pointer);
  // The tap is tested after the drag call: it is felt only if the book now follows the pointer, so
  // a press that starts no such turn stays silent.
  if (book.followsPointer() && shell::vibration_on(book.engine()))
    book.engine().service<engine::Haptics>().haptic(engine::HapticKind::light_impact);
}

// --- PageFlipper ---

bool PageFlipper::FlipPage(kit::LeafTurner& book, float duration, FlipMode mode, std::function<void()> OnComplete) {
  // The flipper lives on the book's own object and is reused from turn to turn, so each field is
  // set afresh here, before the first drag call needs the path.
  engine::Object& o = book.object();
  auto* pf = o.get_component<PageFlipper>();
  if (!pf) pf = o.add_component<PageFlipper>();
  pf->set_enabled(true);
  pf->book = &book;
  pf->isFlipping = true;
  pf->finish = std::move(OnComplete);
  pf->duration = duration - book.engine().time().delta_time();
  const Vec3 ebl = book.EndBottomLeft(), ebr = book.EndBottomRight();
  pf->xc = (ebl.x + ebr.x) / 2;
  pf->pageWidth = (ebr.x - ebl.x) / 2;
  pf->pageHeight = std::abs(ebr.y);
  pf->flipMode = mode;
  pf->elapsedTime = 0;
  const bool started = mode == FlipMode::RightToLeft ? book.DragRightPageToPoint(pf->at(pf->xc + 0.99f * pf->pageWidth))
                                                     : book.DragLeftPageToPoint(pf->at(pf->xc - 0.99f * pf->pageWidth));
  // A refused turn is rolled back and its callback dropped, so OnComplete is not called and the
  // caller must rely on the returned false.
  if (!started) {
    pf->isFlipping = false;
    pf->finish = nullptr;
    pf->set_enabled(false);
  }
  return started;
}

// A parabola with its top at the spine: height 0 at xc, -pageHeight at either end. With pageWidth
// 4 and pageHeight 6, a point 2 from the spine lies at -1.5.
Vec3 PageFlipper::at(float x) const {
  const float dx = x - xc;
  return Vec3(x, pageWidth > 0 ? dx * dx * (-pageHeight / (pageWidth * pageWidth)) : 0.0f, 0);
}

void PageFlipper::update() {
  if (!isFlipping) return;
  kit::LeafTurner* b = book.get();
  if (!b) {
    isFlipping = false;
    set_enabled(false);
    return;
  }
  elapsedTime += engine().time().delta_time();
  if (elapsedTime >= duration) {
    b->Flip();
    isFlipping = false;
    set_enabled(false);
    // The callback is moved out and the state cleared before it runs, because it may start another
    // turn on this same component, whose new finish must not be wiped afterwards.
    auto done = std::move(finish);
    finish = nullptr;
    if (done) done();
    return;
  }
  // d runs from +pageWidth through 0 to -pageWidth. With duration 1 and pageWidth 4, a quarter
  // second in gives 2. A duration of zero or less has already returned above, so the division is
  // sound.
  const float d = (0.5f - elapsedTime / duration) * 2 * pageWidth;
  if (flipMode == FlipMode::RightToLeft)
    b->UpdateBookRTLToPoint(at(xc + d));
  else
    b->UpdateBookLTRToPoint(at(xc - d));
}

// --- AutoFlip ---

void AutoFlip::start() {
  if (!ControledBook) ControledBook = object().get_component<kit::LeafTurner>();
  if (AutoStartFlip) StartFlipping();
}

void AutoFlip::StartFlipping() {
  flippingStarted = true;
  elapsedTime = 0;
  nextPageCountDown = 0;
}

bool AutoFlip::flip(FlipMode mode) {
  kit::LeafTurner* book = ControledBook.get();
  if (!book) return false;
  // The callback is stored on the book's object, which may outlive this driver, so it holds a
  // handle and checks it instead of keeping a bare pointer.
  engine::Handle<AutoFlip> self(this);
  isPageFlipping = PageFlipper::FlipPage(*book, PageFlipTime, mode, [self] {
    if (self) self->isPageFlipping = false;
  });
  return isPageFlipping;
}

void AutoFlip::update() {
  if (!flippingStarted) return;
  kit::LeafTurner* book = ControledBook.get();
  if (!book) return;
  const float dt = engine().time().delta_time();
  elapsedTime += dt;
  if (elapsedTime <= DelayBeforeStart) return;
  if (book->busy() && !isPageFlipping) {
    // A finger turns the leaf: the next automatic turn waits a full pause after it.
    nextPageCountDown = std::max(nextPageCountDown, TimeBetweenPages);
    return;
  }
  if (nextPageCountDown < 0 && !isPageFlipping) {
    const bool forward = Mode == FlipMode::RightToLeft;
    if (forward ? book->CanFlipForward() : book->CanFlipBackward()) {
      // The countdown covers the turn and the pause after it. With 1 and 5 seconds it becomes 6 +
      // dt, and the subtraction below leaves 6. A refused turn leaves it negative, so the next
      // frame tries again.
      if (flip(Mode)) nextPageCountDown = PageFlipTime + TimeBetweenPages + dt;
    } else {
      flippingStarted = false;
      set_enabled(false);
      return;
    }
  }
  nextPageCountDown -= dt;
}

void AutoFlip::FlipRightPage() {
  kit::LeafTurner* book = ControledBook.get();
  if (isPageFlipping || !book || !book->CanFlipForward()) return;
  engine::Handle<AutoFlip> self(this);
  isPageFlipping = PageFlipper::FlipPage(*book, PageFlipTime, FlipMode::RightToLeft, [self] {
    if (self) self->isPageFlipping = false;
    engine::Log::info("book", "1");
  });
}

void AutoFlip::FlipLeftPage() {
  kit::LeafTurner* book = ControledBook.get();
  if (isPageFlipping || !book || !book->CanFlipBackward()) return;
  engine::Handle<AutoFlip> self(this);
  isPageFlipping = PageFlipper::FlipPage(*book, PageFlipTime, FlipMode::LeftToRight, [self] {
    if (self) self->isPageFlipping = false;
    engine::Log::info("book", "1");
  });
}

// --- AutoFlip1 ---

void AutoFlip1::start() {
  if (!ControledBook) ControledBook = object().get_component<kit::Book1>();
  if (AutoStartFlip) toEnd_ = start_routine(FlipToEnd());
  if (kit::Book1* b = ControledBook.get()) {
    engine::Handle<AutoFlip1> self(this);
    listener_ = b->OnFlip.add_listener([self] {
      if (self) self->PageFlipped();
    });
  }
}

void AutoFlip1::on_destroy() {
  // The listener is taken off only if the book still lives and start had registered one; 0 stands
  // for none.
  if (kit::Book1* b = ControledBook.get(); b && listener_) b->OnFlip.remove_listener(listener_);
}

void AutoFlip1::PageFlipped() {
  isFlipping = false;
}

void AutoFlip1::StartFlipping() {
  // The earlier walk is stopped first, so two of them cannot compete for the same book.
  if (toEnd_) stop_routine(toEnd_);
  toEnd_ = start_routine(FlipToEnd());
}

Vec3 AutoFlip1::Path::at(float x) const {
  const float d = x - xc;
  return Vec3(x, xl > 0 ? d * d * (-h / (xl * xl)) : 0.0f, 0);
}

AutoFlip1::Path AutoFlip1::path() const {
  Path p;
  const kit::Book1* b = ControledBook.get();
  if (!b) return p;
  // At least one frame, so the divisions below hold for a count of zero. With bottom corners at -5
  // and 5 and 40 frames, xl is 4.5 and each step 0.225.
  const int frames = std::max(AnimationFramesCount, 1);
  p.frameTime = PageFlipTime / float(frames);
  p.xc = (b->EndBottomRight().x + b->EndBottomLeft().x) / 2;
  p.xl = (b->EndBottomRight().x - b->EndBottomLeft().x) / 2 * 0.9f;
  p.h = std::abs(b->EndBottomRight().y) * 0.9f;
  p.dx = 2 * p.xl / float(frames);
  return p;
}

engine::Routine AutoFlip1::FlipToEnd() {
  co_await engine::WaitSeconds{DelayBeforeStarting};
  const Path p = path();
  const engine::Handle<kit::Book1> book = ControledBook;
  const auto more = [&] {
    if (!book) return false;
    return Mode == FlipMode::RightToLeft ? book->currentPage < book->TotalPageCount() : book->currentPage > 0;
  };
  while (more()) {
    // Each turn starts once the book is idle and has wholly finished before the next.
    while (book && book->busy()) co_await engine::NextFrame{};
    // Asked again after the wait, since a finger's turn may just have reached the last page.
    if (!more()) break;
    // Raised before the routine starts, because turn lowers it again when the book refuses; set
    // later, it could stay up and hold the loop below.
    isFlipping = true;
    start_routine(turn(p, Mode));
    while (isFlipping || (book && book->busy())) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{TimeBetweenPages};
  }
}

engine::Routine AutoFlip1::turn(Path p, FlipMode mode) {
  kit::Book1* book = ControledBook.get();
  const bool forward = mode == FlipMode::RightToLeft;
  float x = forward ? p.xc + p.xl : p.xc - p.xl;
  const bool started = book && (forward ? book->DragRightPageToPoint(p.at(x)) : book->DragLeftPageToPoint(p.at(x)));
  if (!started) {
    isFlipping = false;
    co_return;
  }
  const engine::Handle<kit::Book1> h(book);
  // The corner is placed before each wait, so the last position is one step short of the far end:
  // from 4.5 in 40 steps of 0.225 it reaches -4.275, and ReleasePage lets the book finish.
  for (int i = 0; i < std::max(AnimationFramesCount, 1); ++i) {
    if (!h) co_return;
    if (forward)
      h->UpdateBookRTLToPoint(p.at(x));
    else
      h->UpdateBookLTRToPoint(p.at(x));
    co_await engine::WaitSeconds{p.frameTime};
    x += forward ? -p.dx : p.dx;
  }
  if (!h) co_return;
  h->ReleasePage();
  // OnFlip clears the flag when the turn completes; a turn that fell back ends here too.
  while (h && h->busy()) co_await engine::NextFrame{};
  isFlipping = false;
}

void AutoFlip1::FlipRightPage() {
  kit::Book1* b = ControledBook.get();
  if (isFlipping || !b || b->busy() || b->currentPage >= b->TotalPageCount()) return;
  isFlipping = true;
  start_routine(turn(path(), FlipMode::RightToLeft));
}

void AutoFlip1::FlipLeftPage() {
  kit::Book1* b = ControledBook.get();
  if (isFlipping || !b || b->busy() || b->currentPage <= 0) return;
  isFlipping = true;
  start_routine(turn(path(), FlipMode::LeftToRight));
}

}  // namespace toys
