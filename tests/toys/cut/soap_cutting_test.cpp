// The soap cutting toy in its own scene: the knife's drag, the passes and the
// layers, the cutting of pieces, the respawn on the other stand with the
// camera swing, the soap kinds with their rewarded unlocks and the ring on the
// card of the soap on show, and the sound and haptic gating.
#include <gtest/gtest.h>

#include "ads/ad_caller.h"
#include "ads/ads_objects.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "sdk/ads_mediation.h"
#include "sdk/ads_network.h"
#include "sdk/consent.h"
#include "soap_fixture.h"

namespace toys::test {
namespace {

using engine::HapticKind;

constexpr const char* kCutClip = "soap_cut";
constexpr const char* kClickClip = "soap_click";

// Keeps the bar's own order, so a list made before a cut can be matched by position with one made
// after it.
std::vector<EachSoapPiece*> pieces(Soap& s) {
  std::vector<EachSoapPiece*> out;
  for (const auto& p : s._eachSoapPiece) out.push_back(p.get());
  return out;
}

int cut_count(Soap& s) {
  int n = 0;
  for (EachSoapPiece* p : pieces(s)) n += p->isCollided;
  return n;
}

TEST_F(SoapScene, StartUnlocksTheFreeSoapsShowsBadgesAndPutsTheFirstBarOnStandZero) {
  build();
  EXPECT_EQ(key(0), 1);
  EXPECT_EQ(key(1), 1);
  ASSERT_EQ(c->_selectionBtns.size(), c->soaps.size());
  for (int i = 0; i < int(c->soaps.size()); ++i) {
    EXPECT_EQ(badge_shown(i), i >= 2) << i;
    if (i >= 2) {
      EXPECT_EQ(key(i), 0);
    }
  }
  EXPECT_EQ(c->currentIndex, 0);
  // knifeIndex names the stand the next bar will go to, not the one on show: the first bar is on
  // stand 0, so it already reads 1, and the camera flag is true while stand 0 is in view.
  EXPECT_EQ(c->knifeIndex, 1);
  EXPECT_TRUE(animator().get_bool("Camera"));
  EXPECT_EQ(c->obj->transform().position(), c->_soapPos[0]->transform().position());
  EXPECT_EQ(c->_lastSoap.get(), c->obj.get());
  EXPECT_FALSE(soap()._eachSoapPiece.empty());
  // Until the blade reaches it a piece is kinematic, so the bar holds its shape, and a trigger, so
  // the knife passes through instead of pushing.
  for (EachSoapPiece* p : pieces(soap())) {
    ASSERT_TRUE(p->_rigid && p->_col);
    EXPECT_TRUE(p->_rigid->is_kinematic());
    EXPECT_TRUE(p->_col->is_trigger());
  }
  // The first flip keeps the view on stand 0: no swing, the bar stays.
  h.run_seconds(2);
  EXPECT_FALSE(c->isCamMove);
  EXPECT_TRUE(animator().is_in_state("Stand0"));
  ASSERT_TRUE(c->obj);
}

struct Clamp {
  float asked;
  float expected;
};

class SoapClamp : public SoapScene, public ::testing::WithParamInterface<Clamp> {};

// Past either end the knife stops at the limit (-4 becomes kSoapKnifeMinZ, 9 becomes
// kSoapKnifeMaxZ), while a position in between is taken as asked. Sideways and in height a drag
// changes nothing.
TEST_P(SoapClamp, DragBeyondEitherEndClamps) {
  build();
  press();
  drag_to(GetParam().asked);
  EXPECT_NEAR(knife_pos().z, GetParam().expected, 0.01f);
  EXPECT_FLOAT_EQ(knife_pos().y, kSoapTopLayer);
  EXPECT_FLOAT_EQ(knife_pos().x, c->_knifePos[0]->transform().position().x) << "the knife never moves sideways";
}

INSTANTIATE_TEST_SUITE_P(Ends, SoapClamp,
                         ::testing::Values(Clamp{-4, kSoapKnifeMinZ}, Clamp{0.1f, 0.1f}, Clamp{1.2f, 1.2f},
                                           Clamp{2.271f, 2.271f}, Clamp{9, kSoapKnifeMaxZ}));

TEST_F(SoapScene, DragNeedsAPressAndIsBlockedByPanelsCameraMovesAndPause) {
  build();
  const float rest = knife_pos().z;
  drag_to(1.0f);
  EXPECT_FLOAT_EQ(knife_pos().z, rest) << "no press, no drag";

  Object* caller = h.engine().create("AdCaller");
  auto* ad_caller = caller->add_component<ads::AdCaller>();
  ad_caller->isAdPanelOPen = true;
  press();
  EXPECT_FALSE(drag->ismove);
  ad_caller->isAdPanelOPen = false;
  press();
  ASSERT_TRUE(drag->ismove);
  ad_caller->isAdPanelOPen = true;
  drag_to(1.0f);
  EXPECT_FLOAT_EQ(knife_pos().z, rest);
  ad_caller->isAdPanelOPen = false;

  c->isPause = true;
  drag_to(1.0f);
  EXPECT_FLOAT_EQ(knife_pos().z, rest);
  c->isPause = false;

  // While the camera moves: no drag, and a release keeps the drag going.
  c->CamMoving(1);
  drag_to(1.0f);
  EXPECT_FLOAT_EQ(knife_pos().z, rest);
  release();
  EXPECT_TRUE(drag->ismove);
  c->CamMoving(0);
  // CamMoving(0) ends the move half a second late: the flag still holds at 0.46 s and is gone at
  // 0.52 s.
  h.run_seconds(0.46);
  EXPECT_TRUE(c->isCamMove);
  h.run_seconds(0.06);
  EXPECT_FALSE(c->isCamMove);
  drag_to(1.0f);
  EXPECT_NEAR(knife_pos().z, 1.0f, 0.01f);
  drag->is_allowed_to_return = false;
  release();
  EXPECT_TRUE(drag->ismove);
  drag->is_allowed_to_return = true;
  release();
  EXPECT_FALSE(drag->ismove);
  // A press during a camera move is ignored.
  c->CamMoving(1);
  press();
  EXPECT_FALSE(drag->ismove);
}

// The knife pushes towards smaller z. Reaching minPos adds one to index and sets isback; reaching
// maxPos with isback set clears it and lowers Ypos by one layer step. Without isback, as in the
// first drag here, maxPos has no effect.
TEST_F(SoapScene, APassIsAPushToMinPosAndAReturnToMaxPosAndLowersTheKnifeOneLayer) {
  build();
  press();
  // Back to maxPos before ever reaching minPos: nothing.
  drag_to(1.0f);
  drag_to(soap().maxPos + 0.05f);
  EXPECT_FLOAT_EQ(c->Ypos, kSoapTopLayer);
  EXPECT_EQ(drag->index, 0);

  // Repeated pushes to minPos count once.
  drag_to(soap().minPos - 0.002f);  // at minPos, give or take the screen's rounding
  // 0.3 back is not far enough to end the push: isback stays set, so touching minPos again leaves
  // index at 1.
  drag_to(soap().minPos + 0.3f);
  drag_to(soap().minPos - 0.01f);
  EXPECT_EQ(drag->index, 1);
  EXPECT_TRUE(drag->isback);
  EXPECT_FALSE(drag->main->active_self()) << "the shine is off on the push";

  drag_to(1.0f);
  EXPECT_TRUE(drag->main->active_self()) << "the shine is on while the knife goes back";
  drag_to(soap().maxPos + 0.002f);
  EXPECT_FALSE(drag->isback);
  EXPECT_FLOAT_EQ(c->Ypos, kSoapTopLayer - kSoapLayerStep);
  // The knife goes down to the new layer over half a second.
  h.run_seconds(0.24);
  // Ypos jumps to the new layer at once while the knife follows in half a second: after 0.24 s it
  // must be between the two heights, after 0.54 s at the lower one.
  EXPECT_GT(knife_pos().y, c->Ypos + 0.001f);
  EXPECT_LT(knife_pos().y, kSoapTopLayer - 0.001f);
  h.run_seconds(0.3);
  EXPECT_NEAR(knife_pos().y, c->Ypos, 1e-4f);
}

TEST_F(SoapScene, SlidingTheKnifeThroughTheBarCutsExactlyTheTopLayer) {
  build();
  touch_knife();
  ASSERT_TRUE(drag->ismove) << "the finger landed on the knife";
  // Noted before the cut, because cut pieces fall and their height no longer tells the layer. A
  // local height above 0.25 marks the top one of three.
  std::vector<bool> in_top;
  for (EachSoapPiece* p : pieces(soap())) in_top.push_back(p->transform().local_position().y > 0.25f);
  touch_slide_to(soap().minPos - 0.1f, 0.8);
  const size_t per_layer = pieces(soap()).size() / 3;
  int top = 0, others = 0;
  size_t n = 0;
  for (EachSoapPiece* p : pieces(soap())) {
    const bool top_layer = in_top[n++];
    if (p->isCollided) (top_layer ? top : others) += 1;
    if (p->isCollided) {
      EXPECT_FALSE(p->_rigid->is_kinematic());
    }
  }
  EXPECT_EQ(size_t(top), per_layer);
  EXPECT_EQ(others, 0);
  // A pulse is sent for each cut and none is dropped, so this count also shows that no piece was
  // cut twice.
  EXPECT_EQ(h.haptics().count(HapticKind::vibrate), per_layer) << "a pulse per cut";
  EXPECT_GE(h.audio().play_count(kCutClip), 1u);
  EXPECT_LT(h.audio().play_count(kCutClip), per_layer) << "cuts while the clip plays are dropped";

  // The cut pieces fall off the stand onto the counter and stay there.
  h.run_seconds(2.5);
  int on_counter = 0;
  for (EachSoapPiece* p : pieces(soap()))
    if (p->isCollided) {
      const Vec3 at = p->transform().position();
      on_counter += at.y < 0 && at.y > -0.5f;
    }
  EXPECT_EQ(on_counter, int(per_layer));
  lift();
  EXPECT_FALSE(drag->ismove);

  // The return lowers the knife; the next push cuts the middle layer.
  press();
  drag_to(soap().maxPos + 0.05f);
  h.run_seconds(0.6);
  touch_knife();
  touch_slide_to(soap().minPos - 0.1f, 0.8);
  // Fallen pieces stay in the bar's list and keep isCollided, so the total is both layers.
  EXPECT_EQ(cut_count(soap()), int(2 * per_layer));
}

TEST_F(SoapScene, APieceTouchedTwiceIsPushedAndSoundedOnce) {
  build();
  EachSoapPiece* p = pieces(soap()).front();
  engine::Collider& blade = *knife().get_component<engine::Collider>();
  p->on_trigger_enter(blade);
  EXPECT_TRUE(p->isCollided);
  EXPECT_FALSE(p->_rigid->is_kinematic());
  EXPECT_TRUE(p->solid->enabled());
  EXPECT_FALSE(p->_col->enabled()) << "a cut piece's edge is done with the blade";
  h.run_frames(1);
  const Vec3 v = p->_rigid->velocity();
  EXPECT_LT(v.x, -0.5f) << "pushed along its forward, out over the counter";
  // The source is stopped so that a second sound couldn't be lost just because the first still
  // plays; a count of one then proves that the piece ignored the second touch.
  c->_audioSource->stop();
  p->on_trigger_enter(blade);
  h.run_frames(1);
  EXPECT_EQ(h.audio().play_count(kCutClip), 1u);
  EXPECT_EQ(h.haptics().count(HapticKind::vibrate), 1u);
  EXPECT_NEAR(p->_rigid->velocity().x, v.x, 0.2f);

  // Colliders without the knife's tag cut nothing.
  EachSoapPiece* other = pieces(soap()).back();
  other->on_trigger_enter(*p->_col);
  EXPECT_FALSE(other->isCollided);
}

TEST_F(SoapScene, ASoundRequestedWhileTheSourcePlaysIsDropped) {
  build();
  const engine::ClipPtr cut = c->_cutSfx[0];
  c->SoundFx(cut);
  h.run_frames(1);
  c->SoundFx(cut);
  EXPECT_EQ(h.audio().play_count(kCutClip), 1u);
  // The pitch varies by up to 0.05 either way, so at 0.95 the clip lasts 1.053 times its length;
  // waiting 1.1 times and 0.05 s more is enough for the slowest play.
  h.run_seconds(cut->length() * 1.1 + 0.05);
  c->SoundFx(cut);
  EXPECT_EQ(h.audio().play_count(kCutClip), 2u);
  c->SoundFx(nullptr);  // a missing clip is skipped
  EXPECT_NEAR(c->_audioSource->pitch(), 1.0f, 0.051f);
}

// The stored switches count the other way round: 0 is on and 1 is off. Each row after the first
// turns off one of them and expects only its own output to fall silent.
struct Switches {
  int sound, vibration;
  size_t sounds, pulses;
};

class SoapGating : public SoapScene, public ::testing::WithParamInterface<Switches> {};

TEST_P(SoapGating, SoundFollowsSoundAndPulsesFollowVibration) {
  prefs().set_int("Sound", GetParam().sound);
  prefs().set_int("Vibration", GetParam().vibration);
  build();
  c->SoundFx(c->_cutSfx[0]);
  c->Vibration();
  EXPECT_EQ(h.audio().play_count(kCutClip), GetParam().sounds);
  EXPECT_EQ(h.haptics().count(HapticKind::vibrate), GetParam().pulses);
}

INSTANTIATE_TEST_SUITE_P(Switches, SoapGating,
                         ::testing::Values(Switches{0, 0, 1, 1}, Switches{1, 0, 0, 1}, Switches{0, 1, 1, 0}));

TEST_F(SoapScene, TheThirdPassPausesAndTheNextSoapComesOnTheOtherStand) {
  build();
  // Kept only to compare addresses; the bar it points to is destroyed later in this test.
  Object* first = c->obj.get();
  press();
  pass();
  pass();
  EXPECT_EQ(drag->index, 2);
  h.run_seconds(0.6);
  // The third push ends the bar as soon as it reaches minPos, with no return needed: index goes to
  // 3, the toy pauses and the drag is cut off.
  drag_to(soap().minPos - 0.05f);
  EXPECT_EQ(drag->index, 3);
  EXPECT_TRUE(c->isPause);
  EXPECT_FALSE(drag->ismove);
  const float z = knife_pos().z;
  // The drag is forced back on so that only the pause is left to hold the knife.
  drag->ismove = true;
  drag_to(1.5f);
  EXPECT_FLOAT_EQ(knife_pos().z, z) << "paused";

  // Two delays of half a second follow each other: the new bar appears between 0.46 and 0.52 s,
  // and the pause ends, with index and isback reset, about half a second after that.
  h.run_seconds(0.46);
  EXPECT_EQ(c->obj.get(), first);
  h.run_seconds(0.06);
  // The next unlocked kind on stand 1; the camera is sent there.
  ASSERT_NE(c->obj.get(), first);
  EXPECT_EQ(c->currentIndex, 1);
  EXPECT_EQ(c->obj->transform().position(), c->_soapPos[1]->transform().position());
  EXPECT_EQ(c->knifeIndex, 0);
  EXPECT_FLOAT_EQ(c->Ypos, kSoapTopLayer);
  EXPECT_FALSE(animator().get_bool("Camera"));
  EXPECT_TRUE(c->isPause);
  h.run_seconds(0.46);
  EXPECT_TRUE(c->isPause);
  h.run_seconds(0.06);
  EXPECT_FALSE(c->isPause);
  EXPECT_EQ(drag->index, 0);
  EXPECT_FALSE(drag->isback);
  h.run_frames(1);
  EXPECT_EQ(h.find(c->soaps[0]->name()), nullptr) << "the finished bar is gone";

  // The swing: input is blocked, the knife moves to stand 1's anchor, and it ends with the buttons on.
  ASSERT_TRUE(c->isCamMove);
  ASSERT_TRUE(h.run_until([this] { return !c->isCamMove; }, 4));
  EXPECT_TRUE(animator().is_in_state("ToStand1"));
  EXPECT_EQ(knife_pos(), c->_knifePos[1]->transform().position());
  EXPECT_EQ(c->_lastSoap.get(), c->obj.get());
  ASSERT_TRUE(c->obj);
}

// Next() walks upward from currentIndex, passes over kinds whose key isn't set and wraps at the
// end. With 0 and 1 open it gives 1, 0, 1, 0; once Soap3 is set, 0 leads to 1, then 3 past the
// locked 2, then back to 0.
TEST_F(SoapScene, NextAlternatesBetweenTheUnlockedKindsAndSkipsLockedOnes) {
  build();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    c->Next();
    seen.push_back(c->currentIndex);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0}));
  prefs().set_int("Soap3", 1);
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    c->Next();
    seen.push_back(c->currentIndex);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 0, 1}));
  EXPECT_FALSE(c->isLoop);
}

