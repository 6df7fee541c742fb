// The remote-configuration document as the worker thread parses it, and each of its values as
// the main thread reads them (as text, flag, number, and the game's own interval and order).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "sdk/remote_config_source.h"
#include "sdk/remote_config_values.h"
#include "telemetry/remote_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::set_enabled(false), true);
  (void)quiet;
  const sdk::FetchedDocument doc = sdk::parse_document(std::string(reinterpret_cast<const char*>(data), size));
  if (!doc.ok) return 0;
  for (const auto& [key, value] : doc.values) {
    const auto text = sdk::read_as_string(value);
    (void)sdk::read_as_bool(value);
    (void)sdk::read_as_int64(value);
    (void)telemetry::parse_interval_seconds(text.value);
    (void)telemetry::parse_game_order(text.value);
  }
  return 0;
}
