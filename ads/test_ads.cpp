#include "ads/test_ads.h"

#include <cmath>

#include "ads/ad_ui.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ads_mediation.h"
#include "sdk/ads_network.h"
#include "sdk/consent.h"

namespace ads {

using engine::Vec2;

namespace {
const engine::Color white(1, 1, 1, 1);

const char* title_of(sdk::AdFormat f) {
  switch (f) {
    case sdk::AdFormat::rewarded: return "Test ad\nRewarded video";
    case sdk::AdFormat::app_open: return "Test ad\nWelcome back";
    default: return "Test ad\nInterstitial";
  }
}

void place_strip(engine::Object& o, bool top) {
  auto& r = engine::RectTransform::of(o);
  const Vec2 a(0.5f, top ? 1.0f : 0.0f);
  r.set_anchors(a, a);
  r.set_anchored_position(Vec2(0, top ? -85.0f : 85.0f));
}
}  // namespace

bool parse_ad_mode(std::string_view text, sdk::AdMode& mode) {
  if (text == "test") mode = sdk::AdMode::test;
  else if (text == "nofill") mode = sdk::AdMode::nofill;
  else if (text == "off") mode = sdk::AdMode::off;
  else return false;
  return true;
}

void set_ad_mode(engine::Engine& e, sdk::AdMode mode) {
  e.service<sdk::MediationSdk>().script.mode = mode;
  e.service<sdk::AdNetworkSdk>().script.mode = mode;
  e.service<sdk::ConsentSdk>().mode = mode;
}

void TestAdScreen::awake() {
  auto& e = engine();
  engine::Object* canvas = ui::canvas(e, "TestAdCanvas", 1000, &transform());

  engine::Object* banner = ui::rect(e, "TestBanner", canvas, Vec2(0.5f, 0), Vec2(0, 85), Vec2(1080, 170),
                                    engine::Color(0.98f, 0.86f, 0.2f, 1));
  ui::label(e, "Caption", banner, "Test banner  320 x 50", 52, engine::Color(0.2f, 0.16f, 0.05f, 1), Vec2(0.5f),
            Vec2(0), Vec2(1000, 150));
  banner->set_active(false);
  banner_ = banner;

  engine::Object* mrec = ui::rect(e, "TestMediumRectangle", canvas, Vec2(0.5f), Vec2(0, -200), Vec2(900, 750),
                                  engine::Color(0.3f, 0.75f, 0.55f, 1));
  ui::label(e, "Caption", mrec, "Test ad\nMedium rectangle 300 x 250", 60, white, Vec2(0.5f), Vec2(0), Vec2(860, 700));
  mrec->set_active(false);
  mrec_ = mrec;

  engine::Object* panel = ui::cover(e, "TestAdPanel", canvas, engine::Color(0.12f, 0.2f, 0.42f, 1));
  title_ = ui::label(e, "Title", panel, "Test ad", 110, white, Vec2(0.5f), Vec2(0, 240), Vec2(1000, 420));
  countdown_ = ui::label(e, "Countdown", panel, "5", 220, engine::Color(1, 0.85f, 0.35f, 1), Vec2(0.5f), Vec2(0, -200),
                         Vec2(600, 300));
  engine::Handle<TestAdScreen> self(this);
  engine::Object* close = ui::button(e, "TestAdClose", panel, "Close", Vec2(1, 1), Vec2(-170, -120), Vec2(280, 150),
                                     engine::Color(0.85f, 0.25f, 0.3f, 1), [self] {
                                       if (TestAdScreen* s = self.get()) s->Close();
                                     });
  close_caption_ = close->get_component_in_children<engine::Text>();
  panel->set_active(false);
  panel_ = panel;

  engine::Object* form = ui::cover(e, "TestConsentForm", canvas, engine::Color(0.05f, 0.05f, 0.1f, 0.75f));
  engine::Object* card = ui::rect(e, "Card", form, Vec2(0.5f), Vec2(0), Vec2(940, 1000), white);
  ui::label(e, "Title", card, "Your privacy", 80, engine::Color(0.16f, 0.17f, 0.25f, 1), Vec2(0.5f, 1), Vec2(0, -110),
            Vec2(860, 120));
  ui::label(e, "Body", card,
            "We and our partners use data to show personalised ads and measure them. You can change your choice later.",
            44, engine::Color(0.35f, 0.37f, 0.45f, 1), Vec2(0.5f), Vec2(0, 90), Vec2(840, 380));
  ui::button(e, "ConsentAccept", card, "Consent", Vec2(0.5f, 0), Vec2(0, 300), Vec2(640, 140),
             engine::Color(0.2f, 0.45f, 0.9f, 1), [self] {
               if (TestAdScreen* s = self.get()) s->AnswerConsent(true);
             });
  ui::button(e, "ConsentDecline", card, "Do not consent", Vec2(0.5f, 0), Vec2(0, 120), Vec2(640, 140),
             engine::Color(0.45f, 0.47f, 0.56f, 1), [self] {
               if (TestAdScreen* s = self.get()) s->AnswerConsent(false);
             });
  form->set_active(false);
  consent_ = form;

  e.service<sdk::MediationSdk>().presenter = [self](sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish) {
    if (TestAdScreen* s = self.get()) s->open(f, std::move(finish));
  };
  e.service<sdk::AdNetworkSdk>().presenter = [self](sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish) {
    if (TestAdScreen* s = self.get()) s->open(f, std::move(finish));
  };
  e.service<sdk::ConsentSdk>().presenter = [self](std::function<void(std::string)> answer) {
    TestAdScreen* s = self.get();
    if (!s) return;
    s->consent_answer_ = std::move(answer);
    s->consent_->set_active(true);
  };
}

void TestAdScreen::open(sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish) {
  format_ = f;
  finish_ = std::move(finish);
  left_ = countdown_seconds;
  title_->text = title_of(f);
  panel_->set_active(true);
}

void TestAdScreen::Close() {
  if (!finish_) return;
  auto finish = std::move(finish_);
  finish_ = nullptr;
  panel_->set_active(false);
  finish(left_ <= 0 ? sdk::ShowOutcome::watched : sdk::ShowOutcome::closed_early);
}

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
    left_ -= e.time().unscaled_delta_time();
    countdown_->text = left_ > 0 ? std::to_string(int(std::ceil(left_))) : "";
    if (close_caption_)
      close_caption_->text = left_ > 0 ? "Close" : (format_ == sdk::AdFormat::rewarded ? "Reward!" : "Close");
  }
  // The banner strip and the medium rectangle follow what the SDKs show.
  auto& mediation = e.service<sdk::MediationSdk>();
  bool banner = mediation.banner_visible(sdk::AdFormat::banner), banner_top = false;
  bool mrec = mediation.banner_visible(sdk::AdFormat::mrec);
  for (const auto& v : e.service<sdk::AdNetworkSdk>().views()) {
    if (!v->visible() || !v->loaded()) continue;
    if (v->format() == sdk::AdFormat::banner) {
      banner = true;
      banner_top = v->position() == sdk::AdPosition::top;
    } else {
      mrec = true;
    }
  }
  if (banner) place_strip(*banner_.get(), banner_top);
  if (banner_->active_self() != banner) banner_->set_active(banner);
  if (mrec_->active_self() != mrec) mrec_->set_active(mrec);
}

void install_test_ads(engine::Engine& e) {
  engine::Object* o = e.create("TestAds");
  e.keep_across_loads(o);
  o->add_component<TestAdScreen>();
}

}  // namespace ads
