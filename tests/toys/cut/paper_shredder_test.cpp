// The paper shredder in its own scene: a page lifted, dragged and tilted by
// real touches and fed into the slot, the three ways a release ends, the tilt
// reference, the volume drivers, and the lock-ups a release, the ad panel and
// a glide's end must never cause.
#include "toys/cut/paper_shredder.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "shell/switches.h"
#include "tests/engine/prefs/temp_dir.h"
#include "toys/cut/paper_shredder_scene.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

constexpr int kPageCount = 5;

// Loads the real scene at 50 frames a second and plays one finger, contact 0, against it. last_
// holds where that finger is, so slide() and lift() go on from where grab_and_slide() stopped.
// top_ is the page the helpers pick up; once a page has been shredded the test must lower it
// itself, or page(top_) is null.
class ShredderScene : public ::testing::Test {
 protected:
  ShredderScene() : h(50) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
    h.load(std::string(kPaperShredderScene), build_paper_shredder);
    h.run_frames(1);
    c = PapperShredder::instance.get();
  }

  [[nodiscard]] engine::Camera& cam() { return *engine::Camera::main(h.engine()); }
  // Null when the scene has no such page, which is how the tests tell that one has been shredded.
  [[nodiscard]] Page* page(int i) { return h.find_component<Page>("Page " + std::to_string(i)); }
  [[nodiscard]] Vec2 on_screen(Vec3 world) { return Vec2(cam().world_to_screen(world)); }
  // Where the finger holds an upright page over the slot.
  [[nodiscard]] Vec2 slot_on_screen() { return on_screen(c->pagepos->position() + Vec3(0, 0.9f, 0)); }

  // A finger lands on the top page and slides to `to` over `seconds`, held there.
  void grab_and_slide(Vec2 to, double seconds = 1.0) {
    last_ = on_screen(page(top_)->transform().position());
    h.touch_down(0, last_);
    h.run_frames(1);
    slide(to, seconds);
  }
  void slide(Vec2 to, double seconds) {
    const Vec2 from = last_;
    // One move per frame: 1.2 s gives 60 moves, 0.02 s gives one. The floor of one keeps even a
    // shorter slide moving to its target. The trembling below adds another 20 frames, 0.4 s, to
    // every slide.
    const int frames = std::max(1, int(seconds * 50));
    for (int i = 1; i <= frames; ++i) {
      h.touch_move(0, from + (to - from) * (float(i) / float(frames)));
      h.run_frames(1);
    }
    last_ = to;
    // The finger trembles on the spot for a moment: the page catches up with it.
    for (int i = 0; i < 20; ++i) {
      // Half a pixel either way makes each frame a real move, so the drag keeps being updated
      // while the finger stays around its target.
      h.touch_move(0, to + Vec2(0, i % 2 ? 0.5f : -0.5f));
      h.run_frames(1);
    }
  }
  void lift() {
    h.touch_up(0, last_);
    h.run_frames(1);
  }
  // The top page lifted, tilted upright and let go over the slot.
  void feed_top_page() {
    grab_and_slide(slot_on_screen(), 1.2);
    lift();
  }
  // Opens or closes the ad panel.
  void ad_panel(bool open) {
    if (!caller_) caller_ = h.engine().create("Facades")->add_component<ads::AdCaller>();
    caller_->isAdPanelOPen = open;
  }
  [[nodiscard]] float angle_to(const engine::Quat& a, const engine::Quat& b) {
    // The rotation between two unit quaternions is twice the arc cosine of their dot product: a
    // dot of 0.7071 gives 90 degrees. The absolute value is needed because q and -q are the same
    // rotation, and the cap at 1 keeps rounding from turning acos into NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  }

  // Declared before the harness so that the folder exists before the engine opens it and outlasts
  // the engine on the way out.
  engine::test::TempDir prefs_dir_;
  engine::Harness h;
  PapperShredder* c = nullptr;
  ads::AdCaller* caller_ = nullptr;
  int top_ = kPageCount - 1;
  Vec2 last_{0.0f};
};

