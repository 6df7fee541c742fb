/*
 * Builds the objects that carry the ad components, plus the two small interfaces they drive. Each
 * host is made by long_lived, so it is already marked to outlast a scene when components are added
 * to it. The two builders assemble their screens in code, switch them off, and store the finished
 * parts in the fields of the component on the same host, which from then on decides when they
 * appear. The components find each other through static handles, and ResetRunState empties those
 * between runs.
 */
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
#include "art/palette.h"
#include "engine/ui/button.h"

namespace ads {

namespace {

using engine::Vec2;
engine::Object* long_lived(engine::Engine& e, const char* name) {
  engine::Object* o = e.create(name);
  e.keep_across_loads(o);
  return o;
}
const engine::Color white(1, 1, 1, 1);
const engine::Color ink = art::ink::plum;

constexpr float card_pad = 26;  // a card's rect reaches past its face by its shadow room

// The warning that an ad is coming: a dimmed screen with two lines of text,
// each shown and hidden by the timer. The card and its play disc belong to
// the dimmed screen, so they come and go with it.
void build_warning_overlay(engine::Engine& e, engine::Object* host) {
  // The component is added first and its fields are filled last, once the objects they point at
  // exist. The canvas hangs under the long-lived host, not under a scene object.
  auto* checker = host->add_component<UserInactivityChecker>();
  engine::Object* canvas = ui::canvas(e, "AdWarningCanvas", 900, &host->transform());
  engine::Object* panel = ui::cover(e, "AdWarningPanel", canvas, art::with_alpha(art::ink::plum, 0.62f));
  ui::card(e, "Card", panel, Vec2(0.5f), Vec2(0, 20), Vec2(880, 480));
  ui::picture(e, "Disc", panel, ui::disc_sprite(e, art::Candy::violet), Vec2(0.5f), Vec2(0, 270),
              Vec2(170 * ui::padded(256)));
  ui::label(e, "Mark", panel, "Ad", 64, white, Vec2(0.5f), Vec2(0, 276), Vec2(170, 170));
  engine::Text* title = ui::label(e, "AdWarningText", canvas, "Ad coming up", 96, ink, Vec2(0.5f), Vec2(0, 60),
                                  Vec2(820, 160));
  engine::Text* left = ui::label(e, "AdWarningTimeLeft", canvas, "A short ad starts in 2 seconds", 46,
                                 art::darken(art::tone(art::Candy::orange).rim, 0.1f), Vec2(0.5f), Vec2(0, -70),
                                 Vec2(820, 120));
  // The two texts are children of the canvas, not of the panel, so hiding the panel alone would
  // leave them on screen. Each of the three therefore starts switched off by itself.
  for (engine::Object* o : {panel, &title->object(), &left->object()}) o->set_active(false);
  checker->_panel = panel;
  checker->timeText = &title->object();
  checker->timeLeftText = &left->object();
}

// The rating prompt: five stars that light up in gold and a refusal, on a
// card over a dimmed screen.
void build_rate_us_panel(engine::Engine& e, engine::Object* host) {
  auto* panel = host->add_component<RateUsPanel>();
  engine::Object* canvas = ui::canvas(e, "RateUsCanvas", 910, &host->transform());
  engine::Object* root = ui::cover(e, "RateUs", canvas, art::with_alpha(art::ink::plum, 0.55f));
  engine::Object* card = ui::card(e, "Card", root, Vec2(0.5f), Vec2(0), Vec2(900, 760));
  ui::picture(e, "Badge", card, ui::star_sprite(e, true), Vec2(0.5f, 1), Vec2(0, -10), Vec2(150 * ui::padded(128)));
  // Vertical offsets count from the top of the card's rect, which includes the shadow room: here
  // -110 - 26 - 30 = -166, or 140 below the visible face.
  ui::label(e, "Title", card, "Enjoying the toys?", 72, ink, Vec2(0.5f, 1), Vec2(0, -110 - card_pad - 30),
            Vec2(820, 110));
  ui::label(e, "Hint", card, "Tap a star to rate us", 44, art::ink::slate, Vec2(0.5f, 1), Vec2(0, -210 - card_pad - 20),
            Vec2(820, 70));
  // The button callbacks hold this handle instead of the raw pointer, so a tap that arrives after
  // the panel is gone finds null and does nothing.
  engine::Handle<RateUsPanel> self(panel);
  const Vec2 star_size(128 * ui::padded(128));
  for (int i = 0; i < 5; ++i) {
    const int stars = i + 1;
    // Centres the row on the card: i - 2 runs from -2 to 2, giving x offsets -320, -160, 0, 160
    // and 320. Slots 136 wide at a step of 160 leave gaps of 24, so tap areas do not overlap.
    engine::Object* slot = ui::rect(e, "StarButton" + std::to_string(stars), card, Vec2(0.5f),
                                    Vec2(float(i - 2) * 160.0f, 20), Vec2(136, 136), engine::Color(1, 1, 1, 0));
    // The slot's own image has alpha 0 and serves only as the tap area, so it has to be made a
    // raycast target explicitly.
    slot->get_component<engine::UiImage>()->raycast_target = true;
    engine::UiImage* unlit = ui::picture(e, "Unlit", slot, ui::star_sprite(e, false), Vec2(0.5f), Vec2(0), star_size);
    auto* b = slot->add_component<engine::Button>();
    // The press tint goes to the unlit star, because tinting the transparent slot would show
    // nothing.
    b->target_graphic = engine::Handle<engine::Graphic>(unlit);
    b->colors.pressed = engine::Color(0.85f, 0.85f, 0.9f, 1.0f);
    b->on_click.add_listener([self, stars] {
      if (RateUsPanel* p = self.get()) p->OnStarClick(stars);
    });
    // The gold star lies over the unlit one and starts off. The order of insertion matters:
    // starImages[i] must be star i + 1, since OnStarClick lights entries by index.
    engine::Object* star =
        &ui::picture(e, "Star" + std::to_string(stars), slot, ui::star_sprite(e, true), Vec2(0.5f), Vec2(0), star_size)
             ->object();
    star->set_active(false);
    panel->starImages.emplace_back(star);
  }
  ui::button(e, "NoThanks", card, "No thanks", Vec2(0.5f, 0), Vec2(0, 130 + card_pad), Vec2(520, 120),
             art::mix(art::ink::slate, art::ink::silver, 0.35f), [self] {
               if (RateUsPanel* p = self.get()) p->nothanksFun();
             });
  // Only the dimmed root is switched off. The host stays active, and CheckRateusPanel later turns
  // on this same root through rateusPanel.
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

// The handles are static and so outlive a single run. A handle left pointing at a live DateCheck,
// for example, would make the next run's DateCheck destroy its own object in awake. Only the
// handles are cleared here; no object is destroyed.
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
