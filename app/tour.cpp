#include "app/tour.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <set>

#include "ads/test_ads.h"
#include "app/contact_sheet.h"
#include "app/script.h"
#include "app/timed_input.h"
#include "engine/device/device.h"
#include "engine/render/graphics.h"
#include "engine/render/png.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "shell/each_scene.h"
#include "shell/gamemanager.h"
#include "shell/main_menu_controller.h"
#include "shell/splash_scene.h"

namespace app {
namespace {

// The tour's own touches use the script's finger; answers to panels another,
// so that a gesture under way never holds them up.
constexpr int kAnswerFinger = kScriptFinger + 1;

// Game seconds a step may take before the tour calls itself stuck (time spent
// answering panels does not count).
constexpr double kStepTimeout = 12;

// When the splash and the menu are kept (seconds into the scene): the splash
// with its title in, the menu on the first visit with the scroll hint's hand
// on the grid. The menu is given a moment to settle on later visits.
constexpr double kSplashKeep = 1.5;
constexpr double kMenuKeep = 1.2;
constexpr double kMenuSettle = 0.4;
// A toy is played from this long after it opens.
constexpr double kPlayDelay = 0.5;

// Where the toy gestures fall, in the reference space: around the middle of
// the screen, where every toy lays out what it does, and clear of the
// overlay's buttons at the top and of item rows and banners at the bottom.
constexpr glm::vec2 kPlayMin{120, 380}, kPlayMax{960, 1500};
constexpr float kPlayCentreX = 540, kPlaySpreadX = 170;  // the toys stand in the middle
constexpr int kGesturesPerToy = 7;

// Panels the game may raise over any scene, by the button a player answers
// each with and how long the player looks first: a test ad is watched to its
// end, so that a rewarded one rewards (a locked tile then opens its toy).
struct Panel {
  std::string_view button;
  double look;
};
constexpr Panel kPanels[] = {
    {"NoThanks", 0.4},       // the rating prompt
    {"ConsentAccept", 0.4},  // the consent form
    {"TestAdClose", double(ads::TestAdScreen::countdown_seconds) + 0.3},
};

using Clock = std::chrono::steady_clock;

ScriptAction touch(ActionKind kind, double at, glm::vec2 p, int finger = kScriptFinger) {
  ScriptAction a;
  a.kind = kind;
  a.at = at;
  a.finger = finger;
  a.from = a.to = p;
  return a;
}

// A tap on `finger`: down now, up a little later.
std::vector<ScriptAction> tap_at(glm::vec2 p, double now, int finger = kScriptFinger) {
  return {touch(ActionKind::down, now, p, finger), touch(ActionKind::up, now + kTapHold, p, finger)};
}

// A slow drag that rests at its end before lifting, so a scroll view keeps
// no speed to glide on.
std::vector<ScriptAction> drag_and_rest(glm::vec2 from, glm::vec2 to, double now) {
  constexpr double move = 0.45, rest = 0.3;
  std::vector<ScriptAction> out{touch(ActionKind::down, now, from)};
  const int steps = int(std::ceil(move / kDragStep));
  for (int i = 1; i <= steps; ++i)
    out.push_back(touch(ActionKind::move, now + move * i / steps, from + (to - from) * (float(i) / float(steps))));
  out.push_back(touch(ActionKind::up, now + move + rest, to));
  return out;
}

// A toy's gestures from `start`: taps, drags and holds around the middle of
// the screen, the last one a drag or a hold with the kept frame in it. The
// same seed and toy position give the same gestures.
std::vector<ScriptAction> toy_gestures(uint64_t seed, size_t toy, double start, double& keep_at) {
  std::mt19937_64 rng(seed ^ (0x9E3779B97F4A7C15ull * (uint64_t(toy) + 1)));
  std::normal_distribution<float> nx(kPlayCentreX, kPlaySpreadX);
  std::uniform_real_distribution<float> ny(kPlayMin.y, kPlayMax.y);
  std::uniform_real_distribution<double> u(0, 1);
  auto point = [&] { return glm::clamp(glm::vec2(nx(rng), ny(rng)), kPlayMin, kPlayMax); };
  std::vector<ScriptAction> out;
  double t = start;
  for (int i = 0; i < kGesturesPerToy; ++i) {
    const bool last = i == kGesturesPerToy - 1;
    const double roll = u(rng);
    const glm::vec2 p = point();
    if (roll < 0.3 && !last) {
      ScriptAction a = touch(ActionKind::tap, t, p);
      out.push_back(a);
      t += 0.3;
    } else if (roll < 0.65) {
      const double angle = u(rng) * 2 * std::numbers::pi;
      const float length = float(250 + u(rng) * 300);
      ScriptAction a = touch(ActionKind::drag, t, p);
      a.to = glm::clamp(p + glm::vec2(std::cos(angle), std::sin(angle)) * length, kPlayMin, kPlayMax);
      a.duration = 0.35 + u(rng) * 0.35;
      out.push_back(a);
      keep_at = t + a.duration * 0.75;
      t += a.duration + 0.2;
    } else {
      const double hold = 0.6 + u(rng) * 0.4;
      out.push_back(touch(ActionKind::down, t, p));
      out.push_back(touch(ActionKind::up, t + hold, p));
      keep_at = t + hold * 0.8;
      t += hold + 0.2;
    }
  }
  return out;
}

// A UI object's rectangle on the screen (pixels, origin bottom left).
engine::Rect screen_rect(engine::Object& o) {
  const auto c = engine::RectTransform::of(o).world_corners();
  const glm::vec2 lo = glm::min(glm::vec2(c[0]), glm::vec2(c[2])), hi = glm::max(glm::vec2(c[0]), glm::vec2(c[2]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + long(mid), v.end());
  if (v.size() % 2) return v[mid];
  const double upper = v[mid];
  return (upper + *std::max_element(v.begin(), v.begin() + long(mid))) / 2;
}

// The player: before each frame it looks at what is on screen and touches it.
class Guide {
 public:
  Guide(engine::Engine& e, const TourSettings& s) : e_(e), s_(s), splash_(shell::splash_scene) {}

  // Before the frame that ends at `now` (game seconds since the run began).
  void before_frame(double now) {
    keep_ = false;
    const double dt = now - last_now_;
    last_now_ = now;
    if (e_.active_scene_name() != scene_) {
      scene_ = e_.active_scene_name();
      scene_since_ = now;
    }
    if (answer_panels(now)) {
      deadline_ += dt;
    } else if (now > deadline_) {
      fail(stuck_reason());
    } else {
      take_step(now);
    }
    feed(moves_, now);
    feed(answers_, now);
  }

  // The coming frame is one to keep.
  [[nodiscard]] bool keep() const { return keep_; }
  // The scene the coming frame runs in.
  [[nodiscard]] const std::string& scene() const { return scene_; }
  [[nodiscard]] bool done() const { return step_ == Step::end || !failure_.empty(); }
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  enum class Step { splash, menu, reach, open, play, home, end };

  [[nodiscard]] const std::string& toy() const { return s_.toys[toy_]; }
  [[nodiscard]] bool in(std::string_view scene) const { return scene_ == scene; }
  [[nodiscard]] bool kept(const std::string& scene) const { return kept_.contains(scene); }

  void enter(Step step, double now) {
    step_ = step;
    step_since_ = now;
    deadline_ = now + kStepTimeout;
    last_spot_ = glm::vec2(-1e9f);
    still_frames_ = 0;
  }

  void keep_now() {
    keep_ = true;
    kept_.insert(scene_);
  }

  void take_step(double now) {
    const double in_scene = now - scene_since_;
    switch (step_) {
      case Step::splash:
        if (in(splash_) && !kept(scene_) && in_scene >= kSplashKeep) keep_now();
        if (in(shell::main_menu_scene)) enter(Step::menu, now);
        break;
      case Step::menu:
        if (!in(shell::main_menu_scene)) break;
        if (!kept(scene_)) {
          if (in_scene >= kMenuKeep) keep_now();
          break;
        }
        if (in_scene < kMenuSettle) break;
        if (toy_ >= s_.toys.size()) {
          enter(Step::end, now);
        } else {
          drags_ = tile_taps_ = 0;
          enter(Step::reach, now);
        }
        break;
      case Step::reach:
        reach_tile(now);
        break;
      case Step::open:
        if (in(toy())) {
          enter(Step::play, now);
          moves_.emplace(toy_gestures(s_.seed, toy_, now + kPlayDelay, keep_at_));
        } else if (in(shell::main_menu_scene) && now - step_since_ > 2 && !loading()) {
          // The tap opened nothing (a panel took it, say): find the tile again.
          enter(Step::reach, now);
        }
        break;
      case Step::play:
        if (!in(toy())) {
          fail(toy() + " closed while it was played");
          break;
        }
        if (!kept(scene_) && now >= keep_at_) keep_now();  // later, when a panel was up at the time
        if (kept(scene_) && moves_->finished()) enter(Step::home, now);
        break;
      case Step::home:
        leave_toy(now);
        break;
      case Step::end:
        break;
    }
  }

  // Brings the toy's tile well into the grid's view, dragging the grid when
  // needed, then taps it.
  void reach_tile(double now) {
    if (moves_ && !moves_->finished()) return;  // a drag under way
    shell::MainMenuController* menu = shell::MainMenuController::instance.get();
    engine::ScrollRect* view = menu ? menu->s_bar.get() : nullptr;
    shell::EachScene* tile = nullptr;
    for (shell::EachScene* t : e_.find_objects_of_type<shell::EachScene>())
      if (t->scene == toy()) tile = t;
    if (!view || !tile) return;  // the menu is not up yet
    engine::Object& face = tile->btn ? tile->btn->object() : tile->object();
    const glm::vec2 spot = screen_rect(face).center();
    // Let the grid come to rest first.
    if (glm::length(spot - last_spot_) > 0.5f) {
      last_spot_ = spot;
      still_frames_ = 0;
      return;
    }
    if (++still_frames_ < 3) return;
    engine::Object& viewport = view->viewport ? view->viewport->object() : view->object();
    const engine::Rect area = screen_rect(viewport);
    // Well in view: clear of the header above and of a banner below.
    const float margin = area.height * 0.2f;
    if (spot.y >= area.y + margin && spot.y <= area.y + area.height - margin) {
      if (++tile_taps_ > 3) {
        fail("tapping the tile of " + toy() + " opened nothing");
        return;
      }
      moves_.emplace(tap_at(to_reference(spot), now));
      enter(Step::open, now);
      return;
    }
    if (++drags_ > 4 + int(s_.toys.size()) / 2) {
      fail("the grid would not bring the tile of " + toy() + " into view");
      return;
    }
    const float shift = std::clamp(area.center().y - spot.y, -area.height * 0.6f, area.height * 0.6f);
    const glm::vec2 from{area.center().x, area.center().y - shift / 2};
    moves_.emplace(drag_and_rest(to_reference(from), to_reference(from + glm::vec2(0, shift)), now));
    still_frames_ = 0;
  }

  void leave_toy(double now) {
    if (in(shell::main_menu_scene)) {
      ++toy_;
      enter(Step::menu, now);
      return;
    }
    shell::Gamemanager* gm = shell::Gamemanager::instance.get();
    engine::Object* home = gm ? gm->home_btn.get() : nullptr;
    if (!home || !home->active_in_hierarchy() || loading()) return;
    if (moves_ && !moves_->finished()) return;
    if (now - last_home_tap_ < 2) return;  // give a tap its time before another
    last_home_tap_ = now;
    moves_.emplace(tap_at(to_reference(screen_rect(*home).center()), now));
  }

  // A panel up over the scene is answered after a look; true while one is up.
  bool answer_panels(double now) {
    const Panel* up = nullptr;
    engine::Object* button = nullptr;
    for (const Panel& p : kPanels)
      if ((button = e_.find(p.button))) {
        up = &p;
        break;
      }
    if (!up) {
      panel_ = {};
      return false;
    }
    if (panel_ != up->button) {
      panel_ = up->button;
      panel_since_ = now;
    }
    if (now - panel_since_ >= up->look && (!answers_ || answers_->finished())) {
      answers_.emplace(tap_at(to_reference(screen_rect(*button).center()), now, kAnswerFinger));
      panel_since_ = now + 1.5 - up->look;  // a panel still up 1.5 s later is answered again
    }
    return true;
  }

  void feed(std::optional<ScriptPlayer>& player, double now) {
    if (!player) return;
    pointer_.clear();
    tilts_.clear();
    shots_.clear();
    player->advance(now, pointer_, tilts_, shots_);
    for (const PointerEvent& ev : pointer_) feed_pointer(e_, ev);
  }

  [[nodiscard]] glm::vec2 to_reference(glm::vec2 screen_point) const {
    const engine::Screen& screen = e_.service<engine::Screen>();
    return screen_point * reference_size / glm::vec2(float(screen.width), float(screen.height));
  }

  [[nodiscard]] bool loading() const {
    const shell::Gamemanager* gm = shell::Gamemanager::instance.get();
    return gm && gm->loading_shown();
  }

  [[nodiscard]] std::string stuck_reason() const {
    switch (step_) {
      case Step::splash:
        return "the splash did not give way to the menu";
      case Step::menu:
        return "the menu did not come up";
      case Step::reach:
        return "the tile of " + toy() + " did not show on the menu";
      case Step::open:
        return toy() + " did not open from its tile";
      case Step::play:
        return toy() + " could not be played";
      case Step::home:
        return "the home button did not lead back from " + toy();
      case Step::end:
        break;
    }
    return "stuck";
  }

  void fail(const std::string& why) {
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", last_now_);
    failure_ = "tour stuck: " + why + " (in " + (scene_.empty() ? "no scene" : scene_) + " at " + at + " s)";
  }

  engine::Engine& e_;
  const TourSettings& s_;
  const std::string splash_;
  Step step_ = Step::splash;
  double step_since_ = 0, deadline_ = kStepTimeout, last_now_ = 0;
  std::string scene_;
  double scene_since_ = 0;
  size_t toy_ = 0;
  std::optional<ScriptPlayer> moves_, answers_;
  std::set<std::string> kept_;
  bool keep_ = false;
  double keep_at_ = 0;
  glm::vec2 last_spot_{-1e9f};
  int still_frames_ = 0, drags_ = 0, tile_taps_ = 0;
  double last_home_tap_ = -1e9;
  std::string_view panel_;
  double panel_since_ = 0;
  std::vector<PointerEvent> pointer_;
  std::vector<glm::vec3> tilts_;
  std::vector<std::string> shots_;
  std::string failure_;
};

}  // namespace

TourResult play_tour(engine::Engine& e, Frontend& frontend, const TourSettings& settings) {
  Guide guide(e, settings);
  auto& graphics = e.service<engine::Graphics>();
  auto& device = e.service<engine::Device>();
  const bool headless = frontend.headless();
  long long frames = 0;
  double guide_ms = 0;  // the guide's own share of a frame, left out of its time
  frontend.set_before_frame([&] {
    const Clock::time_point start = Clock::now();
    // Headless the frame ends 1/fps later; in a window the clock tells.
    guide.before_frame(headless ? double(frames + 1) / settings.fps : e.time().unscaled_time());
    guide_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Software GL costs far more than the frame itself: headless, draw only the kept frames.
    if (headless) graphics.submit_frames = guide.keep();
  });

  struct Tally {
    std::vector<double> ms;
    engine::Image picture;
  };
  std::vector<std::string> order;
  std::map<std::string, Tally> tally;
  TourResult result;
  while (!guide.done()) {
    if (device.quit_requested()) {
      result.cut_short = true;
      break;
    }
    const Clock::time_point start = Clock::now();
    guide_ms = 0;
    const bool go_on = frontend.step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() - guide_ms;
    ++frames;
    const std::string& scene = guide.scene();
    if (!tally.contains(scene)) order.push_back(scene);
    Tally& t = tally[scene];
    t.ms.push_back(ms);
    if (guide.keep() && !graphics.read_frame(t.picture)) t.picture = {};
    if (!go_on) {
      result.cut_short = true;
      break;
    }
  }
  frontend.set_before_frame(nullptr);  // it holds references to this frame of the stack
  graphics.submit_frames = true;

  if (!guide.failure().empty()) {
    result.ok = false;
    result.reason = guide.failure();
  }
  for (const std::string& scene : order) {
    Tally& t = tally[scene];
    result.scenes.push_back({scene, (long long)t.ms.size(), median(t.ms), std::move(t.picture)});
  }
  return result;
}

bool report_tour(const TourResult& result, const std::filesystem::path& sheet, std::string& error) {
  std::vector<SheetCell> cells;
  for (const SceneVisit& v : result.scenes) {
    std::printf("%-18s %6lld frames  median %6.2f ms\n", v.scene.c_str(), v.frames, v.median_ms);
    cells.push_back({v.scene, v.picture});
  }
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(sheet, ec);
  if (cells.empty() || !engine::write_png(compose_contact_sheet(cells), where.string(), true)) {
    error = "cannot write the contact sheet '" + sheet.string() + "'";
    return false;
  }
  std::printf("contact sheet: %s\n", where.string().c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace app