TEST_F(ShredderScene, APageFedUprightIntoTheSlotIsCutIntoStripsAndTheMachineStopsAfterwards) {
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(int(c->shradded_page.size()), kPageCount) << "one set of strips per page";
  const long long pulses_before = h.haptics().count(engine::HapticKind::vibrate);
  grab_and_slide(slot_on_screen(), 1.2);
  EXPECT_TRUE(c->page_transform);
  EXPECT_EQ(h.audio().play_count("shredder_page_pickup"), 1u) << "the lift answers with a flick";
  EXPECT_LT(angle_to(page(top_)->transform().rotation(), shredder_feed_pose()), 5.0f) << "the page stands upright";
  EXPECT_EQ(c->collisioncount, 2);
  EXPECT_GT(c->PapperMovement_Sfx->volume(), 0.0f) << "the drag rustles";
  lift();

  EXPECT_FALSE(c->isControlable);
  EXPECT_TRUE(c->ismachineOn);
  EXPECT_FALSE(c->page_transform);
  h.run_seconds(0.3);
  EXPECT_EQ(page(top_), nullptr) << "the page is drawn in and gone";
  // Strips are used in the order of shredding, not by page number: Page 4 is fed first and gets
  // set 0. This raw pointer is good only until the strips are removed at the end of the cut.
  Object* strips = &c->shradded_page[0]->object();
  EXPECT_TRUE(strips->active_self());
  EXPECT_FLOAT_EQ(c->shradded_page[0]->speed(), 1.0f);
  EXPECT_FLOAT_EQ(c->shradedmachineAnim->speed(), 1.0f);
  EXPECT_TRUE(c->shredded_ps->object().active_self());
  h.run_seconds(1.0);
  EXPECT_GT(c->machineSound->volume(), 0.3f) << "the motor hums";
  EXPECT_GT(h.haptics().count(engine::HapticKind::vibrate), pulses_before);

  ASSERT_TRUE(h.run_until([&] { return c->shardedCount == 1; }, 4));
  EXPECT_TRUE(c->isControlable);
  EXPECT_FALSE(c->ismachineOn);
  EXPECT_FLOAT_EQ(c->shradedmachineAnim->speed(), 0.0f);
  h.run_seconds(2);
  EXPECT_FLOAT_EQ(c->machineSound->volume(), 0.0f) << "the motor winds down";
  EXPECT_FLOAT_EQ(c->mainShradedeffect->speed(), 0.0f);
  EXPECT_FALSE(c->shradded_page[0]) << "the strips' end removed them";

  // The next page goes the same way, into the next strips.
  --top_;
  feed_top_page();
  EXPECT_TRUE(c->ismachineOn);
  ASSERT_TRUE(h.run_until([&] { return c->shardedCount == 2; }, 4));
}

struct ReleaseCase {
  int contacts;
  bool shredded;
  bool returned;
};

class ShredderRelease : public ShredderScene, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ShredderRelease, TheFeedContactsDecideWhatALetGoPageDoes) {
  const ReleaseCase rc = GetParam();
  Page* p = page(top_);
  const Vec3 home = p->transform().position();
  grab_and_slide(on_screen(home + Vec3(0.3f, 0, 0.4f)), 0.3);
  // Set by hand after the slide and just before the release, since the real contacts of the drag
  // would otherwise decide the case. Exactly 2 shreds, 0 and 1 send the page home, 3 leaves it
  // lying.
  c->collisioncount = rc.contacts;
  lift();
  EXPECT_EQ(c->ismachineOn, rc.shredded);
  EXPECT_EQ(c->isControlable, !rc.shredded && !rc.returned);
  EXPECT_EQ(p->islerpOn, rc.returned);
  EXPECT_EQ(c->papperback_Sfx->is_playing(), rc.returned);
  // The shredded page is soon destroyed, so p must not be used past this point.
  if (rc.shredded) return;
  const Vec3 let_go = p->transform().position();
  h.run_seconds(1.1);
  EXPECT_TRUE(c->isControlable) << "control comes back after the glide";
  if (rc.returned) {
    EXPECT_LT(glm::distance(p->transform().position(), home), 0.01f);
  } else {
    EXPECT_EQ(p->transform().position(), let_go) << "left lying";
  }
}

INSTANTIATE_TEST_SUITE_P(Contacts, ShredderRelease,
                         ::testing::Values(ReleaseCase{0, false, true}, ReleaseCase{1, false, true},
                                           ReleaseCase{2, true, false}, ReleaseCase{3, false, false}));

