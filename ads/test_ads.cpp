/*
 * Draws the ads and the consent form on one canvas and answers the SDKs on the player's behalf.
 * awake builds the panels hidden and registers a presenter with each of the three SDK services; a
 * presenter call stores the SDK's callback and shows a panel. update runs the countdown and
 * mirrors which banners the SDKs report, while Close and AnswerConsent hide their panel and hand
 * the result to the stored callback. A non-empty finish_ is the mark of an open full-screen ad:
 * both the countdown and Close depend on it.
 */
#include "ads/test_ads.h"

#include <cmath>

#include "ads/ad_ui.h"
#include "art/palette.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ads_mediation.h"
#include "sdk/ads_network.h"
#include "sdk/consent.h"

namespace ads {

using engine::Vec2;

namespace {
const engine::Color white(1, 1, 1, 1);
const engine::Color ink = art::ink::plum;
constexpr float card_pad = 26;  // a card's rect reaches past its face by its shadow room

// Every text the panel's labels change to while it is open, so their glyphs
// are made with the rest of the canvas' before the first show.
constexpr sdk::AdFormat shown_formats[] = {sdk::AdFormat::rewarded, sdk::AdFormat::app_open,
                                           sdk::AdFormat::interstitial};
// The two captions update switches between, joined so that one string covers the glyphs of both.
constexpr const char* close_captions = "Close Reward!";

const char* title_of(sdk::AdFormat f) {
  switch (f) {
    case sdk::AdFormat::rewarded: return "Test ad\nRewarded video";
    case sdk::AdFormat::app_open: return "Test ad\nWelcome back";
    default: return "Test ad\nInterstitial";
  }
}

// Both anchors sit on one point of the edge, so the strip keeps its size and moves as a whole. y
// grows upwards: at the top (anchor 1) the offset is -85, at the bottom (anchor 0) it is +85, and
// each moves the strip inwards.
void place_strip(engine::Object& o, bool top) {
  auto& r = engine::RectTransform::of(o);
  const Vec2 a(0.5f, top ? 1.0f : 0.0f);
  r.set_anchors(a, a);
  r.set_anchored_position(Vec2(0, top ? -85.0f : 85.0f));
}
}  // namespace

// An unknown word returns false and leaves mode as the caller set it, so a default survives a bad
// option.
bool parse_ad_mode(std::string_view text, sdk::AdMode& mode) {
  if (text == "test") mode = sdk::AdMode::test;
  else if (text == "nofill") mode = sdk::AdMode::nofill;
  else if (text == "off") mode = sdk::AdMode::off;
  else return false;
  return true;
}

// The two ad SDKs and the consent SDK get the same mode, so a run never mixes, say, test ads with
// consent switched off.
void set_ad_mode(engine::Engine& e, sdk::AdMode mode) {
  e.service<sdk::MediationSdk>().script.mode = mode;
  e.service<sdk::AdNetworkSdk>().script.mode = mode;
  e.service<sdk::ConsentSdk>().mode = mode;
}

void TestAdScreen::awake() {
  auto& e = engine();
  engine::Object* canvas = ui::canvas(e, "TestAdCanvas", 1000, &transform());

  // The banner: a sunny card along the edge with an "Ad" tag at its left.
  engine::Object* banner = ui::card(e, "TestBanner", canvas, Vec2(0.5f, 0), Vec2(0, 85), Vec2(1040, 150),
                                    art::lighten(art::tone(art::Candy::yellow).base, 0.55f));
  engine::Object* tag = ui::card(e, "Tag", banner, Vec2(0, 0.5f), Vec2(120, 0), Vec2(120, 80),
                                 art::tone(art::Candy::orange).base);
  ui::label(e, "Caption", tag, "Ad", 46, white, Vec2(0.5f), Vec2(0), Vec2(120, 80));
  ui::label(e, "Caption", banner, "Test banner  320 x 50", 52, ink, Vec2(0.5f), Vec2(60, 0), Vec2(820, 150));
  // Hidden from the start; update turns it on once an SDK reports a visible banner.
  banner->set_active(false);
  banner_ = banner;

  // The medium rectangle: a mint card with a green glossy disc and its format.
  engine::Object* mrec = ui::card(e, "TestMediumRectangle", canvas, Vec2(0.5f), Vec2(0, -200), Vec2(900, 750),
                                  art::backdrop(art::Backdrop::mint).top);
  ui::picture(e, "Disc", mrec, ui::disc_sprite(e, art::Candy::green), Vec2(0.5f), Vec2(0, 130),
              Vec2(220 * ui::padded(256)));
  ui::label(e, "Mark", mrec, "Ad", 80, white, Vec2(0.5f), Vec2(0, 136), Vec2(220, 220));
  ui::label(e, "Caption", mrec, "Test ad\nMedium rectangle 300 x 250", 56, ink, Vec2(0.5f), Vec2(0, -170),
            Vec2(820, 260));
  mrec->set_active(false);
  mrec_ = mrec;

  // The full-screen ad: a violet-to-blue gradient with soft glows, the title,
  // a big countdown on a glossy disc and a candy close button in the corner.
  engine::Object* panel = ui::cover(e, "TestAdPanel", canvas, engine::Color(1, 1, 1, 0));
  ui::backdrop(e, "Backdrop", panel,
               {art::lighten(art::tone(art::Candy::violet).base, 0.08f), art::darken(art::tone(art::Candy::blue).rim, 0.2f)});
  const struct {
    Vec2 at;
    float size, alpha;
  } glows[] = {{{-380, 640}, 620, 0.22f}, {{420, 120}, 760, 0.14f}, {{-300, -640}, 700, 0.12f}, {{0, -200}, 900, 0.18f}};
  // Positions are offsets from the panel's middle, so {-380, 640} lies up and to the left. The
  // glows are large and faint (alpha 0.12 to 0.22) and are made before the badge, title and
  // countdown.
  for (const auto& g : glows)
    ui::picture(e, "Glow", panel, ui::glow_sprite(e), Vec2(0.5f), g.at, Vec2(g.size), art::with_alpha(white, g.alpha));
  engine::Object* badge = ui::card(e, "Badge", panel, Vec2(0.5f), Vec2(0, 560), Vec2(300, 96),
                                   art::tone(art::Candy::yellow).base);
  ui::label(e, "Caption", badge, "TEST AD", 50, ink, Vec2(0.5f), Vec2(0), Vec2(300, 96));
  title_ = ui::label(e, "Title", panel, "Test ad", 110, white, Vec2(0.5f), Vec2(0, 240), Vec2(1000, 420));
  for (sdk::AdFormat f : shown_formats) title_->prepared_glyphs += title_of(f);
  ui::picture(e, "CountdownDisc", panel, ui::disc_sprite(e, art::Candy::orange), Vec2(0.5f), Vec2(0, -200),
              Vec2(380 * ui::padded(256)));
  countdown_ = ui::label(e, "Countdown", panel, "5", 220, white, Vec2(0.5f), Vec2(0, -192), Vec2(600, 300));
  // Adds "12345", the digits update can show while it rounds a five-second countdown up.
  for (int second = 1; second <= int(countdown_seconds); ++second) countdown_->prepared_glyphs += std::to_string(second);
  ui::label(e, "Footer", panel, "A stand-in ad of the desktop game", 42, art::with_alpha(white, 0.75f), Vec2(0.5f, 0),
            Vec2(0, 170), Vec2(900, 80))
      ->outline_width = 0;
  // The buttons and the SDK services keep the callbacks below, possibly longer than this object
  // lives. They capture a handle instead of this and test it at each call.
  engine::Handle<TestAdScreen> self(this);
  // Inside the safe margins: 60 px clear of the top and right edges.
  engine::Object* close = ui::button(e, "TestAdClose", panel, "Close", Vec2(1, 1), Vec2(-210, -150), Vec2(300, 140),
                                     art::tone(art::Candy::pink).base, [self] {
                                       if (TestAdScreen* s = self.get()) s->Close();
                                     });
  close_caption_ = close->get_component_in_children<engine::Text>();
  close_caption_->prepared_glyphs = close_captions;
  panel->set_active(false);
  panel_ = panel;

  engine::Object* form = ui::cover(e, "TestConsentForm", canvas, art::with_alpha(art::ink::plum, 0.6f));
  engine::Object* card = ui::card(e, "Card", form, Vec2(0.5f), Vec2(0), Vec2(940, 1000));
  ui::picture(e, "Icon", card, ui::disc_sprite(e, art::Candy::blue), Vec2(0.5f, 1), Vec2(0, -20),
              Vec2(150 * ui::padded(256)));
  ui::label(e, "Mark", card, "i", 96, white, Vec2(0.5f, 1), Vec2(0, -14), Vec2(150, 150));
  ui::label(e, "Title", card, "Your privacy", 80, ink, Vec2(0.5f, 1), Vec2(0, -190), Vec2(860, 120));
  ui::label(e, "Body", card,
            "We and our partners use data to show personalised ads and measure them. You can change your choice later.",
            44, art::ink::slate, Vec2(0.5f), Vec2(0, 60), Vec2(820, 320));
  // Offsets count from the bottom of the card's rect, which reaches 26 past the visible face, so
  // card_pad is added: 300 becomes 326 here and 120 becomes 146 for the other button. The two stay
  // 180 apart, which leaves 40 between buttons 140 high.
  ui::button(e, "ConsentAccept", card, "Consent", Vec2(0.5f, 0), Vec2(0, 300 + card_pad), Vec2(640, 140),
             art::tone(art::Candy::blue).base, [self] {
               if (TestAdScreen* s = self.get()) s->AnswerConsent(true);
             });
  ui::button(e, "ConsentDecline", card, "Do not consent", Vec2(0.5f, 0), Vec2(0, 120 + card_pad), Vec2(640, 140),
             art::mix(art::ink::slate, art::ink::silver, 0.35f), [self] {
               if (TestAdScreen* s = self.get()) s->AnswerConsent(false);
             });
  form->set_active(false);
  consent_ = form;

  // Both ad SDKs lead to the same open(), so they share one panel, one countdown and one stored
  // callback.
  e.service<sdk::MediationSdk>().presenter = [self](sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish) {
    if (TestAdScreen* s = self.get()) s->open(f, std::move(finish));
  };
  e.service<sdk::AdNetworkSdk>().presenter = [self](sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish) {
    if (TestAdScreen* s = self.get()) s->open(f, std::move(finish));
  };
  e.service<sdk::ConsentSdk>().presenter = [self](std::function<void(std::string)> answer) {
    TestAdScreen* s = self.get();
    if (!s) return;
    // The SDK's callback waits here until one of the form's two buttons calls AnswerConsent.
    s->consent_answer_ = std::move(answer);
    s->consent_->set_active(true);
  };
}

// Storing finish is what starts the countdown, as update counts only while finish_ is set. left_
// goes back to the full five seconds for each ad, and the countdown text is left for update to
// refresh.
void TestAdScreen::open(sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish) {
  format_ = f;
  finish_ = std::move(finish);
  left_ = countdown_seconds;
  title_->text = title_of(f);
  panel_->set_active(true);
}

// Does nothing when no ad is open, so a second click cannot report the same ad twice.
void TestAdScreen::Close() {
  if (!finish_) return;
  // The callback is taken out and the member cleared before the call, because finish may lead
  // straight to another ad. open() would then store a new callback, and clearing afterwards would
  // wipe it. The explicit nullptr is needed since a moved-from std::function has an unspecified
  // value.
  auto finish = std::move(finish_);
  finish_ = nullptr;
  panel_->set_active(false);
  // Closing two seconds in leaves left_ near 3 and reports closed_early; from zero on it reports
  // watched.
  finish(left_ <= 0 ? sdk::ShowOutcome::watched : sdk::ShowOutcome::closed_early);
}

// Follows the same order as Close: take the callback, clear the member, hide the form, then
// answer. The answer has eleven characters, one per purpose, all '1' or all '0'.
void TestAdScreen::AnswerConsent(bool all) {
  if (!consent_answer_) return;
  auto answer = std::move(consent_answer_);
  consent_answer_ = nullptr;
  consent_->set_active(false);
  answer(all ? "11111111111" : "00000000000");
}

void TestAdScreen::update() {
  auto& e = engine();
  if (finish_) {
    // Unscaled time keeps the countdown running even when the game's time scale is zero.
    left_ -= e.time().unscaled_delta_time();
    // Rounding up shows "5" at 4.2 seconds and "1" at 0.3, so the number never reads zero; after
    // that the text goes blank.
    countdown_->text = left_ > 0 ? std::to_string(int(std::ceil(left_))) : "";
    if (close_caption_)
      close_caption_->text = left_ > 0 ? "Close" : (format_ == sdk::AdFormat::rewarded ? "Reward!" : "Close");
  }
  // The banner strip and the medium rectangle follow what the SDKs show.
  auto& mediation = e.service<sdk::MediationSdk>();
  // A mediation banner keeps the strip at the bottom; only a visible network banner can move it to
  // the top.
  bool banner = mediation.banner_visible(sdk::AdFormat::banner), banner_top = false;
  bool mrec = mediation.banner_visible(sdk::AdFormat::mrec);
  e.service<sdk::AdNetworkSdk>().for_each_view([&](const sdk::BannerView& v) {
    if (!v.visible() || !v.loaded()) return;
    if (v.format() == sdk::AdFormat::banner) {
      banner = true;
      banner_top = v.position() == sdk::AdPosition::top;
    } else {
      // Any view that is not a banner counts as the medium rectangle.
      mrec = true;
    }
  });
  // Placed before it is activated, so the strip does not appear at its old edge first.
  if (banner) place_strip(*banner_.get(), banner_top);
  if (banner_->active_self() != banner) banner_->set_active(banner);
  if (mrec_->active_self() != mrec) mrec_->set_active(mrec);
}

// Needs one call per run. The object is kept across scene loads because the presenters registered
// in awake reach the screen through its handle and would do nothing once it was destroyed.
void install_test_ads(engine::Engine& e) {
  engine::Object* o = e.create("TestAds");
  e.keep_across_loads(o);
  o->add_component<TestAdScreen>();
}

}  // namespace ads
