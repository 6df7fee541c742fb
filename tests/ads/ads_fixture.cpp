/*
 * Sets up and tears down one ad run: statics cleared, preferences opened in a private folder,
 * recording SDKs installed, then the ad objects created on demand by start().
 */
#include "ads_fixture.h"

#include <unistd.h>

#include <atomic>

#include "ads/ads_objects.h"
#include "telemetry/firebase_manager.h"

namespace ads_test {

const sdk::ParamValue* RecordedEvent::find(std::string_view key) const {
  for (const auto& p : params)
    if (p.name == key) return &p.value;
  return nullptr;
}

// Runs before the harness is built, because fresh_ is declared ahead of h in AdsRun.
FreshAdRun::FreshAdRun() {
  ads::ResetRunState();
  telemetry::FirebaseManager::Instance = nullptr;
  telemetry::FirebaseManager::remoteTime = 40;
  telemetry::FirebaseManager::remoteTimeRetainedUser = 40;
}

namespace {
// The process id and the serial keep parallel and successive runs apart; the folder itself is not
// created here.
std::filesystem::path fresh_dir() {
  static std::atomic<int> serial{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("fidgetbox-ads-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(dir);
  return dir;
}
}  // namespace

AdsRun::AdsRun() : dir_(fresh_dir()) {
  engine::Log::set_echo(false);
  e().service<engine::Prefs>().open(dir_);
  auto& sdks = e().service<sdk::AnalyticsSdks>();
  auto a = std::make_unique<RecordingAppAnalytics>();
  // The raw pointer is taken first, since install receives the ownership.
  analytics = a.get();
  sdks.install(std::move(a));
  auto r = std::make_unique<RecordingAttribution>();
  attribution = r.get();
  sdks.install(std::move(r));
}

AdsRun::~AdsRun() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void AdsRun::start(int memory_mb) {
  h.device().set_system_memory_mb(memory_mb);
  consent().device_in_eea = true;
  ads::create_ad_objects(e());
  h.run_seconds(1);
}

}  // namespace ads_test