TEST_F(ShredderScene, TheTiltReferenceIsSetByTheFirstMoveInBandAndFiveHundredPixelsUpStandTheSheetUp) {
  Page* p = page(top_);
  const Vec2 at = on_screen(p->transform().position());
  ASSERT_LT(at.y, kTiltMoveMin) << "the stack lies below the tilt band";
  grab_and_slide({at.x, at.y + 10}, 0.1);
  EXPECT_EQ(c->savedvalue, 0.0f) << "a pickup below the band sets no reference";
  EXPECT_LT(angle_to(p->transform().rotation(), shredder_hold_pose()), 0.5f) << "held flat";
  const float full = angle_to(shredder_hold_pose(), shredder_feed_pose());
  // One single move lands exactly on 601, so that is the first position seen inside the band. A
  // slower slide could enter the band at some earlier point and store that instead.
  slide({at.x, 601}, 0.02);
  EXPECT_FLOAT_EQ(c->savedvalue, 601.0f);
  // The tilt is the climb from the reference over 500 px: (851 - 601) / 500 = 0.5. At 1100 it is
  // 499 / 500, near enough to upright for the one degree allowed.
  slide({at.x, 851}, 0.3);
  EXPECT_NEAR(angle_to(p->transform().rotation(), shredder_hold_pose()), full * 0.5f, 1.5f) << "250 px up: half way";
  slide({at.x, 1100}, 0.3);
  EXPECT_LT(angle_to(p->transform().rotation(), shredder_feed_pose()), 1.0f) << "500 px up: upright";
  slide({at.x, 1500}, 0.3);
  EXPECT_LT(angle_to(p->transform().rotation(), shredder_feed_pose()), 1.0f) << "above the band the tilt holds";
  lift();
  // Once set, the reference stays for the visit.
  h.run_seconds(1.2);
  grab_and_slide({at.x, 700}, 0.2);
  EXPECT_FLOAT_EQ(c->savedvalue, 601.0f);
}

TEST_F(ShredderScene, VolumesRiseToTheirCeilingsOnlyWhileSoundIsOn) {
  grab_and_slide(slot_on_screen(), 2.0);
  // The volume may pass its ceiling by one frame's step: 1.2 / 50 = 0.024, so up to 0.724, plus a
  // little for rounding. The motor's bound below is built alike: 0.4 + 0.75 / 50 = 0.415.
  EXPECT_LE(c->PapperMovement_Sfx->volume(), 0.7f + 1.2f / 50 + 1e-4f);
  h.run_frames(30);  // held still: the rustle fades
  EXPECT_FLOAT_EQ(c->PapperMovement_Sfx->volume(), 0.0f);
  lift();
  h.run_seconds(2);
  EXPECT_GT(c->machineSound->volume(), 0.39f);
  EXPECT_LE(c->machineSound->volume(), 0.4f + 0.75f / 50 + 1e-4f);

  // With Sound off the drivers leave the volumes alone.
  h.engine().service<engine::Prefs>().game().set_int(shell::sound_key, 1);
  // A stored 1 means sound off. The machine then stops, which would normally bring the motor down
  // to zero, so an unchanged volume shows the driver is idle.
  const float motor = c->machineSound->volume();
  ASSERT_TRUE(h.run_until([&] { return c->shardedCount == 1; }, 4));
  h.run_seconds(1);
  EXPECT_FLOAT_EQ(c->machineSound->volume(), motor);
}

TEST_F(ShredderScene, NoPageIsPickedUpWhileTheMachineRunsOrAPageGlidesHome) {
  feed_top_page();
  h.touch_down(0, on_screen(page(top_ - 1)->transform().position()));
  h.run_frames(2);
  EXPECT_FALSE(c->page_transform) << "the machine runs";
  h.touch_up(0, {0, 0});
  h.run_frames(1);
  ASSERT_TRUE(h.run_until([&] { return c->isControlable; }, 4));

  --top_;
  grab_and_slide(on_screen(page(top_)->transform().position() + Vec3(0.5f, 0, 0.3f)), 0.3);
  lift();
  ASSERT_TRUE(page(top_)->islerpOn);
  h.touch_down(0, on_screen(page(top_ - 1)->transform().position()));
  h.run_frames(2);
  EXPECT_FALSE(c->page_transform) << "a page glides home";
  h.touch_up(0, {0, 0});
  h.run_frames(1);
}

// --- Lock-ups that must not happen ---

