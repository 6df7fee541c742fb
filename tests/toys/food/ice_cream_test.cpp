// The ice-cream machine and its level flow on the real scene: dispensing
// while a button is held, layers and scoring, the finish pop-up and the next
// level's plan from the level files, the run's end after its last piece, the
// input block, and what each visit starts with.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/resources.h"
#include "engine/spline/spline.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ice_cream_fixture.h"

namespace toys::test {
namespace {

using T = CreamType;

// --- Dispensing ---

TEST_F(IceFixture, HoldingMovesTheHeadAlongTheLayerAndDropsPiecesOnIt) {
  // The load waits 1.1 s for the cone, so the rest position is read once the machine is ready.
  // Half a second without a press then shows that nothing but holding drops pieces or moves the
  // head.
  load();
  const engine::Vec3 rest = machine->transform().position();
  h.run_seconds(0.5);
  EXPECT_EQ(pieces(), 0);
  EXPECT_EQ(machine->transform().position(), rest) << "the head stays put while nothing is held";

  down(T::CHOCOLATE);
  h.run_seconds(1);
  // One second is 60 frames, and a piece every third frame makes at most 20. The range of 18 to 20
  // leaves room for the first interval to fill before the first piece falls.
  EXPECT_TRUE(sounding(T::CHOCOLATE));
  // One piece at most every SMOOTHNESS seconds (0.05 s: every third frame at 60 fps).
  EXPECT_NEAR(pieces(), 19, 1);
  EXPECT_NEAR(machine->transform().position().y, rest.y, 1e-4f) << "the head keeps its height";
  const float t = movement->t();
  EXPECT_GT(t, 0);
  EXPECT_GT(manager->_iceCreamBase->object().get_component_in_children<CreamPiece>() ? 1 : 0, 0);
  EXPECT_GT(machine->_chocolateStick->transform().local_euler_angles().z, 20) << "the lever tilts";

  up(T::CHOCOLATE);
  // Read straight after the release with no frame between, so even one late piece in the following
  // second would fail the comparison.
  const int dropped = pieces();
  h.run_seconds(1);
  EXPECT_EQ(pieces(), dropped);
  EXPECT_FLOAT_EQ(movement->t(), t);
  EXPECT_FALSE(sounding(T::CHOCOLATE));
  EXPECT_NEAR(machine->_chocolateStick->transform().local_euler_angles().z, 0, 1) << "the lever goes back";

  // Pieces already in flight land on the layer's curve, in the flavour's colour.
  h.run_seconds(3);
  // Every piece is measured against layer 0's curve, so the one second of holding has to end
  // before the head reaches the next layer.
  const engine::Spline* curve = base->CreamSplineManager.GetCreamByLayer(0)->spline();
  int checked = 0;
  for (CreamPiece* p : base->object().get_components_in_children<CreamPiece>()) {
    ASSERT_EQ(p->CreamType, T::CHOCOLATE);
    // The distance is to the nearest of 101 sample points on the curve, not to the curve itself,
    // so the 0.05 limit also has to cover half the gap between two samples.
    float nearest = 1e9f;
    for (int i = 0; i <= 100; ++i)
      nearest = std::min(nearest, glm::length(curve->point(float(i) / 100) - p->transform().position()));
    EXPECT_LT(nearest, 0.05f);
    ++checked;
  }
  // The counter and the pieces under the cone must agree: a piece that was counted but never
  // parented to the cone, or was lost on the way, shows up here.
  EXPECT_EQ(checked, dropped);
  EXPECT_GT(h.find_component<PlayerView>()->_progressBar->fill_amount(), 0);
}

// This goes through the touch input and the button's place on screen, where the other tests call
// the pointer handlers directly.
TEST_F(IceFixture, AFingerOnTheButtonDispensesAndACanceledTouchLetsGo) {
  load();
  h.touch_down(0, spot(T::VANILLA));
  h.run_seconds(0.5);
  EXPECT_TRUE(vanilla->_isHolding);
  EXPECT_GT(pieces(), 5);
  EXPECT_TRUE(sounding(T::VANILLA));
  // The finger is never lifted, so the cancel alone has to end the hold. Two frames pass before
  // the count is taken, to let it reach the button and the machine.
  h.input().cancel(0);
  h.run_frames(2);
  const int dropped = pieces();
  h.run_seconds(0.5);
  EXPECT_EQ(pieces(), dropped);
  EXPECT_FALSE(vanilla->check);
  EXPECT_FALSE(sounding(T::VANILLA));
  EXPECT_FALSE(movement->_isActive);
}

TEST_F(IceFixture, BothButtonsShareOneIntervalAndTheFirstToAskGetsThePiece) {
  load();
  down(T::CHOCOLATE);
  down(T::VANILLA);
  // Two seconds at 0.05 s make about 40 pieces in all. If each flavour kept its own interval there
  // would be nearly twice as many.
  h.run_seconds(2);
  int chocolate = 0, vanilla_pieces = 0;
  for (CreamPiece* p : base->object().get_components_in_children<CreamPiece>())
    (p->CreamType == T::CHOCOLATE ? chocolate : vanilla_pieces) += 1;
  EXPECT_NEAR(chocolate + vanilla_pieces, 39, 1) << "one counter for both flavours";
  // Only the button pressed first is sure of a share. Vanilla may get none, so its count is not
  // checked by itself.
  EXPECT_GT(chocolate, 0);
}

TEST_F(IceFixture, SoundOffKeepsTheDispenserSilent) {
  // A stored 1 means the sound is off. It is written before the load, so it is in place when the
  // scene's parts start.
  h.engine().service<engine::Prefs>().game().set_int("Sound", 1);
  load();
  down(T::VANILLA);
  h.run_seconds(0.5);
  EXPECT_GT(pieces(), 0);
  EXPECT_FALSE(sounding(T::VANILLA));
}

// --- The input block ---

TEST_F(IceFixture, ASceneStartedUnderTheAdPanelDispensesOnceThePanelCloses) {
  ads::AdCaller& caller = facades.install_ad_caller();
  h.run_frames(1);
  // Set before the load, so the block is up during the whole start of the scene, when the buttons
  // are wired to the machine.
  caller.isAdPanelOPen = true;
  load();
  down(T::CHOCOLATE);
  h.run_seconds(0.5);
  EXPECT_EQ(pieces(), 0);
  EXPECT_FALSE(sounding(T::CHOCOLATE));

  caller.isAdPanelOPen = false;
  // The press made under the block is let go and made again, so this checks a fresh press. A
  // finger kept down through the block is the next test's case.
  up(T::CHOCOLATE);
  down(T::CHOCOLATE);
  h.run_seconds(0.5);
  EXPECT_GT(pieces(), 0) << "the holding subscriptions were made whatever the block said at start";
  EXPECT_GT(movement->t(), 0);
}

TEST_F(IceFixture, ABlockLetsGoAndAFingerKeptDownResumesWithItsSound) {
  ads::AdCaller& caller = facades.install_ad_caller();
  load();
  down(T::CHOCOLATE);
  h.run_seconds(0.5);
  ASSERT_TRUE(sounding(T::CHOCOLATE));

  caller.isAdPanelOPen = true;
  // One frame lets the parts notice the block. Only then are the count and the head's place taken,
  // and neither may change for the next half second.
  h.run_frames(1);
  const int dropped = pieces();
  const float t = movement->t();
  h.run_seconds(0.5);
  EXPECT_FALSE(sounding(T::CHOCOLATE));
  // No release was sent: the block itself cleared the hold.
  EXPECT_FALSE(choco->_isHolding);
  EXPECT_EQ(pieces(), dropped);
  EXPECT_FLOAT_EQ(movement->t(), t);

  caller.isAdPanelOPen = false;
  // There is no new press here either, so the button has to pick the hold up again from the finger
  // that stayed down.
  h.run_seconds(0.5);
  EXPECT_TRUE(sounding(T::CHOCOLATE)) << "dispensing again sounds again";
  EXPECT_GT(pieces(), dropped);
}

// --- Layers, scoring and the next level ---

TEST(CreamPercentage, SharesOfMatchingPieces) {
  // Layer 0 wants chocolate and layer 1 vanilla. Chocolate on both gives one match in two pieces,
  // 50. In the third case two flavours are swapped and layer 5 is not in the plan, so all three
  // miss. No pieces at all must give 0 and not a division by zero.
  const std::vector<CreamInfo> level = {{0, T::CHOCOLATE}, {1, T::VANILLA}};
  const struct {
    std::vector<CreamInfo> pieces;
    float percent;
  } cases[] = {
      {{{0, T::CHOCOLATE}, {0, T::CHOCOLATE}, {1, T::VANILLA}}, 100},
      {{{0, T::CHOCOLATE}, {1, T::CHOCOLATE}}, 50},
      {{{0, T::VANILLA}, {1, T::CHOCOLATE}, {5, T::VANILLA}}, 0},
      {{}, 0},
  };
  for (const auto& c : cases) {
    CreamPercentageManager m;
    for (const CreamInfo& p : c.pieces) m.AddCurrent(p);
    EXPECT_FLOAT_EQ(m.CalculatePercentage(level), c.percent) << c.pieces.size() << " pieces";
    // Calculating also empties the list, so the next level's share counts its own pieces alone.
    EXPECT_TRUE(m._creamInfos.empty());
  }
  // 100 / n summed n times would fall a hair short of 100 for many n.
  CreamPercentageManager m;
  for (int i = 0; i < 147; ++i) m.AddCurrent({0, T::CHOCOLATE});
  // The cast cuts the fraction off, as the pop-up's text does, so 99.999 would read as 99.
  EXPECT_EQ(int(m.CalculatePercentage(level)), 100);
}

TEST_F(IceFixture, FillingEveryLayerShowsTheAccuracyAndTheNextLevelsPlan) {
  load();
  // fill_level returns true as soon as the pop-up is visible, so one left showing from the start
  // would make the next check pass without a single piece.
  ASSERT_FALSE(popup_shown());
  ASSERT_TRUE(fill_level());
  // The helper changes flavour a frame after the layer does: a piece or two at each change miss.
  EXPECT_GE(popup->CurrentPercentage, 97);
  EXPECT_EQ(popup->_percentageText->text, "Accuracy %" + std::to_string(int(popup->CurrentPercentage)));
  EXPECT_FALSE(choco->IsActive);
  EXPECT_FALSE(movement->_isActive);
  EXPECT_EQ(layer(), 0) << "back to the first layer";
  EXPECT_EQ(movement->spline(), base->CreamSplineManager.GetCreamByLayer(0)->spline());
  EXPECT_FLOAT_EQ(movement->t(), 0);
  // Level 0 has no file: the plan of level 1 (its first layers vanilla, vanilla, chocolate).
  EXPECT_EQ(asked(0), T::VANILLA);
  EXPECT_EQ(asked(2), T::CHOCOLATE);
  // The index names the plan to load next: level 1 is on the curves, so it already stands at 2.
  EXPECT_EQ(levels->_levelIndex, 2);

  // Held buttons are dead until the next level starts.
  const int dropped = pieces();
  down(T::CHOCOLATE);
  h.run_seconds(0.5);
  EXPECT_EQ(pieces(), dropped);
  EXPECT_FALSE(sounding(T::CHOCOLATE));
  up(T::CHOCOLATE);

  popup->_nextLevelButton->click();
  h.run_frames(1);
  EXPECT_FALSE(popup_shown());
  EXPECT_TRUE(choco->IsActive && vanilla->IsActive);
  down(T::VANILLA);
  h.run_seconds(0.3);
  // The piece counter runs on from level to level. Had it started over, 0.3 s of vanilla could not
  // pass the count of a whole level.
  EXPECT_GT(pieces(), dropped);
}

TEST_F(IceFixture, WrongFlavoursCostAccuracy) {
  load();
  // The first layers, the widest, in the wrong flavour.
  ASSERT_TRUE(fill_level([](int l) { return l < 3; }));
  // The bounds are wide because the share depends on how many pieces the first three layers take.
  // Below 75 means they hold more than a quarter of the level.
  const float p = popup->CurrentPercentage;
  EXPECT_GT(p, 20);
  EXPECT_LT(p, 75);
  EXPECT_EQ(popup->_percentageText->text, "Accuracy %" + std::to_string(int(p)));
}

TEST_F(IceFixture, LevelPlansComeInTurnAndWrapToLevelOne) {
  PrefsDir assets;
  std::filesystem::create_directories(assets / "LevelDatas");
  // Layer 4 is type 2 in level 2 and type 1 in the other two files, so it tells level 2's plan
  // from theirs.
  for (int n = 1; n <= 3; ++n)
    std::ofstream(assets / "LevelDatas" / ("Level" + std::to_string(n) + ".json"))
        << R"({"LevelIndex": )" << n << R"(, "CreamInfos": [{"Layer": 4, "CreamType": )" << (n == 2 ? 2 : 1)
        << R"(}, {"Layer": )" << n << R"(, "CreamType": 2}]})";
  engine::Resources::set_root(assets.path());
  load();
  std::vector<int> loaded;
  levels->OnLevelLoaded = [&](const LevelData& d) { loaded.push_back(d.LevelIndex); };
  // The first call finds no level 0 and takes 1, then come 2 and 3. The fourth finds no level 4
  // and goes back to 1, and the fifth loads 2, which leaves the index at 3.
  for (int i = 0; i < 5; ++i) levels->GenerateLevel();
  // The root is set through a static call and not on this test's engine, so it is put back before
  // the temporary folder is removed.
  engine::Resources::set_root({});
  EXPECT_EQ(loaded, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(asked(4), T::VANILLA) << "level 2's plan is on the curves";
  EXPECT_EQ(asked(2), T::VANILLA);
  EXPECT_EQ(levels->_levelIndex, 3);
}

// --- The run ---

TEST_F(IceFixture, TheRunsLastPieceEndsItMidLayerAndTheSceneStartsAgain) {
  load();
  // Set after the load, because a new visit starts the counter at 0. Three more pieces end the
  // run.
  shell::Gamemanager::countCream = kRunPieces - 3;
  down(T::CHOCOLATE);
  ASSERT_TRUE(h.run_until([&] { return manager->isDone; }, 2));
  EXPECT_EQ(layer(), 0) << "mid-layer";
  EXPECT_FALSE(sounding(T::CHOCOLATE));
  EXPECT_FALSE(manager->choclbtn->active_self());
  EXPECT_FALSE(manager->vanbtn->active_self());
  EXPECT_EQ(pieces(), 0);
  const float t = movement->t();
  h.run_seconds(1);
  EXPECT_FLOAT_EQ(movement->t(), t) << "the hidden button let go of the machine";

  // The handle turns false when its object is destroyed, while the plain pointer would be left
  // dangling after the reload.
  const engine::Handle<IceGameManager> first(manager);
  h.run_seconds(3.5);  // 4 s from the end the cone slides away over 1 s ...
  // This is 4.5 s after the end, halfway through the slide. The next check falls at 4.9 s, with
  // the old scene still up, and the last at 6 s, after the restart.
  EXPECT_GT(base->transform().local_position().z, 1);
  h.run_seconds(0.4);
  EXPECT_TRUE(first);
  h.run_seconds(1.1);  // ... and a second after it has gone the scene starts again
  EXPECT_FALSE(first) << "the scene was reloaded";
  h.run_seconds(1.1);
  // The fixture's pointers still name the destroyed scene's parts and must be looked up again
  // before use.
  find_parts();
  EXPECT_FALSE(manager->isDone);
  EXPECT_TRUE(manager->choclbtn->active_self());
}

TEST_F(IceFixture, EveryVisitStartsWithItsOwnCounterAndSubscribers) {
  shell::Gamemanager::countCream = 200;  // left by an earlier visit
  load();
  EXPECT_EQ(pieces(), 0);
  // The subscriber lists are static like the counter, so a part that failed to unsubscribe would
  // raise these numbers after the reload below.
  const size_t finished = LevelEvents::subscriber_count(LevelEventType::ON_FINISHED);
  const size_t started = LevelEvents::subscriber_count(LevelEventType::ON_STARTED);
  EXPECT_EQ(finished, 5u);
  EXPECT_EQ(started, 1u);

  down(T::CHOCOLATE);
  h.run_seconds(0.5);
  // The reload comes in the middle of a hold, with no release sent, so the parts are torn down
  // while dispensing.
  h.engine().reload_scene();
  h.run_seconds(1.1);
  find_parts();
  EXPECT_EQ(pieces(), 0);
  EXPECT_EQ(LevelEvents::subscriber_count(LevelEventType::ON_FINISHED), finished);
  EXPECT_EQ(LevelEvents::subscriber_count(LevelEventType::ON_STARTED), started);
  // Finishing on this visit reaches this visit's parts alone.
  ASSERT_TRUE(fill_level());
  EXPECT_GE(popup->CurrentPercentage, 97);
  EXPECT_TRUE(popup_shown());
}

TEST_F(IceFixture, SmoothnessChoosesTheInterval) {
  load();
  auto* s = h.find_component<SmoothnessSettings>();
  EXPECT_FLOAT_EQ(IceCreamGameConfig::SMOOTHNESS, 0.05f) << "a run starts at the very high setting";
  const struct {
    int value;
    float seconds;
  } cases[] = {{0, 0.05f}, {1, 0.1f}, {2, 0.15f}, {-1, 0.15f}};
  // The value -1 matches none of the choices and gets the same 0.15 s as 2.
  for (const auto& c : cases) {
    s->OnValueChanged(c.value);
    EXPECT_FLOAT_EQ(IceCreamGameConfig::SMOOTHNESS, c.seconds) << c.value;
  }
  s->OnValueChanged(1);
  down(T::CHOCOLATE);
  // This is about 61 frames. A piece every seventh frame makes 8, inside the accepted 8 to 10.
  h.run_seconds(1.02);
  EXPECT_NEAR(pieces(), 9, 1) << "one piece each 0.1 s (every seventh frame)";
  // The interval is static and outlives the scene, so it goes back to 0.05 s for the tests that
  // follow in the same process.
  s->OnValueChanged(0);
}

}  // namespace
}  // namespace toys::test
