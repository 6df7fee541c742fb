// The slime simulator scene on the virtual clock: the catalogue and its
// unlocks, fingers on the sheet (one, two, through the ad panel's block),
// the creator's four steps, the picture mode and the squelch's switches.
#include "toys/slime/slime_simulator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/graphics.h"
#include "engine/render/render_backend.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/slime/slime_simulator_scene.h"
#include "toys/slime/vector_grid.h"

namespace toys::test {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;
using shell_test::FakeAds;
using shell_test::FakeAnalytics;

class SimulatorTest : public ToyFixture {
 protected:
  SimulatorTest() {
    // The sink holds a pointer to this fixture and writes into warnings, so it must not outlive
    // either.
    sink_ = engine::Log::add_sink([this](const engine::LogLine& l) {
      if (l.level >= engine::LogLevel::warning) warnings.push_back(l.tag + ": " + l.text);
    });
  }
  ~SimulatorTest() override {
    // The harness belongs to the base class and is torn down after this class's members. A sink
    // left in place could then write into a vector that is already gone.
    engine::Log::remove_sink(sink_);
  }

  // May be called more than once in a test. Each call builds the scene anew, so m, grid and sim
  // are set again here and pointers saved from an earlier load must not be used. A failed ASSERT
  // leaves only this helper, not the test that called it.
  void load() {
    h.load(std::string(kSlimeSimulatorScene), build_slime_simulator);
    h.run_frames(2);
    m = UIMain::instance.get();
    ASSERT_NE(m, nullptr);
    grid = m->m_VectorGrid.get();
    sim = h.find_component<UISimulator>("Simulator Panel");
    ASSERT_NE(grid, nullptr);
  }
  // The tests call this before load(). Without it ads, analytics and caller stay null, so only
  // tests that install the facades may use them.
  void install_facades() {
    ads = &facades.install_ads();
    analytics = &facades.install_analytics();
    caller = &facades.install_ad_caller();
  }

  [[nodiscard]] engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  // With no stored list the default "{}" parses to an object without the member, and the lookup
  // gives a null value of size 0 instead of throwing.
  [[nodiscard]] json stored_list() { return json::parse(prefs().get_string("slime_list", "{}"))["m_slimeList"]; }
  [[nodiscard]] Vec2 centre_of(engine::Object& o) {
    // Corners 0 and 2 are opposite ones, so half their sum is the middle of the box.
    const auto c = engine::RectTransform::of(o).world_corners();
    return Vec2((c[0] + c[2]) * 0.5f);
  }
  // Works only on what is on show: find gives null for a closed panel, which other tests here use
  // as their check that a dialog has gone.
  void tap(const std::string& name) {
    engine::Object* o = h.find(name);
    ASSERT_NE(o, nullptr) << name;
    h.tap(centre_of(*o));
    h.run_frames(2);
  }
  // The deepest point within `reach` units of the sheet point under a screen point.
  float depth_near(Vec2 screen, float reach = 1.2f) {
    // The comparison is made in the grid's own space. Points are chosen by where they rest, not by
    // where they have been pushed, so a point that slid away still counts for its old spot. The
    // result starts at 0, so points raised the other way (negative z) are ignored.
    const Vec3 at = grid->transform().inverse_transform_point(m->sheet_point(screen));
    float deepest = 0;
    for (const VectorGridPoint& p : grid->GridPoints())
      if (glm::distance(Vec2(p.m_OriginalPosition), Vec2(at)) < reach) deepest = std::max(deepest, p.m_Position.z);
    return deepest;
  }
  // The same choice of points as depth_near, but it measures the shift across the sheet; the cast
  // to Vec2 drops the depth, so a straight press does not count.
  [[nodiscard]] float sideways_near(Vec2 screen, float reach = 1.2f) {
    const Vec3 at = grid->transform().inverse_transform_point(m->sheet_point(screen));
    float most = 0;
    for (const VectorGridPoint& p : grid->GridPoints())
      if (glm::distance(Vec2(p.m_OriginalPosition), Vec2(at)) < reach)
        most = std::max(most, glm::length(Vec2(p.m_Position - p.m_OriginalPosition)));
    return most;
  }
  [[nodiscard]] bool squelching() { return m->m_audio->is_playing(); }