TEST_F(SoapScene, ChoosingAnUnlockedSoapSpawnsItAndTheButtonsWaitForTheSwing) {
  build();
  press();
  pass();
  c->Selection(1);
  EXPECT_EQ(bar_name(), c->soaps[1]->name());
  EXPECT_EQ(h.audio().play_count(kClickClip), 1u);
  // The buttons go off with the choice and come on when the swing ends, so no second bar can be
  // asked for during the swing.
  for (int i = 0; i < int(c->_selectionBtns.size()); ++i) EXPECT_FALSE(button_enabled(i));
  EXPECT_FLOAT_EQ(c->Ypos, kSoapTopLayer - kSoapLayerStep) << "a selection resets neither height nor passes";
  EXPECT_EQ(drag->index, 1);
  wait_for_swing();
  for (int i = 0; i < int(c->_selectionBtns.size()); ++i) EXPECT_TRUE(button_enabled(i));
}

TEST_F(SoapScene, TheItemRowRingsTheCardOfTheSoapOnShow) {
  build();
  EXPECT_TRUE(ring_shown(0));
  c->Selection(1);
  h.run_frames(1);
  EXPECT_TRUE(ring_shown(1));
  EXPECT_FALSE(ring_shown(0));
}

TEST_F(SoapScene, WatchingTheAdForALockedSoapSpawnsItAndLaterChoicesNeedNoAd) {
  SoapFakeAds& ads = install_ads();
  build();
  // Soap 4 is locked, so the choice only asks for an ad. The reward stores the key, hides the
  // badge and spawns the bar in one go, with no frame run in between.
  c->Selection(4);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(bar_name(), c->soaps[0]->name()) << "nothing spawned before the reward";
  EXPECT_TRUE(badge_shown(4));
  ads.grant();
  EXPECT_EQ(key(4), 1);
  EXPECT_FALSE(badge_shown(4));
  EXPECT_EQ(bar_name(), c->soaps[4]->name());
  EXPECT_EQ(c->currentIndex, 4);
  wait_for_swing();
  EXPECT_TRUE(button_enabled(4));
  ads.grant();  // a second reward changes nothing
  EXPECT_EQ(bar_name(), c->soaps[4]->name());

  c->Selection(0);
  wait_for_swing();
  c->Selection(4);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(bar_name(), c->soaps[4]->name());
}

