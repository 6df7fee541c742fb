/*
 * Runs one ad unit per format through loading, showing and paying. A load draws its outcome from
 * the script and completes later through the main-thread queue; a full-screen show passes to the
 * presenter and comes back through finish_show, which queues the closing events. Banners skip show
 * and finish_show: they load on creation and pay once both loaded and visible. The queued work
 * holds a bare this, so the service must outlive it.
 */
#include "sdk/ads_mediation.h"

#include "engine/core/engine.h"
#include "sdk/dispatch.h"

namespace sdk {

MediationSdk::MediationSdk(engine::Engine& e) : engine_(e) {}

void MediationSdk::post(std::function<void()> fn) { engine_.service<MainThreadQueue>().post(std::move(fn)); }
void MediationSdk::post_after(double s, std::function<void()> fn) {
  engine_.service<MainThreadQueue>().post_after(s, std::move(fn));
}

void MediationSdk::initialize(std::function<void()> on_initialized) {
  // A call that returns here drops its callback unrun, so a caller can't count on on_initialized
  // after a repeated call or with ads off.
  if (script.mode == AdMode::off || initializing_ || initialized_) return;
  initializing_ = true;
  post_after(init_latency, [this, done = std::move(on_initialized)] {
    initialized_ = true;
    if (done) done();
  });
}

void MediationSdk::load(AdFormat f, const std::string& unit) {
  Unit& u = units_[f];
  u.id = unit;
  ++u.loads;
  // The id and the count above change even when the request goes no further. The format on screen
  // can't be loaded again until finish_show clears showing_.
  if (!initialized_ || u.loading || u.ready || &u == showing_) return;
  start_load(f);
}

void MediationSdk::start_load(AdFormat f) {
  Unit& u = units_[f];
  u.loading = true;
  // Drawn when the load starts, so the script is used up in the order of requests, not of
  // completions.
  const LoadOutcome outcome = script.next_load(f);
  post_after(script.load_latency, [this, f, outcome] {
    Unit& unit = units_[f];
    unit.loading = false;
    UnitEvents& ev = events_[f];
    if (outcome == LoadOutcome::fill) {
      unit.ready = true;
      if (ev.loaded) ev.loaded(unit.id);
      if (f == AdFormat::banner || f == AdFormat::mrec) {
        // A banner filled while hidden is not paid here; show_banner pays when it first appears.
        if (unit.visible) pay(f);
      }
    } else if (ev.load_failed) {
      ev.load_failed(unit.id, AdError{204, "No fill"});
    }
  });
}

bool MediationSdk::is_ready(AdFormat f, const std::string& unit) const {
  auto it = units_.find(f);
  return initialized_ && it != units_.end() && it->second.ready && it->second.id == unit;
}

void MediationSdk::show(AdFormat f, const std::string& unit) {
  Unit& u = units_[f];
  if (!is_ready(f, unit) || showing_) {
    // The failure is queued rather than raised inside the caller's show. It reports the stored
    // unit id, which may differ from the one asked for.
    post([this, f] {
      if (events_[f].display_failed) events_[f].display_failed(units_[f].id, AdError{-24, "Ad not ready"});
    });
    return;
  }
  u.ready = false;
  ++u.shows;
  // Must be set before the presenter runs: a presenter may finish at once, and finish_show ignores
  // a call with nothing showing. The pointer stays good because std::map doesn't move its entries.
  // With no presenter the show stays open until finish_show is called from outside.
  showing_ = &u;
  showing_format_ = f;
  if (presenter) presenter(f, [this](ShowOutcome o) { finish_show(o); });
}

void MediationSdk::finish_show(ShowOutcome o) {
  if (!showing_) return;
  const AdFormat f = showing_format_;
  // Cleared before the events go out, so a handler may load or show the next ad, and a second
  // finish is ignored.
  showing_ = nullptr;
  post([this, f, o] {
    UnitEvents& ev = events_[f];
    const std::string& id = units_[f].id;
    if (o == ShowOutcome::failed_to_display) {
      if (ev.display_failed) ev.display_failed(id, AdError{-23, "Failed to display"});
      return;
    }
    // The order is revenue, reward, hidden, so a listener to hidden already knows whether the
    // reward came. A skipped rewarded ad still pays and hides, but gives no reward.
    pay(f);
    if (o == ShowOutcome::watched && f == AdFormat::rewarded && ev.received_reward) ev.received_reward(id);
    if (ev.hidden) ev.hidden(id);
  });
}

void MediationSdk::pay(AdFormat f) {
  UnitEvents& ev = events_[f];
  if (!ev.revenue_paid) return;
  ev.revenue_paid(units_[f].id, ImpressionInfo{"Stand-in Network", units_[f].id, to_string(f), revenue_per_impression});
}

void MediationSdk::create_banner(AdFormat f, const std::string& unit, BannerPosition pos) {
  // Unlike load, a call before initialization leaves no trace, so the banner has to be asked for
  // again.
  if (!initialized_) return;
  Unit& u = units_[f];
  u.id = unit;
  u.position = pos;
  u.created = true;
  u.ready = false;
  ++u.loads;
  start_load(f);
}

void MediationSdk::set_banner_background(AdFormat f, std::array<float, 4> rgba) { units_[f].background = rgba; }

void MediationSdk::show_banner(AdFormat f) {
  Unit& u = units_[f];
  if (!u.created) return;
  const bool was = u.visible;
  u.visible = true;
  // Only a change from hidden to visible pays, so repeated calls cost nothing, while hiding and
  // showing a loaded banner pays again. One still loading is paid by start_load when it fills.
  if (!was && u.ready) post([this, f] { pay(f); });
}

void MediationSdk::hide_banner(AdFormat f) { units_[f].visible = false; }

AdFormat MediationSdk::showing_format() const { return showing_format_; }

// Counts requests, including those load turned down because an ad was already loading, ready or
// showing.
int MediationSdk::loads_started(AdFormat f) const {
  auto it = units_.find(f);
  return it == units_.end() ? 0 : it->second.loads;
}
int MediationSdk::shows_started(AdFormat f) const {
  auto it = units_.find(f);
  return it == units_.end() ? 0 : it->second.shows;
}
bool MediationSdk::banner_visible(AdFormat f) const {
  auto it = units_.find(f);
  return it != units_.end() && it->second.created && it->second.visible && it->second.ready;
}
bool MediationSdk::banner_created(AdFormat f) const {
  auto it = units_.find(f);
  return it != units_.end() && it->second.created;
}
const std::string& MediationSdk::unit_of(AdFormat f) const {
  // Gives the returned reference something lasting to point at when the format has no unit yet.
  static const std::string none;
  auto it = units_.find(f);
  return it == units_.end() ? none : it->second.id;
}

}  // namespace sdk
