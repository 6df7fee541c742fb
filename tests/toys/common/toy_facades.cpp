#include "tests/toys/common/toy_facades.h"

#include "ads/ad_caller.h"
#include "ads/ads_manager.h"
#include "engine/core/engine.h"
#include "telemetry/am_analytics.h"
#include "tests/shell/facade_fakes.h"

namespace toys::test {

ToyFacades::~ToyFacades() {
  // Only our own: a facade the scene installed since unregisters itself.
  // Compared by address, as the fakes may be gone with their scene by now.
  if (ads_ && ads::AdsManager::instance.get() == static_cast<ads::AdsManager*>(ads_))
    ads::AdsManager::instance = nullptr;
  if (analytics_ && telemetry::AMAnalytics::inst.get() == static_cast<telemetry::AMAnalytics*>(analytics_))
    telemetry::AMAnalytics::inst = nullptr;
}

shell_test::FakeAds& ToyFacades::install_ads() {
  ads_ = holder()->add_component<shell_test::FakeAds>();
  ads::AdsManager::instance = ads_;
  return *ads_;
}

shell_test::FakeAnalytics& ToyFacades::install_analytics() {
  analytics_ = holder()->add_component<shell_test::FakeAnalytics>();
  telemetry::AMAnalytics::inst = analytics_;
  return *analytics_;
}

ads::AdCaller& ToyFacades::install_ad_caller() { return *holder()->add_component<ads::AdCaller>(); }

engine::Object* ToyFacades::holder() {
  if (!holder_) {
    engine::Object* o = e_.create("Facades");
    e_.keep_across_loads(o);
    holder_ = o;
  }
  return holder_.get();
}

}  // namespace toys::test