TEST_F(SoapScene, ALockedSoapWhoseAdEndsWithoutARewardGivesTheButtonsBack) {
  SoapFakeAds& ads = install_ads();
  build();
  c->Selection(3);
  for (int i = 0; i < int(c->_selectionBtns.size()); ++i) EXPECT_FALSE(button_enabled(i));
  // Three seconds of waiting alone must not bring the buttons back; only the ad's end does.
  h.run_seconds(3);
  EXPECT_FALSE(button_enabled(3)) << "still waiting for the ad";
  ads.end_without_reward();
  for (int i = 0; i < int(c->_selectionBtns.size()); ++i) EXPECT_TRUE(button_enabled(i));
  EXPECT_EQ(key(3), 0);
  EXPECT_TRUE(badge_shown(3));
  EXPECT_EQ(bar_name(), c->soaps[0]->name());
  // Asking again asks again.
  c->Selection(3);
  EXPECT_EQ(ads.requests, 2);
  ads.grant();
  EXPECT_EQ(key(3), 1);
}

TEST_F(SoapScene, WithoutAnyAdFacadeALockedChoiceLeavesTheButtonsOn) {
  build();
  // With nobody to ask, no end of an ad could ever switch the buttons back on, so they must not be
  // left off.
  c->Selection(2);
  for (int i = 0; i < int(c->_selectionBtns.size()); ++i) EXPECT_TRUE(button_enabled(i));
  EXPECT_EQ(key(2), 0);
  EXPECT_EQ(bar_name(), c->soaps[0]->name());
}

