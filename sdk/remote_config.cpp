#include "sdk/remote_config.h"

#include "sdk/remote_config_stand_in.h"

namespace sdk {

std::string_view to_string(LastFetchStatus s) {
  switch (s) {
    case LastFetchStatus::success:
      return "success";
    case LastFetchStatus::failure:
      return "failure";
    case LastFetchStatus::pending:
      return "pending";
  }
  return "pending";
}

RemoteConfigService::RemoteConfigService(engine::Engine& e) : engine_(e) {}

RemoteConfigService::~RemoteConfigService() = default;

RemoteConfig& RemoteConfigService::remote_config() {
  if (!remote_config_) remote_config_ = std::make_unique<RemoteConfigStandIn>(engine_, settings_);
  return *remote_config_;
}

}  // namespace sdk
