// Puzzle pop on its own scene: pieces dragged into their slots (and home
// when dropped elsewhere, or when the ad panel opens), the pop-it assembled
// by the fourth, its bubbles popped by one or several fingers, the stages in
// turn and the retry button after the last.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/tween/tweens.h"
#include "tests/engine/prefs/temp_dir.h"
#include "toys/pop/puzzle_pop.h"
#include "toys/pop/puzzle_pop_scene.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Runs the real scene builder and plays it through touches alone; the manager is read mainly to
// check the outcome.
class PuzzlePop : public ::testing::Test {
 protected:
  PuzzlePop() : h(60) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
    h.load("PuzzlePop", build_puzzle_pop);
    h.run_frames(2);
    m = PuzzlePopManager::inst.get();
  }

  [[nodiscard]] Vec2 screen(Vec3 world) {
    return Vec2(engine::Camera::main(h.engine())->world_to_screen(world));
  }
  // Found by name, so the order of the tray's children does not matter. The callers use the result
  // unchecked, so q must be a piece the stage has.
  [[nodiscard]] Object* piece(int stage, int q) {
    for (size_t i = 0; i < m->uiParts[size_t(stage)]->transform().child_count(); ++i) {
      Object& o = m->uiParts[size_t(stage)]->transform().child(i)->object();
      if (o.name() == "Piece " + std::to_string(q)) return &o;
    }
    return nullptr;
  }
  // Slots carry the same "Piece q" names as the tray's pieces and are told apart by their parent,
  // the board that is the character's first child.
  [[nodiscard]] PuzzlePopitScript* slot(int stage, int q) {
    Object& board = m->Alien[size_t(stage)]->transform().child(0)->object();
    for (size_t i = 0; i < board.transform().child_count(); ++i) {
      Object& o = board.transform().child(i)->object();
      if (o.name() == "Piece " + std::to_string(q)) return o.get_component<PuzzlePopitScript>();
    }
    return nullptr;
  }
  // A placed piece shows as the slot's own sprite being switched on, while the piece from the tray
  // is hidden.
  [[nodiscard]] bool filled(int stage, int q) { return slot(stage, q)->SpriteRenderer->enabled; }
  // A finger takes the piece and lets go over `target`'s slot.
  void drop(int stage, int q, int target) {
    // Both ends are read before the touch, because the piece moves with the finger and its
    // position would no longer be the start.
    const Vec3 from = piece(stage, q)->transform().position();
    const Vec3 to = slot(stage, target)->transform().position();
    h.touch_down(0, screen(from));
    h.run_frames(2);
    // Ten steps with a frame after each make a real drag; the last step, 10/10, lands exactly on
    // the slot before the finger lifts.
    for (int i = 1; i <= 10; ++i) {
      h.touch_move(0, screen(from + (to - from) * (float(i) / 10)));
      h.run_frames(1);
    }
    h.touch_up(0, screen(to));
    h.run_frames(2);
  }
  void assemble(int stage) {
    for (int q = 0; q < 4; ++q) drop(stage, q, q);
  }
  // Keeps the children that have a circle collider component and skips the rest. Bubbles already
  // popped are not filtered out.
  [[nodiscard]] std::vector<Object*> bubbles(int stage) {
    std::vector<Object*> out;
    Object* popit = m->puzzlePopActive[size_t(stage)].get();
    for (size_t i = 0; i < popit->transform().child_count(); ++i)
      if (Object& o = popit->transform().child(i)->object(); o.get_component<engine::CircleCollider2D>())
        out.push_back(&o);
    return out;
  }
  // May tap a bubble that the finger bringing the last piece has already popped; that is harmless,
  // as a bubble counts only once.
  void pop_all(int stage) {
    for (Object* b : bubbles(stage)) {
      h.tap(screen(b->transform().position()));
      h.run_frames(2);
    }
  }
  ads::AdCaller& install_ad_caller() { return *h.engine().create("Facades")->add_component<ads::AdCaller>(); }

  engine::test::TempDir prefs_dir_;
  engine::Harness h;
  PuzzlePopManager* m = nullptr;
};

TEST_F(PuzzlePop, EveryStageIsFinishedByPoppingExactlyTheBubblesItsBoardHas) {
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->countPopPiece.size(), size_t(PuzzlePopManager::kStages));
  for (int stage = 0; stage < PuzzlePopManager::kStages; ++stage) {
    SCOPED_TRACE(stage);
    // The end of a stage is decided by counting pops against this table. An entry above the real
    // number would leave the stage impossible to finish, and one below would end it with bubbles
    // left.
    EXPECT_EQ(m->countPopPiece[size_t(stage)], int(bubbles(stage).size()));
    EXPECT_GT(m->countPopPiece[size_t(stage)], 0);
  }
}

TEST_F(PuzzlePop, APieceSnapsOnlyIntoItsOwnSlotAndJumpsHomeOtherwise) {
  const Vec3 home = piece(0, 0)->transform().position();
  drop(0, 0, 1);
  EXPECT_FALSE(filled(0, 1));
  EXPECT_FALSE(filled(0, 0));
  // Long enough for the half-second glide home to end before the position is compared.
  h.run_seconds(0.7);
  EXPECT_TRUE(piece(0, 0)->active_self());
  EXPECT_NEAR(glm::distance(piece(0, 0)->transform().position(), home), 0, 1e-3);
  EXPECT_EQ(m->countPuzzlePiece, 0);

  drop(0, 0, 0);
  EXPECT_TRUE(filled(0, 0));
  EXPECT_FALSE(piece(0, 0)->active_self());
  // The filled slot's collider is off, so the slot no longer takes part in later drops.
  EXPECT_FALSE(slot(0, 0)->BoxCollider2D->enabled());
  EXPECT_EQ(m->countPuzzlePiece, 1);
  EXPECT_FALSE(m->isPopit);
}