// The real ad facades on the stand-in SDKs: every way a rewarded show can end
// without a reward brings the buttons back; a watched one unlocks.
struct AdEnd {
  const char* name;
  sdk::ShowOutcome outcome;
  bool no_fill;
};

// Clears the ad singletons; made before the engine, gone after it.
struct FreshAds {
  FreshAds() { ads::ResetRunState(); }
  ~FreshAds() { ads::ResetRunState(); }
};

// FreshAds comes first among the bases, so it is built before the engine in SoapScene and
// destroyed after it; the other way round the reset would run while the engine still lives.
class SoapRealAds : public FreshAds, public SoapScene, public ::testing::WithParamInterface<AdEnd> {
 protected:
  // Runs before build(). The ad modes and device values are set before the ad objects are created,
  // and the second that follows lets them start up.
  void start_ads() {
    auto& mediation = h.engine().service<sdk::MediationSdk>();
    auto& network = h.engine().service<sdk::AdNetworkSdk>();
    // Both SDKs are set to have no ad, so that neither can fill in for the other.
    if (GetParam().no_fill) {
      mediation.script.mode = sdk::AdMode::nofill;
      network.script.mode = sdk::AdMode::nofill;
    }
    h.device().set_system_memory_mb(4096);
    h.engine().service<sdk::ConsentSdk>().device_in_eea = true;
    ads::create_ad_objects(h.engine());
    h.run_seconds(1);
  }
};