  UIMain* m = nullptr;
  VectorGrid* grid = nullptr;
  UISimulator* sim = nullptr;
  FakeAds* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  ads::AdCaller* caller = nullptr;
  std::vector<std::string> warnings;
  int sink_ = 0;
};

TEST_F(SimulatorTest, AFirstRunStoresTheBuiltInCardsAndUnlocksTheFreeOnes) {
  load();
  const json list = stored_list();
  ASSERT_EQ(list.size(), 23u);
  for (int i = 0; i < 23; ++i) {
    EXPECT_EQ(list[size_t(i)]["m_nTexture"], i);
    EXPECT_EQ(list[size_t(i)]["m_strThumb"], "food" + std::to_string(i));
    EXPECT_EQ(list[size_t(i)]["m_nId"], i);
  }
  EXPECT_FLOAT_EQ(list[3]["m_fRestDistanceScalar"].get<float>(), 0.55f);  // a putty card
  EXPECT_FLOAT_EQ(list[4]["m_fVelocityDamping"].get<float>(), 0.8f);      // a loose one
  // One load counts one; the program test opens the scene in two runs and finds 2.
  EXPECT_EQ(prefs().get_int("rateCount"), 1);
  const std::vector<int> free = {0, 1, 2, 6, 8, 11, 12};
  ASSERT_EQ(sim->m_contentsList.size(), 23u);
  for (int i = 0; i < 23; ++i) {
    const bool unlocked = std::find(free.begin(), free.end(), i) != free.end();
    // A locked card has no key or a zero, and get_int reads both as 0. The badge below is the
    // reverse of the key: it shows only while the card is locked.
    EXPECT_EQ(prefs().get_int("Slime" + std::to_string(i)), unlocked ? 1 : 0) << i;
    EXPECT_EQ(sim->m_contentsList[size_t(i)]->badge()->active_self(), !unlocked) << i;
  }
  EXPECT_EQ(m->m_state, UI_STATE::SIMULATOR);
  EXPECT_EQ(grid->width(), 9);
  // The message is built only when the check fails, so front() is not reached on an empty vector.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SimulatorTest, OneFingerDentsTheSheetUnderItWithTheSquelchAndLettingGoStartsTheReleaseTimer) {
  load();
  // The second point lies 0.35 of the screen's height from the finger and is checked with a
  // smaller reach, so the dent itself stays out of its circle.
  const Vec2 at = h.screen_point(0.5f, 0.55f), far = h.screen_point(0.5f, 0.2f);
  h.touch_down(0, at);
  h.run_frames(20);
  EXPECT_GT(depth_near(at), 1.5f);
  EXPECT_LT(depth_near(far, 0.8f), 0.05f);  // only the springs' faint pull reaches this far
  EXPECT_TRUE(UIMain::m_bDown);
  EXPECT_TRUE(squelching());
  h.touch_up(0, at);
  h.run_frames(1);
  EXPECT_FALSE(UIMain::m_bDown);
  EXPECT_FALSE(squelching());
  // The timer starts at 10 on release and the frame just run has already taken 1/60 from it,
  // leaving about 9.983.
  EXPECT_NEAR(UIMain::m_fUpDelay, 10 - 1 / 60.0f, 1e-3f);
}

TEST_F(SimulatorTest, WithSoundOffOrMutedTheSqueezeIsSilent) {
  struct Case {
    bool sound_off, muted;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.sound_off ? "sound off" : "muted");
    // Written on both passes: the second must put back the 0, or sound would still be off from the
    // first and the mute button would not be tested alone.
    prefs().set_int("Sound", c.sound_off ? 1 : 0);
    load();
    const engine::ClipPtr before = m->m_audio->clip();
    if (c.muted) tap("Mute");
    // The flag reads the other way round from its name: it is true once Mute has been tapped. With
    // the stored switch off it stays false, so the two ways of silencing are separate.
    EXPECT_EQ(m->m_bSound, c.muted);
    // Card 1 is one of the free ones, so the click applies it at once without asking for an ad.
    sim->onClickFood(1);
    if (c.sound_off) {
      EXPECT_EQ(m->m_audio->clip(), before);  // the card's clip is not set either
    }
    h.touch_down(0, h.screen_point(0.5f, 0.6f));
    h.run_frames(10);
    EXPECT_FALSE(squelching());
    EXPECT_GT(depth_near(h.screen_point(0.5f, 0.6f)), 0.5f);  // the squeeze itself goes on
    h.touch_up(0, h.screen_point(0.5f, 0.6f));
    h.run_frames(1);
  }
}

