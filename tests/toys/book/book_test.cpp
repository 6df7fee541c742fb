// The book toy: the books and their unlocks, a turn by the finger through the
// corner areas, the automatic turning (and that it never fights the finger),
// and the driver of the sprite book turning page after page to the end.
#include "toys/book/book.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "tests/kit/book_fixture.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/book/book_scene.h"

namespace toys::test {
namespace {

using shell_test::FakeAds;
using shell_test::FakeAnalytics;

class BookScene : public ToyFixture {
 protected:
  BookScene() {
    ads = &facades.install_ads();
    analytics = &facades.install_analytics();
    caller = &facades.install_ad_caller();
  }

  void load() {
    h.load(std::string(kBookScene), build_book);
    h.run_frames(1);
    pc = h.find("PageController")->get_component<PageController>();
  }
  [[nodiscard]] engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  [[nodiscard]] kit::LeafTurner& book(int i) { return *pc->turner(i); }
  [[nodiscard]] AutoFlip& autoflip(int i) { return *pc->books[size_t(i)]->get_component<AutoFlip>(); }
  [[nodiscard]] bool child_shown(int button, size_t child) {
    return pc->btns[size_t(button)]->transform().child(child)->object().active_self();
  }
  [[nodiscard]] engine::Vec2 centre_of(engine::Object& o) {
    const auto c = engine::RectTransform::of(o).world_corners();
    return engine::Vec2((c[0] + c[2]) * 0.5f);
  }
  // The screen point of a point of book i's panel (origin at its centre).
  [[nodiscard]] engine::Vec2 on_book(int i, engine::Vec2 p) {
    return engine::Vec2(book(i).BookPanel->transform().transform_point(engine::Vec3(p, 0)));
  }
  void tap_card(int i) {
    h.tap(centre_of(*pc->btns[size_t(i)]));
    h.run_frames(2);
  }
  // A hand turn of book i: the right corner pressed, pulled over to the left and let go.
  void turn_by_hand(int i, int finger = 0) {
    const engine::Vec3 corner = book(i).EndBottomRight();
    h.touch_down(finger, on_book(i, engine::Vec2(corner) + engine::Vec2(-30, 30)));
    h.run_frames(2);
    h.touch_move(finger, on_book(i, engine::Vec2(-book(i).EndBottomRight().x + 40, -250)));
    h.run_seconds(0.8);
    h.touch_up(finger, on_book(i, engine::Vec2(-book(i).EndBottomRight().x + 40, -250)));
    h.run_seconds(0.5);
  }