TEST_P(SoapRealAds, TheButtonsComeBackWhenTheRequestEndsWithoutAReward) {
  start_ads();
  build();
  auto& mediation = h.engine().service<sdk::MediationSdk>();
  c->Selection(5);
  if (!GetParam().no_fill) {
    ASSERT_TRUE(mediation.showing());
    EXPECT_FALSE(button_enabled(5));
    mediation.finish_show(GetParam().outcome);
  }
  h.run_frames(3);
  const bool watched = GetParam().outcome == sdk::ShowOutcome::watched && !GetParam().no_fill;
  EXPECT_EQ(key(5), watched ? 1 : 0);
  // After a reward the new bar's swing holds the buttons off for now, so right after the show only
  // the rewardless endings find them on.
  EXPECT_EQ(button_enabled(5), !watched) << "after a reward the swing brings them back";
  if (watched) {
    EXPECT_EQ(bar_name(), c->soaps[5]->name());
    wait_for_swing();
    EXPECT_TRUE(button_enabled(5));
  } else {
    EXPECT_EQ(bar_name(), c->soaps[0]->name());
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, SoapRealAds,
                         ::testing::Values(AdEnd{"closed_early", sdk::ShowOutcome::closed_early, false},
                                           AdEnd{"failed", sdk::ShowOutcome::failed_to_display, false},
                                           AdEnd{"no_fill", sdk::ShowOutcome::closed_early, true},
                                           AdEnd{"watched", sdk::ShowOutcome::watched, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace toys::test