TEST_F(SimulatorTest, EachFingersStrokeIsMeasuredFromItsOwnLastPoint) {
  load();
  const Vec2 a = h.screen_point(0.3f, 0.75f), b = h.screen_point(0.7f, 0.35f);
  h.touch_down(0, a);
  h.touch_down(1, b);
  h.run_frames(8);
  EXPECT_GT(depth_near(a), 0.5f);
  EXPECT_GT(depth_near(b), 0.5f);
  // The press has already moved these points a little, so only what is added after the first
  // finger lifts is compared.
  const float before = sideways_near(b);
  // The first finger lifts; the second, now the only touch, keeps still.
  h.touch_up(0, a);
  h.run_frames(1);
  // Two pixels are close to standing still. A stroke taken from the first finger's point would
  // instead span 0.4 of the screen both ways.
  h.touch_move(1, b + Vec2(2, 0));
  h.run_frames(3);
  ASSERT_EQ(m->m_prePos.size(), 1u);
  // Each entry pairs a finger's id with its last point. Finger 1 keeps its id when it becomes the
  // only touch, which is why entries are matched by id and not by place in the list.
  EXPECT_EQ(m->m_prePos[0].first, 1);
  // Measured from the first finger's point, the stroke would have thrown these points far across.
  EXPECT_LT(sideways_near(b) - before, 0.05f);
}

TEST_F(SimulatorTest, TheAdPanelsBlockLetsGoAndNothingPressedUnderItLandsAfterwards) {
  install_facades();
  load();
  const Vec2 at = h.screen_point(0.5f, 0.55f);
  h.touch_down(0, at);
  h.run_frames(5);
  const float before = depth_near(at);
  caller->isAdPanelOPen = true;
  h.run_frames(1);
  EXPECT_FALSE(UIMain::m_bDown);  // a release, with its timer
  EXPECT_FALSE(m->m_bSlimeEnable);
  // The block goes through the same release as a lifted finger: the timer starts from 10 and loses
  // one frame.
  EXPECT_NEAR(UIMain::m_fUpDelay, 10 - 1 / 60.0f, 1e-3f);
  EXPECT_FALSE(squelching());
  // Two seconds let the sheet come to rest, so that a movement in the single frame after the block
  // ends can only come from the finger being taken up again.
  h.run_frames(120);  // the finger stays down all along
  std::vector<Vec3> held;
  for (const VectorGridPoint& p : grid->GridPoints()) held.push_back(p.m_Position);
  caller->isAdPanelOPen = false;
  h.run_frames(1);
  float jump = 0;
  for (size_t i = 0; i < held.size(); ++i)
    jump = std::max(jump, glm::distance(held[i], grid->GridPoints()[i].m_Position));
  EXPECT_LT(jump, 0.2f);
  EXPECT_LE(depth_near(at), before + 0.2f);
  EXPECT_FALSE(UIMain::m_bDown);  // the finger from before the block never squeezes again
}

TEST_F(SimulatorTest, UnlocksFollowTheCardIdAndCreatedCardsAreAlwaysUnlocked) {
  install_facades();
  load();
  m->onClickCreator();
  h.run_frames(1);
  auto* creator = h.find_component<UICreate>("Create Panel");
  creator->onClickColor(2);
  // Completing straight from the first step is enough to store a card; the steps not visited keep
  // their defaults.
  creator->onClickComplete();
  h.run_frames(2);
  ASSERT_EQ(sim->m_contentsList.size(), 24u);
  Cell* created = sim->m_contentsList[0].get();
  EXPECT_TRUE(created->m_info.created());
  EXPECT_FALSE(created->badge()->active_self());
  h.tap(centre_of(created->object()));
  h.run_frames(2);
  // The tap selects the created card without an ad, since such cards have no lock.
  EXPECT_EQ(ads->requests, 0);
  EXPECT_EQ(sim->m_nCurrent, 0);

  // Built-in card 3 now stands fifth: its badge, its ad and its key go with it.
  Cell* putty = sim->m_contentsList[4].get();
  // The created card pushes the built-in ones down by one, so id 3 is found at index 3 + 1 = 4.
  ASSERT_EQ(putty->m_info.m_nId, 3);
  EXPECT_TRUE(putty->badge()->active_self());
  EXPECT_FALSE(sim->m_contentsList[1]->badge()->active_self());  // built-in 0, free
  putty->onClick();
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(analytics->count("RewardedEvents", "OnItemSelection"), 1u);
  ads->grant();
  h.run_frames(1);
  EXPECT_EQ(prefs().get_int("Slime3"), 1);
  // Index 4 would have given this key. That it stays 0 shows the unlock is stored by id, while
  // m_nCurrent below is the position in the strip.
  EXPECT_EQ(prefs().get_int("Slime4"), 0);
  EXPECT_FALSE(putty->badge()->active_self());
  EXPECT_EQ(sim->m_nCurrent, 4);
}

