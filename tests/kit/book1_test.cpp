// The sprite book: a turn by the finger completes in steps short of the
// corner and slides its face away before OnFlip; a fall back tells nobody;
// one turn at a time; the page sprites; the looping sound and the switch.
#include "kit/book1.h"

#include "book_fixture.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"

namespace kit::test {
namespace {

engine::SpritePtr sprite_named(const char* name) {
  auto s = std::make_shared<engine::Sprite>();
  s->texture = engine::Texture::make(engine::Image(2, 2, engine::Color(1.0f)));
  s->name = name;
  return s;
}

struct Book1Test : BookFixture {
  Book1* book = nullptr;
  engine::AudioSource* loop = nullptr;
  int flips = 0;

  void build(int pages) {
    Object* o = e.create("Book1", &canvas->transform());
    book = o->add_component<Book1>();
    book->BookPanel = &engine::RectTransform::of(*panel);
    book->background = sprite_named("background");
    for (int i = 0; i < pages; ++i) book->bookPages.push_back(sprite_named(("page" + std::to_string(i)).c_str()));
    book->LeftNext = image("LeftNext", Vec2(400, 600), Vec2(1, 0));
    book->LeftNext->transform().set_local_position(Vec3(0, -300, 0));
    book->NextPageClip = mask("NextPageClip");
    book->NextPageClip->object().set_active(true);
    book->RightNext = image("RightNext", Vec2(400, 600), Vec2(0, 0));
    book->RightNext->transform().set_local_position(Vec3(0, -300, 0));
    book->ClippingPlane = mask("Clip");
    book->ClippingPlane->object().set_active(true);
    book->Left = image("Left", Vec2(400, 600));
    book->Right = image("Right", Vec2(400, 600), Vec2(0, 0));
    book->Shadow = image("Shadow", Vec2(10));
    book->ShadowLTR = image("Shadow LTR", Vec2(10));
    book->parent = sprite_named("parent");
    book->indicator = e.create("Hint", &canvas->transform());
    book->peel = engine::AudioClip::silent("peel", 0.1);
    loop = e.create("Loop")->add_component<engine::AudioSource>();
    loop->set_clip(engine::AudioClip::silent("peel loop", 1));
    loop->set_loop(true);
    loop->set_volume(0);
    book->audiosouyrce = loop;
    book->OnFlip.add_listener([this] { ++flips; });
    step();
  }
  void press_corner(int finger = 0) {
    press(kRightCorner + Vec2(-10, 10), finger);
    book->OnMouseDragRightPage(finger);
  }
  [[nodiscard]] std::string right_next() const { return book->RightNext->sprite->name; }
};

TEST_F(Book1Test, ACompletedTurnSlidesItsFaceAwayThenTellsOnFlipOnce) {
  build(1);
  EXPECT_EQ(right_next(), "page0");
  EXPECT_FALSE(book->Left->object().active_self());
  press_corner();
  ASSERT_TRUE(book->pageDragging);
  // One page: the flap and the page underneath show the background.
  EXPECT_EQ(book->Left->sprite->name, "page0");
  EXPECT_EQ(book->Right->sprite->name, "background");
  EXPECT_EQ(right_next(), "background");
  EXPECT_TRUE(book->indicator->active_self());

  hold_at(kLeftCorner + Vec2(30, 10));
  EXPECT_FALSE(book->indicator->active_self());  // the hint goes once the leaf follows
  const Vec3 before = book->c;
  lift(kLeftCorner + Vec2(30, 10));
  EXPECT_TRUE(book->busy());
  h.run_seconds(0.2);  // the release steps
  EXPECT_EQ(book->currentPage, 2);
  // The corner stops short of the far corner.
  EXPECT_GT(glm::length(Vec2(book->c - book->ebl)), 0.5f);
  EXPECT_LT(glm::length(Vec2(book->c - book->ebl)), glm::length(Vec2(before - book->ebl)));
  EXPECT_EQ(h.audio().play_count("peel"), 1u);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 1u);
  EXPECT_EQ(flips, 0);  // the face is still sliding
  EXPECT_TRUE(book->busy());
  h.run_seconds(0.5);
  EXPECT_EQ(flips, 1);
  EXPECT_FALSE(book->busy());
  EXPECT_NEAR(book->Left->transform().position().x, book->RightNext->transform().position().x, 0.01f);
  // Past the last page no forward turn starts.
  press_corner(1);
  EXPECT_FALSE(book->pageDragging);
  EXPECT_EQ(flips, 1);
}

TEST_F(Book1Test, AFallBackTellsNobodyAndAnotherTurnWaitsForTheFirst) {
  build(4);
  press_corner(0);
  // A second finger, and a driver, while the first holds the leaf.
  press(kRightCorner + Vec2(-30, 30), 1);
  book->OnMouseDragRightPage(1);
  EXPECT_FALSE(book->DragRightPageToPoint(Vec3(380, -280, 0)));
  lift(kRightCorner, 1);
  book->OnMouseRelease(1);
  EXPECT_TRUE(book->pageDragging);

  hold_at(kRightCorner + Vec2(-120, 40));
  lift(kRightCorner + Vec2(-120, 40));
  // During the release steps a press is refused.
  press(kRightCorner + Vec2(-10, 10), 2);
  book->OnMouseDragRightPage(2);
  EXPECT_FALSE(book->pageDragging);
  h.run_seconds(0.3);
  EXPECT_EQ(flips, 0);
  EXPECT_EQ(book->currentPage, 0);
  EXPECT_FALSE(book->Left->object().active_self());
  EXPECT_FALSE(book->Right->object().active_self());
  EXPECT_EQ(right_next(), "page0");
  EXPECT_FALSE(book->busy());

  // Reset to a page: a fresh start, the faces hidden.
  book->ResetToPage(2);
  EXPECT_EQ(right_next(), "page2");
  EXPECT_FALSE(book->DragLeftPageToPoint(Vec3(-390, -290, 0)) && book->currentPage != 2);
}

TEST_F(Book1Test, TheLoopSwellsWhileHeldAndIsSilentWhileSoundIsOff) {
  build(2);
  loop->play();
  press_corner();
  hold_at(kRightCorner + Vec2(-60, 30), 0, 0.5);
  EXPECT_NEAR(loop->volume(), 0.5f, 1e-3f);
  h.engine().service<engine::Prefs>().game().set_int("Sound", 1);
  step();
  EXPECT_EQ(loop->volume(), 0);
  h.run_seconds(0.3);
  EXPECT_EQ(loop->volume(), 0);
  h.engine().service<engine::Prefs>().game().set_int("Sound", 0);
  lift(kRightCorner + Vec2(-60, 30));
  h.run_seconds(1);
  EXPECT_EQ(loop->volume(), 0);  // let go, it fades out
}

}  // namespace
}  // namespace kit::test