TEST_F(ShredderScene, ALiftWithNoPageHeldNeitherStartsTheMachineNorTakesControl) {
  // Two contacts would shred a held page, so here only the missing page can keep the machine off.
  c->collisioncount = 2;  // left over from feed contacts that never ended
  const Vec2 empty_desk = on_screen({-1.2f, 0, -1.0f});
  h.touch_down(0, empty_desk);
  h.run_frames(1);
  ASSERT_FALSE(c->page_transform);
  h.touch_up(0, empty_desk);
  h.run_frames(1);
  EXPECT_FALSE(c->ismachineOn);
  EXPECT_TRUE(c->isControlable);
}

TEST_F(ShredderScene, APageFedPastTheLastStripsGivesControlBack) {
  // All five sets count as used, so the next index lies past the end and there is no strip
  // animation whose end could hand control back.
  c->shardedCount = int(c->shradded_page.size());
  EXPECT_EQ(c->current_strips(), nullptr);
  feed_top_page();
  h.run_seconds(0.5);
  EXPECT_EQ(page(top_), nullptr);
  EXPECT_FALSE(c->ismachineOn);
  EXPECT_TRUE(c->isControlable);
}

TEST_F(ShredderScene, TheAdPanelSendsTheHeldPageHomeAndLetsGoOfIt) {
  Page* p = page(top_);
  const Vec3 home = p->transform().position();
  grab_and_slide(on_screen(home + Vec3(0.4f, 0, 0.5f)), 0.3);
  ASSERT_TRUE(c->page_transform);
  ad_panel(true);
  h.run_frames(1);
  EXPECT_FALSE(c->page_transform);
  EXPECT_FALSE(c->isControlable);
  // Moves under the panel do nothing.
  slide(slot_on_screen(), 0.3);
  ad_panel(false);
  h.run_seconds(1.1);
  EXPECT_LT(glm::distance(p->transform().position(), home), 0.01f);
  EXPECT_TRUE(c->isControlable);
  // The finger still down does not drag the returned page.
  slide(on_screen(home + Vec3(0, 0, 0.8f)), 0.3);
  EXPECT_LT(glm::distance(p->transform().position(), home), 0.01f);
  lift();
}

struct GlideEnd {
  bool took_control;
  bool machine_on;
  bool control_after;
};

class ShredderGlideEnd : public ShredderScene, public ::testing::WithParamInterface<GlideEnd> {};

// Starts a glide by setting the page's fields directly, which allows states such as a machine
// running during the glide. Control is taken away first, so that only the glide's end can give it
// back.
TEST_P(ShredderGlideEnd, AGlideGivesControlBackOnlyIfItTookItAndNeverIntoARunningMachine) {
  const GlideEnd g = GetParam();
  Page* p = page(top_);
  c->isControlable = false;
  c->ismachineOn = g.machine_on;
  p->t = 0;
  p->islerpOn = true;
  p->tookControl = g.took_control;
  h.run_seconds(1.1);
  EXPECT_FALSE(p->islerpOn);
  EXPECT_EQ(c->isControlable, g.control_after);
}

// Only a glide that took control, with the machine off, may give it back; each other row changes
// one of the two.
INSTANTIATE_TEST_SUITE_P(Cases, ShredderGlideEnd,
                         ::testing::Values(GlideEnd{true, false, true}, GlideEnd{true, true, false},
                                           GlideEnd{false, false, false}));

TEST_F(ShredderScene, TheRestartControlReloadsTheSceneWithAFullStack) {
  feed_top_page();
  ASSERT_TRUE(h.run_until([&] { return c->shardedCount == 1; }, 4));
  h.find_component<engine::Button>("Restart")->click();
  h.run_frames(2);
  // The reload replaced the shredder, so the old c is dead and has to be read again before use.
  c = PapperShredder::instance.get();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->shardedCount, 0);
  EXPECT_NE(page(top_), nullptr) << "the shredded page is back on the stack";
}

TEST_F(ShredderScene, InstanceReadsEmptyOnceTheSceneIsGone) {
  ASSERT_TRUE(PapperShredder::instance);
  // An empty scene takes the shredder down; from here c dangles and only the static instance may
  // be asked.
  h.load("Empty", [](engine::Engine&) {});
  h.run_frames(2);
  EXPECT_FALSE(PapperShredder::instance);
}

}  // namespace
}  // namespace toys::test