TEST_F(SimulatorTest, CardsStoredWithoutIdsKeepTheirKeys) {
  // 23 built-in cards as an earlier version stored them, one created card in front.
  json list = json::array();
  // Neither this entry nor the built-in ones below have an m_nId. This one has a colour and an
  // effect, which they lack, and it must still be recognised as created.
  json made = {{"m_nTexture", 0}, {"m_strColor", "#0FA083FF"}, {"m_nEffect", 2}, {"m_strThumb", "food0"}};
  list.push_back(made);
  for (int i = 0; i < 23; ++i) list.push_back({{"m_nTexture", i}, {"m_strThumb", "food" + std::to_string(i)}});
  prefs().set_string("slime_list", json{{"m_slimeList", list}}.dump());
  prefs().set_int("Slime5", 1);  // watched for on an earlier visit
  load();
  ASSERT_EQ(sim->m_contentsList.size(), 24u);
  EXPECT_TRUE(sim->m_contentsList[0]->m_info.created());
  EXPECT_FALSE(sim->m_contentsList[0]->badge()->active_self());
  // The ids are worked out again on load without counting the created card, so the old key
  // "Slime5" belongs to the card now at index 6.
  EXPECT_EQ(sim->m_contentsList[6]->m_info.m_nId, 5);
  EXPECT_FALSE(sim->m_contentsList[6]->badge()->active_self());
  EXPECT_TRUE(sim->m_contentsList[4]->badge()->active_self());  // built-in 3 stays locked
}

TEST_F(SimulatorTest, AStoredListThatDoesNotReadShowsTheBuiltInCardsAndIsKept) {
  // In turn: text cut short, an array where an object belongs, a number in place of the list, a
  // string for a number, and a number far too large for an int.
  for (const char* bad : {"{", "[1, 2]", R"({"m_slimeList": 5})", R"({"m_slimeList": [{"m_nTexture": "x"}]})",
                          R"({"m_slimeList": [{"m_nTexture": 1e40}]})"}) {
    SCOPED_TRACE(bad);
    warnings.clear();
    prefs().set_string("slime_list", bad);
    // The copy left by the previous case is removed, so the check after the save can only see this
    // one's.
    prefs().delete_key("slime_list_unread");
    load();
    EXPECT_EQ(sim->m_contentsList.size(), 23u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"slime_list\" does not read"), std::string::npos) << warnings[0];
    // Loading leaves the unreadable text in place. Only the save below replaces it, and it first
    // moves the old text to "slime_list_unread".
    EXPECT_EQ(prefs().get_string("slime_list"), bad);
    // A later save keeps what it replaces.
    Global::saveData(h.engine());
    EXPECT_EQ(prefs().get_string("slime_list_unread"), bad);
    EXPECT_EQ(stored_list().size(), 23u);
  }
}

