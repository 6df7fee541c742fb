#include "ads/ads_objects.h"

#include "ads/ad_caller.h"
#include "ads/admob.h"
#include "ads/ads_ids.h"
#include "ads/ads_manager.h"
#include "ads/app_open_code.h"
#include "ads/big_banner.h"
#include "ads/date_check.h"
#include "ads/rate_us_panel.h"
#include "ads/ump_manager.h"
#include "ads/user_inactivity_checker.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "ads/ad_ui.h"

namespace ads {

namespace {

using engine::Vec2;
engine::Object* long_lived(engine::Engine& e, const char* name) {
  engine::Object* o = e.create(name);
  e.keep_across_loads(o);
  return o;
}
const engine::Color white(1, 1, 1, 1);
const engine::Color ink(0.16f, 0.17f, 0.25f, 1);

// The warning that an ad is coming: a dimmed screen with two lines of text,
// each shown and hidden by the timer.
void build_warning_overlay(engine::Engine& e, engine::Object* host) {
  auto* checker = host->add_component<UserInactivityChecker>();
  engine::Object* canvas = ui::canvas(e, "AdWarningCanvas", 900, &host->transform());
  engine::Object* panel = ui::cover(e, "AdWarningPanel", canvas, engine::Color(0.05f, 0.05f, 0.1f, 0.78f));
  engine::Text* title = ui::label(e, "AdWarningText", canvas, "Ad coming up", 96, white, Vec2(0.5f), Vec2(0, 80),
                                  Vec2(900, 160));
  engine::Text* left = ui::label(e, "AdWarningTimeLeft", canvas, "A short ad starts in 2 seconds", 56,
                                 engine::Color(1, 0.85f, 0.4f, 1), Vec2(0.5f), Vec2(0, -60), Vec2(900, 120));
  for (engine::Object* o : {panel, &title->object(), &left->object()}) o->set_active(false);
  checker->_panel = panel;
  checker->timeText = &title->object();
  checker->timeLeftText = &left->object();
}

// The rating prompt: five stars and a refusal on a card over a dimmed screen.
void build_rate_us_panel(engine::Engine& e, engine::Object* host) {
  auto* panel = host->add_component<RateUsPanel>();
  engine::Object* canvas = ui::canvas(e, "RateUsCanvas", 910, &host->transform());
  engine::Object* root = ui::cover(e, "RateUs", canvas, engine::Color(0.05f, 0.05f, 0.1f, 0.7f));
  engine::Object* card = ui::rect(e, "Card", root, Vec2(0.5f), Vec2(0), Vec2(900, 760), white);
  ui::label(e, "Title", card, "Enjoying the toys?", 72, ink, Vec2(0.5f, 1), Vec2(0, -110), Vec2(820, 110));
  ui::label(e, "Hint", card, "Tap a star to rate us", 44, engine::Color(0.4f, 0.42f, 0.5f, 1), Vec2(0.5f, 1),
            Vec2(0, -210), Vec2(820, 70));
  engine::Handle<RateUsPanel> self(panel);
  for (int i = 0; i < 5; ++i) {
    const int stars = i + 1;
    engine::Object* slot = ui::button(e, "StarButton" + std::to_string(stars), card, "", Vec2(0.5f),
                                      Vec2(float(i - 2) * 160.0f, 20), Vec2(136, 136),
                                      engine::Color(0.82f, 0.84f, 0.9f, 1), [self, stars] {
                                        if (RateUsPanel* p = self.get()) p->OnStarClick(stars);
                                      });
    engine::Object* star = ui::rect(e, "Star" + std::to_string(stars), slot, Vec2(0.5f), Vec2(0), Vec2(112, 112),
                                    engine::Color(1, 0.76f, 0.15f, 1));
    ui::label(e, "Mark", slot, "*", 120, white, Vec2(0.5f), Vec2(0, -18), Vec2(136, 136));
    star->set_active(false);
    panel->starImages.emplace_back(star);
  }
  ui::button(e, "NoThanks", card, "No thanks", Vec2(0.5f, 0), Vec2(0, 130), Vec2(520, 120),
             engine::Color(0.45f, 0.47f, 0.56f, 1), [self] {
               if (RateUsPanel* p = self.get()) p->nothanksFun();
             });
  root->set_active(false);
  panel->rateusPanel = root;
}
}  // namespace

void create_ad_objects(engine::Engine& e) {
  long_lived(e, "AdsIds")->add_component<AdsIds>();
  long_lived(e, "AdsManager")->add_component<AdsManager>();
  engine::Object* ads = long_lived(e, "Ads");
  ads->add_component<AppOpen_Code>();
  ads->add_component<BigBanner>();
  ads->add_component<Admob>();
  long_lived(e, "AdCaller")->add_component<AdCaller>();
  long_lived(e, "DateCheck")->add_component<DateCheck>();

  build_rate_us_panel(e, long_lived(e, "RateUsPanel"));
  build_warning_overlay(e, long_lived(e, "UserInactivityChecker"));
  long_lived(e, "UmpManager")->add_component<UmpManager>();
}

void ResetRunState() {
  AdsIds::instance = nullptr;
  AdsManager::instance = nullptr;
  Admob::_instance = nullptr;
  BigBanner::instance = nullptr;
  AdCaller::_inst = nullptr;
  UserInactivityChecker::instance = nullptr;
  DateCheck::instance = nullptr;
  RateUsPanel::inst = nullptr;
}

}  // namespace ads
