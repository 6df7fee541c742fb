/*
 * Hands out full-screen ads and banner views as shared objects that the caller owns; the service
 * keeps weak references, plus a strong one to the ad on screen. A full-screen ad goes from load to
 * show, then through the presenter to finish_show, which queues its last events. A banner view is
 * created first and loaded as often as the caller likes. Handlers are looked up when an event is
 * delivered, so one set after show can still be heard and destroy silences those pending.
 */
#include "sdk/ads_network.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "sdk/dispatch.h"

namespace sdk {

AdNetworkSdk::AdNetworkSdk(engine::Engine& e) : engine_(e) {}

void AdNetworkSdk::post(std::function<void()> fn) { engine_.service<MainThreadQueue>().post(std::move(fn)); }
void AdNetworkSdk::post_after(double s, std::function<void()> fn) {
  engine_.service<MainThreadQueue>().post_after(s, std::move(fn));
}

void AdNetworkSdk::initialize(std::function<void()> done) {
  initialize_called_ = true;
  // With ads off, done never runs, though initialize_called still reports the call.
  if (script.mode == AdMode::off) return;
  post_after(init_latency, [this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

void AdNetworkSdk::load(AdFormat f, const std::string& unit, LoadCallback done) {
  // The format is used directly as an index into five counters, so its values must stay within 0
  // to 4. Requests made before initialization count too.
  ++loads_[int(f)];
  if (!initialized_) {
    post([done = std::move(done)] {
      if (done) done(nullptr, AdError{1, "Not initialized"});
    });
    return;
  }
  const LoadOutcome outcome = script.next_load(f);
  post_after(script.load_latency, [this, f, unit, outcome, done = std::move(done)] {
    // Without a callback nobody could own the ad, so none is made; the scripted outcome is used up
    // all the same.
    if (!done) return;
    if (outcome == LoadOutcome::no_fill) {
      done(nullptr, AdError{3, "No fill"});
      return;
    }
    auto ad = std::make_shared<NetworkAd>();
    ad->sdk_ = this;
    ad->format_ = f;
    ad->unit_ = unit;
    ads_.push_back(ad);
    done(ad, std::nullopt);
  });
}

void NetworkAd::show(std::function<void()> on_reward) {
  if (!sdk_) return;
  // Finds the shared pointer that owns this ad, so that the show can keep it alive. An ad the
  // service didn't create has no sdk_ and does nothing.
  for (auto& w : sdk_->ads_)
    if (auto a = w.lock(); a.get() == this) {
      sdk_->start_show(a, std::move(on_reward));
      return;
    }
}

void AdNetworkSdk::start_show(const std::shared_ptr<NetworkAd>& ad, std::function<void()> on_reward) {
  if (!ad->can_show() || showing_) {
    post([ad] {
      if (ad->on_failed_to_show) ad->on_failed_to_show(AdError{4, "Ad can not be shown"});
    });
    return;
  }
  // An ad can be shown once; a display that fails later uses it up as well.
  ad->shown_ = true;
  ad->on_reward_ = std::move(on_reward);
  showing_ = ad;
  // Queued before the presenter runs, so that a presenter finishing at once still has its closing
  // events queued after on_opened.
  post([ad] {
    if (ad->on_opened) ad->on_opened();
  });
  if (presenter) presenter(ad->format(), [this](ShowOutcome o) { finish_show(o); });
}

void AdNetworkSdk::finish_show(ShowOutcome o) {
  // Taking the ad out first makes a second finish a no-op and lets another ad start before these
  // events arrive. The queued function holds its own reference, so the ad outlives a caller that
  // lets go of it.
  std::shared_ptr<NetworkAd> ad = std::move(showing_);
  showing_.reset();
  if (!ad) return;
  post([this, ad, o] {
    if (o == ShowOutcome::failed_to_display) {
      if (ad->on_failed_to_show) ad->on_failed_to_show(AdError{5, "Failed to display"});
      return;
    }
    pay(*ad, paid_per_impression);
    if (o == ShowOutcome::watched && ad->format() == AdFormat::rewarded && ad->on_reward_) ad->on_reward_();
    if (ad->on_closed) ad->on_closed();
  });
}

void AdNetworkSdk::pay(NetworkAd& ad, const AdValue& v) {
  if (ad.on_paid) ad.on_paid(v);
}

void NetworkAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Tells the service while the ad may still be on screen, so that it gives up the showing slot.
  if (sdk_) sdk_->destroyed(*this);
  on_paid = nullptr;
  on_opened = nullptr;
  on_closed = nullptr;
  on_failed_to_show = nullptr;
  on_reward_ = nullptr;
}

void AdNetworkSdk::destroyed(NetworkAd& ad) {
  if (showing_.get() == &ad) {
    ++destroyed_while_showing_;
    // Frees the slot for the next ad. A finish_show arriving afterwards finds nothing, so this ad
    // sends neither payment nor closing event.
    showing_.reset();
  }
}

std::shared_ptr<BannerView> AdNetworkSdk::create_banner_view(const std::string& unit, AdFormat size, AdPosition pos) {
  auto v = std::make_shared<BannerView>();
  v->sdk_ = this;
  v->format_ = size;
  v->unit_ = unit;
  v->position_ = pos;
  // Only a weak entry: the view lives as long as the caller holds the returned pointer.
  views_.push_back(v);
  return v;
}

void BannerView::load() {
  if (destroyed_ || !sdk_) return;
  for (auto& w : sdk_->views_)
    if (auto v = w.lock(); v.get() == this) sdk_->load_view(v);
}

void AdNetworkSdk::load_view(const std::shared_ptr<BannerView>& v) {
  ++loads_[int(v->format())];
  // Before initialization the load fails as "No fill" after the usual latency, and leaves the
  // script's next outcome unused.
  const LoadOutcome outcome = initialized_ ? script.next_load(v->format()) : LoadOutcome::no_fill;
  std::weak_ptr<BannerView> weak = v;
  post_after(script.load_latency, [this, weak, outcome] {
    auto view = weak.lock();
    // The view may have been dropped or destroyed while the load was under way; its result is then
    // discarded.
    if (!view || view->destroyed_) return;
    if (outcome == LoadOutcome::no_fill) {
      if (view->on_load_failed) view->on_load_failed(AdError{3, "No fill"});
      return;
    }
    view->loaded_ = true;
    // Each successful load pays, whether or not the view is visible.
    if (view->on_paid) view->on_paid(paid_per_impression);
  });
}

// Only sets a flag; visible() also checks destroyed_, so showing a destroyed view has no effect.
void BannerView::show() { visible_ = true; }
void BannerView::hide() { visible_ = false; }
void BannerView::destroy() {
  destroyed_ = true;
  visible_ = false;
  on_load_failed = nullptr;
  on_paid = nullptr;
  on_opened = nullptr;
}
void BannerView::tap() {
  if (visible() && loaded_ && on_opened) on_opened();
}

int AdNetworkSdk::loads_started(AdFormat f) const { return loads_[int(f)]; }

std::vector<std::shared_ptr<BannerView>> AdNetworkSdk::views() const {
  std::vector<std::shared_ptr<BannerView>> out;
  // Leaves out views whose owner has let go as well as those destroyed but still held.
  for (auto& w : views_)
    if (auto v = w.lock(); v && !v->destroyed()) out.push_back(v);
  return out;
}

}  // namespace sdk