TEST_F(SimulatorTest, TheCreatorsFourStepsMakeACardThatComesFirst) {
  load();
  tap("Back");
  ASSERT_EQ(m->m_state, UI_STATE::MAIN);
  tap("Create Button");
  ASSERT_EQ(m->m_state, UI_STATE::CREATE);
  auto* c = h.find_component<UICreate>("Create Panel");
  struct Step {
    const char* title;
    const char* panel;
    const char* pick;
  };
  const Step steps[] = {{"Condition", "Condition Step", "Condition 2"},
                        {"Color", "Color Step", "Color 2"},
                        {"Decoration", "Decoration Step", "Decoration 1"},
                        {"Sound", "Sound Step", "Next Sound"}};
  const char* tabs[] = {"Condition Tab", "Color Tab", "Decoration Tab", "Sound Tab"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(steps[i].title);
    EXPECT_EQ(c->m_nStep, i);
    EXPECT_EQ(c->m_txtTitle->text, steps[i].title);
    EXPECT_EQ(c->m_txtContent->text, "Choose a " +
                                         std::string(i == 0   ? "condition"
                                                     : i == 1 ? "color"
                                                     : i == 2 ? "decoration"
                                                              : "sound") +
                                         " to create your own effect.");
    for (int t = 0; t < 4; ++t) {
      // The tab of the current step is the one that cannot be pressed, and only that step's panel
      // is open.
      EXPECT_EQ(h.find(tabs[t])->get_component<engine::Button>()->interactable(), t != i);
      EXPECT_EQ(h.find(steps[t].panel) != nullptr, t == i);
    }
    tap(steps[i].pick);
    tap("Continue");
  }
  // One press of "Next Sound" moved from the first sound to the second, so the first is now the
  // previous one.
  EXPECT_EQ(c->m_curText->text, "Water");
  EXPECT_EQ(c->m_preText->text, "Bubble Slime");
  EXPECT_EQ(c->m_nextText->text, "Fire");
  EXPECT_EQ(m->m_state, UI_STATE::DIALOG);
  ASSERT_NE(h.find("Complete Dialog"), nullptr);
  tap("Save Slime");
  EXPECT_EQ(m->m_state, UI_STATE::SIMULATOR);
  // Each pick shows up in the stored card: the condition in the delay and the two spring values,
  // the colour in m_strColor, the decoration in m_nEffect and the sound in m_strSound.
  const json first = stored_list()[0];
  EXPECT_EQ(first["m_fDelay"], 0);
  EXPECT_FLOAT_EQ(first["m_fRestDistanceScalar"].get<float>(), 0.55f);
  EXPECT_FLOAT_EQ(first["m_fVelocityDamping"].get<float>(), 0.1f);
  EXPECT_EQ(first["m_nTexture"], 0);
  EXPECT_EQ(first["m_nEffect"], 1);
  EXPECT_EQ(first["m_strColor"], "#ED2993FF");
  EXPECT_EQ(first["m_strSound"], "waves");
  EXPECT_EQ(first["m_strThumb"], "food0");
  EXPECT_EQ(stored_list().size(), 24u);
  EXPECT_EQ(sim->m_contentsList.size(), 24u);
  // The card's thumb is tinted by the stored text "#ED2993FF": 0xED is 237, and 237 / 255 is about
  // 0.93 of red.
  EXPECT_EQ(sim->m_contentsList[0]->m_thumb->color, Color(0xED / 255.0f, 0x29 / 255.0f, 0x93 / 255.0f, 1));
  // Card 0 applied: the new slime's putty springs stop at the lift.
  EXPECT_EQ(m->m_fReadyDelay, 0);
}

TEST_F(SimulatorTest, TheCreatorSqueezesOnlyInsideItsWindowAndStepsBackAndQuits) {
  load();
  m->onClickCreator();
  h.run_frames(1);
  auto* c = h.find_component<UICreate>("Create Panel");
  // Over the open veil beside the window: no squeeze.
  h.touch_down(0, h.screen_point(0.08f, 0.45f));
  h.run_frames(5);
  EXPECT_FALSE(UIMain::m_bDown);
  h.touch_up(0, h.screen_point(0.08f, 0.45f));
  h.run_frames(1);
  const Vec2 window(540, 1230);
  h.touch_down(0, window);
  h.run_frames(5);
  EXPECT_TRUE(UIMain::m_bDown);
  EXPECT_GT(depth_near(window), 0.5f);
  h.touch_up(0, window);
  h.run_frames(1);

  c->onClickContinue();
  c->onClickContinue();
  c->onClickRefresh();
  // Two steps forward from 0 and one back: onClickRefresh returns to the step before and does not
  // start over.
  EXPECT_EQ(c->m_nStep, 1);
  // Close only asks. Cancel returns to the creator, and it takes a second Close and then Quit to
  // leave.
  tap("Close");
  EXPECT_EQ(m->m_state, UI_STATE::DIALOG);
  tap("Cancel");
  EXPECT_EQ(m->m_state, UI_STATE::CREATE);
  EXPECT_EQ(h.find("Quit Dialog"), nullptr);
  tap("Close");
  tap("Quit");
  EXPECT_EQ(m->m_state, UI_STATE::MAIN);
  // Quitting stores nothing, so the list still has just the built-in cards.
  EXPECT_EQ(stored_list().size(), 23u);
}