  FakeAds* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  ads::AdCaller* caller = nullptr;
  PageController* pc = nullptr;
};

TEST_F(BookScene, FirstRunOpensTheFreeBookWithTheOthersLockedAndNoOutline) {
  load();
  ASSERT_EQ(pc->books.size(), 4u);
  ASSERT_EQ(pc->btns.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prefs().get_int("books" + std::to_string(i)), i == 0 ? 1 : 0);
    EXPECT_EQ(child_shown(i, 2), i > 0) << "lock badge";
    EXPECT_FALSE(child_shown(i, 0)) << "outline";
    EXPECT_EQ(pc->books[size_t(i)]->active_self(), i == 0);
  }
  EXPECT_EQ(book(0).currentPaper, 0);
}

TEST_F(BookScene, ALockedBookOpensThroughARewardAndEveryBookKeepsItsLeaf) {
  load();
  turn_by_hand(0);
  ASSERT_EQ(book(0).currentPaper, 1);
  tap_card(2);
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(analytics->count("RewardedEvents", "OnItemSelection"), 1u);
  EXPECT_TRUE(pc->books[0]->active_self()) << "a locked book is not shown";
  ads->grant();
  EXPECT_EQ(prefs().get_int("books2"), 1);
  EXPECT_FALSE(child_shown(2, 2));
  EXPECT_TRUE(child_shown(2, 0));
  EXPECT_FALSE(pc->books[0]->active_self());
  EXPECT_TRUE(pc->books[2]->active_self());
  EXPECT_EQ(book(2).pagetxt->text, "Page No: 0");
  // A second reward for an unlocked book changes nothing.
  tap_card(0);
  ads->grant();
  EXPECT_TRUE(pc->books[0]->active_self());
  EXPECT_TRUE(child_shown(0, 0));
  EXPECT_FALSE(child_shown(2, 0));
  // Book 0 is back at the leaf it was left on, its number in its own text.
  EXPECT_EQ(book(0).currentPaper, 1);
  EXPECT_EQ(book(0).pagetxt->text, "Page No: 1");
  // A failed ad leaves the book locked and the toy playable.
  tap_card(3);
  ads->decline();
  EXPECT_EQ(prefs().get_int("books3"), 0);
  turn_by_hand(0);
  EXPECT_EQ(book(0).currentPaper, 2);
}

TEST_F(BookScene, TheAutomaticTurnerTurnsEveryLeafInItsRangeOneEverySixSecondsThenStops) {
  load();
  kit::LeafTurner& b = book(0);
  AutoFlip& af = autoflip(0);
  b.EndFlippingPaper = 3;
  af.DelayBeforeStart = 0;
  af.StartFlipping();
  h.run_seconds(1.2);
  EXPECT_EQ(b.currentPaper, 1);
  EXPECT_FALSE(b.busy());
  h.run_seconds(5.5);
  EXPECT_EQ(b.currentPaper, 2);
  h.run_seconds(30);
  EXPECT_EQ(b.currentPaper, 4);
  EXPECT_FALSE(af.flippingStarted);
  EXPECT_FALSE(af.enabled());
  // Turning back from the start of the range does nothing.
  b.StartFlippingPaper = 4;
  af.FlipLeftPage();
  h.run_seconds(2);
  EXPECT_EQ(b.currentPaper, 4);
}

TEST_F(BookScene, TheAutomaticTurnerAndTheFingerNeverFight) {
  load();
  kit::LeafTurner& b = book(0);
  AutoFlip& af = autoflip(0);
  // A finger holds the leaf when the automatic turn is due: it waits.
  const engine::Vec3 corner = b.EndBottomRight();
  h.touch_down(0, on_book(0, engine::Vec2(corner) + engine::Vec2(-30, 30)));
  h.run_frames(2);
  ASSERT_TRUE(b.followsPointer());
  h.touch_move(0, on_book(0, {200, -200}));
  h.run_seconds(6);
  EXPECT_EQ(b.currentPaper, 1);
  EXPECT_FALSE(af.isPageFlipping);
  h.touch_up(0, on_book(0, {300, -250}));
  h.run_seconds(0.5);
  EXPECT_EQ(b.currentPaper, 0) << "fell back";

  // An automatic turn is under way: a press is refused and the pointer not followed.
  ASSERT_TRUE(h.run_until([&] { return af.isPageFlipping; }, 8));
  EXPECT_EQ(b.currentPaper, 1);
  h.touch_down(1, on_book(0, engine::Vec2(corner) + engine::Vec2(-30, 30)));
  h.run_frames(2);
  EXPECT_FALSE(b.followsPointer());
  h.touch_move(1, on_book(0, {300, -280}));
  h.run_seconds(1);
  h.touch_up(1, on_book(0, {300, -280}));
  h.run_seconds(0.5);
  EXPECT_EQ(b.currentPaper, 1) << "one turn, completed";
  // The driver's own buttons wait for its turn too.
  af.FlipRightPage();
  af.FlipRightPage();
  h.run_seconds(1.5);
  EXPECT_EQ(b.currentPaper, 2);
}

TEST_F(BookScene, TheAdPanelLetsTheLeafGoAndTakesNoPress) {
  load();
  kit::LeafTurner& b = book(0);
  const engine::Vec2 corner = on_book(0, engine::Vec2(b.EndBottomRight()) + engine::Vec2(-30, 30));
  h.touch_down(0, corner);
  h.run_frames(2);
  h.touch_move(0, on_book(0, {250, -250}));
  h.run_seconds(0.3);
  ASSERT_TRUE(b.followsPointer());
  caller->isAdPanelOPen = true;
  h.run_frames(2);
  EXPECT_FALSE(b.pageDragging);
  h.run_seconds(0.5);
  EXPECT_EQ(b.currentPaper, 0) << "fell back";
  h.touch_up(0, on_book(0, {250, -250}));
  h.run_frames(2);
  // A press while the panel is up does nothing.
  h.touch_down(1, corner);
  h.run_frames(2);
  EXPECT_FALSE(b.busy());
  EXPECT_EQ(b.currentPaper, 0);
}

// The sprite book driven to its end, each turn awaited.
using engine::Object;
using engine::Vec2;
using engine::Vec3;

struct AutoFlip1Test : kit::test::BookFixture {
  kit::Book1* book = nullptr;
  AutoFlip1* driver = nullptr;
  int flips = 0;
  int refused = 0;

  void build(int pages, float between) {
    Object* o = e.create("Book1", &canvas->transform());
    book = o->add_component<kit::Book1>();
    book->BookPanel = &engine::RectTransform::of(*panel);
    for (int i = 0; i < pages; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      s->texture = engine::Texture::make(engine::Image(2, 2, engine::Color(1.0f)));
      book->bookPages.push_back(s);
    }
    book->background = book->bookPages.front();
    book->LeftNext = image("LeftNext", Vec2(400, 600), Vec2(1, 0));
    book->LeftNext->transform().set_local_position(Vec3(0, -300, 0));
    book->NextPageClip = mask("NextPageClip");
    book->RightNext = image("RightNext", Vec2(400, 600), Vec2(0, 0));
    book->RightNext->transform().set_local_position(Vec3(0, -300, 0));
    book->ClippingPlane = mask("Clip");
    book->Left = image("Left", Vec2(400, 600));
    book->Right = image("Right", Vec2(400, 600), Vec2(0, 0));
    book->OnFlip.add_listener([this] { ++flips; });
    driver = o->add_component<AutoFlip1>();
    driver->TimeBetweenPages = between;
    step();
  }
};

TEST_F(AutoFlip1Test, TurnsToTheEndOneWholeTurnAfterAnother) {
  build(5, 0);
  int most = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    step();
    most = std::max(most, book->currentPage);
  }
  EXPECT_EQ(flips, 3);
  EXPECT_EQ(book->currentPage, 6);
  EXPECT_EQ(most, 6) << "never past the last page";
  EXPECT_FALSE(book->busy());
  EXPECT_FALSE(driver->isFlipping);
  // Back to the start the same way, and a turn asked for while one runs waits.
  driver->Mode = kit::FlipMode::LeftToRight;
  driver->StartFlipping();
  step(3);
  driver->FlipLeftPage();
  h.run_seconds(12);
  EXPECT_EQ(book->currentPage, 0);
  EXPECT_EQ(flips, 6);
}

}  // namespace
}  // namespace toys::test
