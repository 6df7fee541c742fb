// The leaf-turning book: the fold's geometry, turns by the finger forward and
// back, the release's decision, the page number, one turn at a time and the
// turning range.
#include "kit/leaf_turner.h"

#include <cmath>

#include "book_fixture.h"
#include "kit/page_curl.h"

namespace kit::test {
namespace {

TEST(PageCurl, TheCornerStaysOnTheLeafAndTheFoldOffTheSpine) {
  const CurlPoints p = curl_points(Vec2(800, 600));  // pages 400 x 600
  EXPECT_FLOAT_EQ(p.radius1, 400);
  EXPECT_NEAR(p.radius2, 721.11f, 0.01f);  // the page's diagonal
  struct Case {
    const char* what;
    Vec3 follow;
  };
  const Case cases[] = {
      {"far out to the right", {900, -300, 0}},
      {"far up and left", {-700, 700, 0}},
      {"straight up beyond the top", {0, 900, 0}},
      {"below the book", {200, -900, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 k = constrain_corner(p, c.follow);
    EXPECT_LE(glm::length(k - p.sb), p.radius1 + 0.01f) << c.what;
    EXPECT_LE(glm::length(k - p.st), p.radius2 + 0.01f) << c.what;
  }
  // Within reach the corner is where it is pulled.
  EXPECT_EQ(constrain_corner(p, Vec3(150, -200, 0)), Vec3(150, -200, 0));

  // A corner lifted straight up and over the spine would fold beyond it: the
  // fold's foot is held on the spine.
  Vec3 t1;
  (void)fold_angle(p, Vec3(-300, 100, 0), p.ebr, t1);
  EXPECT_FLOAT_EQ(t1.x, 0);
  EXPECT_FLOAT_EQ(t1.y, -300);
  // An ordinary fold bisects the corner's way: its foot is as far from both.
  (void)fold_angle(p, Vec3(0, -100, 0), p.ebr, t1);
  EXPECT_NEAR(glm::length(t1 - p.ebr), glm::length(t1 - Vec3(0, -100, 0)), 0.01f);
}

struct LeafTurnerTest : BookFixture {
  LeafTurner* book = nullptr;
  int flips = 0;

  void build(int leaves, int start = 0, int end = 1) {
    Object* o = e.create("Turner", &canvas->transform());
    book = o->add_component<LeafTurner>();
    book->BookPanel = &engine::RectTransform::of(*panel);
    for (int i = 0; i < leaves; ++i) {
      Paper leaf;
      leaf.Front = &image("Front " + std::to_string(i), Vec2(400, 600), Vec2(0))->object();
      leaf.Back = &image("Back " + std::to_string(i), Vec2(400, 600), Vec2(0))->object();
      book->papers.push_back(leaf);
    }
    book->LeftPageTransform = &engine::RectTransform::of(*marker("Left Place", Vec2(-400, -300)));
    book->RightPageTransform = &engine::RectTransform::of(*marker("Right Place", Vec2(0, -300)));
    book->ClippingPlane = mask("Clip");
    book->Shadow = image("Shadow", Vec2(10));
    book->ShadowLTR = image("Shadow LTR", Vec2(10));
    book->LeftPageShadow = image("Left Shadow", Vec2(10));
    book->RightPageShadow = image("Right Shadow", Vec2(10));
    book->pagetxt = e.create("Page", &canvas->transform())->add_component<engine::Text>();
    book->StartFlippingPaper = start;
    book->EndFlippingPaper = end;
    book->flip = engine::AudioClip::silent("flip", 0.1);
    book->audiosource = source;
    book->OnFlip.add_listener([this] { ++flips; });
    step();
  }
  [[nodiscard]] size_t flip_sounds() { return h.audio().play_count("flip"); }
  [[nodiscard]] std::string page_text() const { return book->pagetxt->text; }
  // Alpha of a leaf side as laid out.
  [[nodiscard]] float alpha(const engine::Handle<Object>& side) const {
    return side->get_component<engine::CanvasGroup>()->alpha;
  }

  // A drag of the right corner by a finger to a panel point, then its lift.
  void turn_forward_to(Vec2 to, int finger = 0) {
    press(kRightCorner + Vec2(-10, 10), finger);
    book->OnMouseDragRightPage(finger);
    hold_at(to, finger);
    lift(to, finger);
    h.run_seconds(0.5);  // the release animation
  }
};

TEST_F(LeafTurnerTest, AFingerTurnsALeafForwardAndTheNumberMovesAtOnce) {
  build(4, 0, 3);
  press(kRightCorner + Vec2(-10, 10));
  book->OnMouseDragRightPage(0);
  EXPECT_TRUE(book->pageDragging);
  EXPECT_EQ(book->currentPaper, 1);
  EXPECT_EQ(page_text(), "Page No: 1");
  EXPECT_EQ(flip_sounds(), 1u);

  // Halfway over, the leaf is folded: the flap lies on the far side of the
  // fold, inside the clip, drawn over the leaf's front.
  hold_at(Vec2(0, 0));
  EXPECT_EQ(book->Right->transform().parent(), &book->ClippingPlane->transform());
  EXPECT_EQ(book->Left->transform().parent(), &book->ClippingPlane->transform());
  EXPECT_EQ(book->Left->transform().sibling_index(), 0);
  EXPECT_TRUE(book->ClippingPlane->object().active_self());
  EXPECT_NEAR(book->c.x, 0, 5);

  hold_at(kLeftCorner + Vec2(20, 0));
  lift(kLeftCorner + Vec2(20, 0));
  EXPECT_TRUE(book->tweening);
  h.run_seconds(0.5);
  EXPECT_FALSE(book->busy());
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(book->currentPaper, 1);
  EXPECT_EQ(page_text(), "Page No: 1");
  EXPECT_EQ(flip_sounds(), 1u);
  EXPECT_FALSE(book->ClippingPlane->object().active_self());
  // Laid flat: leaf 0's back on the left, leaf 1's front on top of the right.
  EXPECT_EQ(alpha(book->papers[0].Back), 1);
  EXPECT_EQ(alpha(book->papers[0].Front), 0);
  EXPECT_EQ(alpha(book->papers[1].Front), 1);
  EXPECT_GT(book->papers[1].Front->transform().sibling_index(), book->papers[2].Front->transform().sibling_index());
  EXPECT_EQ(book->papers[0].Back->transform().parent(), &panel->transform());
}

TEST_F(LeafTurnerTest, ReleasedNearItsSideTheLeafFallsBackAndExactlyHalfwayCompletes) {
  build(4, 0, 3);
  turn_forward_to(kRightCorner + Vec2(-150, 60));
  EXPECT_EQ(flips, 0);
  EXPECT_EQ(book->currentPaper, 0);
  EXPECT_EQ(page_text(), "Page No: 0");
  EXPECT_EQ(flip_sounds(), 2u);  // at the drag's start and again on the fall back
  EXPECT_FALSE(book->busy());

  // The corner released on the spine line, as far from both corners.
  press(kRightCorner + Vec2(-10, 10));
  book->OnMouseDragRightPage(0);
  book->UpdateBookRTLToPoint(Vec3(0, 100, 0));
  EXPECT_NEAR(glm::length(Vec2(book->c - book->ebl)), glm::length(Vec2(book->c - book->ebr)), 1e-3f);
  book->ReleasePage();
  lift(Vec2(0, 100));
  h.run_seconds(0.5);
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(book->currentPaper, 1);
}

TEST_F(LeafTurnerTest, ABackwardTurnChangesTheNumberOnlyWhenItCompletes) {
  build(4, 0, 3);
  book->SetCurrentPaper(2);
  press(kLeftCorner + Vec2(10, 10));
  book->OnMouseDragLeftPage(0);
  EXPECT_TRUE(book->pageDragging);
  EXPECT_EQ(book->currentPaper, 2);
  EXPECT_EQ(flip_sounds(), 0u);
  hold_at(kRightCorner + Vec2(-20, 0));
  lift(kRightCorner + Vec2(-20, 0));
  EXPECT_EQ(book->currentPaper, 2);
  h.run_seconds(0.5);
  EXPECT_EQ(book->currentPaper, 1);
  EXPECT_EQ(page_text(), "Page No: 1");
  EXPECT_EQ(flip_sounds(), 1u);
  EXPECT_EQ(flips, 1);
}

TEST_F(LeafTurnerTest, OneTurnAtATime) {
  build(4, 0, 3);
  press(kRightCorner + Vec2(-10, 10), 0);
  book->OnMouseDragRightPage(0);
  // A second finger on either corner while the first holds the leaf.
  press(kRightCorner + Vec2(-20, 20), 1);
  book->OnMouseDragRightPage(1);
  book->OnMouseDragLeftPage(1);
  EXPECT_FALSE(book->DragRightPageToPoint(Vec3(380, -280, 0)));
  EXPECT_EQ(book->currentPaper, 1);
  EXPECT_EQ(flip_sounds(), 1u);
  // Its lift does not let the first finger's leaf go.
  lift(kRightCorner, 1);
  book->OnMouseRelease(1);
  EXPECT_TRUE(book->pageDragging);

  hold_at(kLeftCorner + Vec2(20, 0), 0);
  lift(kLeftCorner + Vec2(20, 0), 0);
  book->OnMouseRelease(0);
  ASSERT_TRUE(book->tweening);
  // A press during the release animation is ignored.
  press(kRightCorner + Vec2(-10, 10), 2);
  book->OnMouseDragRightPage(2);
  EXPECT_EQ(book->currentPaper, 1);
  h.run_seconds(0.5);
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(book->currentPaper, 1);

  // A drag a driver started is not pulled to the finger.
  lift(kRightCorner, 2);
  ASSERT_TRUE(book->DragRightPageToPoint(Vec3(390, -290, 0)));
  EXPECT_FALSE(book->followsPointer());
  press(Vec2(-300, 200), 3);
  hold_at(Vec2(-300, 200), 3, 0.3);
  EXPECT_NEAR(book->f.x, 390, 0.01f);
  EXPECT_TRUE(book->pageDragging);
}

TEST_F(LeafTurnerTest, ALostFingerLetsTheLeafGo) {
  build(4, 0, 3);
  press(kRightCorner + Vec2(-10, 10));
  book->OnMouseDragRightPage(0);
  hold_at(kRightCorner + Vec2(-60, 20), 0, 0.3);
  h.input().cancel(0);
  step();
  EXPECT_FALSE(book->pageDragging);
  h.run_seconds(0.5);
  EXPECT_FALSE(book->busy());
  EXPECT_EQ(book->currentPaper, 0);
}

TEST_F(LeafTurnerTest, TurnsStayInsideTheLeavesAndTheRange) {
  struct Case {
    const char* what;
    int leaves, start, end, current;
    bool forward, backward;
  };
  const Case cases[] = {
      {"first leaf", 3, 0, 2, 0, true, false},
      {"past the range's end", 3, 0, 1, 2, false, true},
      {"at the range's start", 3, 1, 2, 1, true, false},
      {"the range reaches past the last leaf", 3, 0, 9, 3, false, true},
      {"a start below zero on the first leaf", 3, -2, 2, 0, true, false},
      {"no leaves", 0, -1, 3, 0, false, false},
  };
  for (const Case& c : cases) {
    build(c.leaves, c.start, c.end);
    book->currentPaper = c.current;
    EXPECT_EQ(book->CanFlipForward(), c.forward) << c.what;
    EXPECT_EQ(book->CanFlipBackward(), c.backward) << c.what;
    EXPECT_EQ(book->DragRightPageToPoint(Vec3(390, -290, 0)), c.forward) << c.what;
    book->ReleasePage();
    h.run_seconds(0.5);
    book->currentPaper = c.current;
    EXPECT_EQ(book->DragLeftPageToPoint(Vec3(-390, -290, 0)), c.backward) << c.what;
    book->ReleasePage();
    h.run_seconds(0.5);
    EXPECT_GE(book->currentPaper, 0) << c.what;
    EXPECT_LE(book->currentPaper, c.leaves) << c.what;
    book->object().set_active(false);
  }
  // Written from outside, the leaf is held inside the range and the leaves.
  build(3, -5, 7);
  book->SetCurrentPaper(9);
  EXPECT_EQ(book->currentPaper, 3);
  book->SetCurrentPaper(-4);
  EXPECT_EQ(book->currentPaper, 0);
}

}  // namespace
}  // namespace kit::test