// Draws "pixels" of the frame's size and notes whether the picture controls were up in each drawn frame.
struct PictureBackend final : engine::RenderBackend {
  // Set by the test before the backend is handed over; render() uses it to look at the scene at
  // the moment of drawing.
  engine::Harness* h = nullptr;
  std::vector<bool> controls_shown;
  int w = 0, hgt = 0;
  [[nodiscard]] const char* name() const override { return "picture"; }
  [[nodiscard]] bool draws_pixels() const override { return true; }
  void render(const engine::FrameData& f) override {
    w = f.width, hgt = f.height;
    controls_shown.push_back(h->find("Picture Controls") != nullptr);
  }
  bool read_frame(engine::Image& out) override {
    // A flat grey of the last drawn frame's size: the test needs a picture with the right
    // measures, not its content.
    out = engine::Image(w, hgt, Color(0.5f));
    return true;
  }
  bool read_target(const engine::RenderTexture&, engine::Image&) override { return false; }
};

TEST_F(SimulatorTest, APictureIsDrawnWithoutItsControlsIntoOneTextureAndTheDialogSaysSo) {
  load();
  auto& graphics = h.engine().service<engine::Graphics>();
  auto backend = std::make_unique<PictureBackend>();
  // Ownership passes to graphics below, so this pointer is good only until another backend is set.
  // The test last reads it before that.
  PictureBackend* seen = backend.get();
  seen->h = &h;
  graphics.set_backend(std::move(backend));
  graphics.set_frame_size(108, 192);
  graphics.submit_frames = false;  // as headless runs go between the frames they keep
  m->onClickASMR();
  h.run_frames(2);
  auto* a = h.find_component<UIASMR>("Picture Panel");
  // Rubbing paints white into the veil.
  const Vec2 at = h.screen_point(0.5f, 0.6f);
  h.touch_down(0, at);
  h.run_frames(20);
  h.touch_up(0, at);
  h.run_frames(1);
  float brightest = 0;
  for (const VectorGridPoint& p : grid->GridPoints()) brightest = std::max(brightest, p.m_TargetColor.r);
  EXPECT_GT(brightest, 0.9f);
  // The frames so far were run but not drawn, so each entry that follows comes from a picture
  // being taken.
  EXPECT_TRUE(seen->controls_shown.empty());

  engine::Texture* first = nullptr;
  for (int shot = 1; shot <= 3; ++shot) {
    tap("Save Picture");
    ASSERT_EQ(seen->controls_shown.size(), size_t(shot));  // exactly the picture's frame was drawn
    EXPECT_FALSE(seen->controls_shown.back());
    EXPECT_EQ(a->pictures_taken(), shot);
    if (!first) first = a->capture().get();
    // The same texture is filled again for each shot, so repeated pictures do not pile up
    // textures.
    EXPECT_EQ(a->capture().get(), first);
    EXPECT_EQ(a->capture()->width(), 108);
    ASSERT_NE(h.find("Picture Dialog"), nullptr);
    EXPECT_NE(h.find("Picture Controls"), nullptr);
    EXPECT_EQ(a->m_txtComplete->text, "Picture taken!");
    tap("OK");
    EXPECT_EQ(h.find("Picture Dialog"), nullptr);
  }
  // Without pixels the dialog says no picture was taken.
  graphics.set_backend(nullptr);
  tap("Save Picture");
  EXPECT_EQ(a->m_txtComplete->text, "No picture this time.");
  // A try without pixels still opens the dialog but is not counted.
  EXPECT_EQ(a->pictures_taken(), 3);
  tap("OK");
  tap("Close");
  EXPECT_EQ(m->m_state, UI_STATE::MAIN);
}

TEST_F(SimulatorTest, AmbientSoundsPlayTheirLoopAndStopOnClose) {
  load();
  m->onClickSound();
  h.run_frames(1);
  auto* s = h.find_component<UISound>("Sound Panel");
  // Each sound is started while the one before still plays. They share one source, so the last tap
  // decides the clip, which is checked after the loop.
  for (const char* name : {"Rain Sound", "Forest Sound", "Waves Sound", "Fire Sound"}) {
    tap(name);
    EXPECT_TRUE(s->m_audioSource->is_playing()) << name;
  }
  EXPECT_EQ(s->m_audioSource->clip(), s->m_audioFire);
  tap("Close");
  EXPECT_FALSE(s->m_audioSource->is_playing());
  EXPECT_EQ(m->m_state, UI_STATE::MAIN);
}

}  // namespace
}  // namespace toys::test