TEST_F(PuzzlePop, TheFourthPieceAssemblesThePopItAndOnlyThenDoBubblesPop) {
  // Before the board is whole a tap on a bubble's place does nothing.
  drop(0, 0, 0);
  h.tap(screen(bubbles(0).front()->transform().position()));
  h.run_frames(2);
  EXPECT_EQ(m->countHowPop, 0);
  for (int q = 1; q < 4; ++q) drop(0, q, q);
  EXPECT_TRUE(m->isPopit);
  EXPECT_TRUE(m->puzzlePopActive[0]->active_self());
  // The piece count starts again from zero as soon as the board is whole, ready for the next
  // stage.
  EXPECT_EQ(m->countPuzzlePiece, 0);

  // Two fingers pop two bubbles in one frame; a bubble pops only once.
  // (The finger that brought the last piece may have popped some on its way.)
  const int before = m->countHowPop;
  const std::vector<Object*> b = bubbles(0);
  h.touch_down(0, screen(b[0]->transform().position()));
  h.touch_down(1, screen(b[1]->transform().position()));
  h.run_frames(1);
  // The sum holds only if neither of these two bubbles was popped by the arriving finger, so a
  // change of the board's layout or of the drag path may call for other bubbles here.
  EXPECT_EQ(m->countHowPop, before + 2);
  EXPECT_FALSE(m->hand->active_self());
  // The finger is still down and moves by one pixel inside the same bubble, which must not count
  // as a second pop.
  h.touch_move(0, screen(b[0]->transform().position()) + Vec2(1, 0));
  h.run_frames(1);
  EXPECT_EQ(m->countHowPop, before + 2);
  EXPECT_TRUE(b[0]->get_component<engine::SpriteRenderer>()->enabled);
  h.touch_up(0, screen(b[0]->transform().position()));
  h.touch_up(1, screen(b[1]->transform().position()));
  h.run_frames(1);
}

TEST_F(PuzzlePop, EachStageMakesWayForTheNextAndRetryComesOnlyAfterTheLast) {
  for (int stage = 0; stage < PuzzlePopManager::kStages; ++stage) {
    SCOPED_TRACE(stage);
    assemble(stage);
    ASSERT_TRUE(m->isPopit);
    pop_all(stage);
    // The last pop clears the state at once, before the characters slide, so the next stage starts
    // from zero.
    EXPECT_FALSE(m->isPopit);
    EXPECT_EQ(m->countHowPop, 0);
    EXPECT_EQ(m->retry->active_self(), stage == PuzzlePopManager::kStages - 1);
    // The slides must be over before the next round, because assemble() aims at where the next
    // character's slots are at that moment.
    h.run_seconds(1.2);
    EXPECT_NEAR(m->Alien[size_t(stage)]->transform().local_position().x, PuzzlePopManager::kSlideOutX, 1e-3);
    if (stage + 1 < PuzzlePopManager::kStages) {
      EXPECT_EQ(m->countPopactive, stage + 1);
      EXPECT_NEAR(m->Alien[size_t(stage + 1)]->transform().local_position().x, 0, 1e-3);
      EXPECT_TRUE(m->uiParts[size_t(stage + 1)]->active_self());
    }
  }
  // The index stops at the last stage instead of running past the per-stage lists.
  EXPECT_EQ(m->countPopactive, PuzzlePopManager::kStages - 1);
}

TEST_F(PuzzlePop, TheAdPanelSendsAHeldPieceHomeOnceAndStopsPops) {
  ads::AdCaller& pacer = install_ad_caller();
  // Gives the new ad caller a frame to start before the drag begins.
  h.run_frames(1);
  Object* p = piece(0, 2);
  const Vec3 home = p->transform().position();
  h.touch_down(0, screen(home));
  h.run_frames(2);
  h.touch_move(0, screen(home + Vec3(0, 3, 0)));
  h.run_frames(2);
  // Makes sure the piece was really being carried; otherwise finding it at home later would prove
  // nothing.
  ASSERT_GT(glm::distance(p->transform().position(), home), 1);
  pacer.isAdPanelOPen = true;
  // The glide starts once: further frames and moves under the panel do not restart it.
  h.run_frames(1);
  auto* drag = p->get_component<PuzzlePopDrag>();
  EXPECT_TRUE(drag->going_home());
  EXPECT_FALSE(drag->held());
  // Forty frames at 60 a second are about 0.67 s, longer than the glide, while the finger keeps
  // moving sideways the whole time.
  for (int i = 0; i < 40; ++i) {
    h.touch_move(0, screen(home + Vec3(0.1f * float(i), 3, 0)));
    h.run_frames(1);
  }
  // Restarted each frame it would still be on its way after the half second.
  EXPECT_NEAR(glm::distance(p->transform().position(), home), 0, 1e-3);
  EXPECT_FALSE(drag->going_home());
  h.touch_up(0, screen(home));
  h.run_frames(2);

  // The panel has to be closed for the assembly, since it would send every held piece home.
  pacer.isAdPanelOPen = false;
  assemble(0);
  // Not assumed to be zero, as the last drag may have popped bubbles on its way.
  const int before = m->countHowPop;
  pacer.isAdPanelOPen = true;
  for (Object* b : bubbles(0)) {
    h.tap(screen(b->transform().position()));
    h.run_frames(2);
  }
  EXPECT_EQ(m->countHowPop, before);
  // The blocked taps leave the stage open, so it can go on once the panel closes.
  EXPECT_TRUE(m->isPopit);
}

}  // namespace
}  // namespace toys::test
