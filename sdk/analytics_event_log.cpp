#include "sdk/analytics_event_log.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace sdk {
namespace {

// {"name":...,"type":"string"|"int"|"double"|"bool","value":...}
nlohmann::ordered_json param_json(const Param& p) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["name"] = p.name;
  std::visit(
      [&j](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>)
          j["type"] = "string";
        else if constexpr (std::is_same_v<V, int64_t>)
          j["type"] = "int";
        else if constexpr (std::is_same_v<V, double>)
          j["type"] = "double";
        else
          j["type"] = "bool";
        j["value"] = v;
      },
      p.value);
  return j;
}

}  // namespace

AnalyticsEventLog::AnalyticsEventLog(engine::Engine& e) : engine_(e) {}

std::string AnalyticsEventLog::line(std::string_view sdk, std::string_view event, const Params& params) const {
  // Members in the order a reader expects.
  nlohmann::ordered_json j;
  j["sdk"] = sdk;
  j["event"] = event;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Param& p : params) list.push_back(param_json(p));
  j["params"] = std::move(list);
  // Milliseconds are all a reader needs, without the float noise of the frame sums.
  j["time"] = std::round(engine_.time().time() * 1000.0) / 1000.0;
  // Invalid UTF-8 in a name is replaced rather than failing the report.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path AnalyticsEventLog::path() {
  if (!path_.empty()) return path_;
  return engine_.service<engine::Prefs>().data_dir() / events_file;
}

void AnalyticsEventLog::write(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  written_.insert(written_.end(), lines.begin(), lines.end());
  const std::filesystem::path file = path();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string text;
  for (const std::string& l : lines) text.append(l).append("\n");
  // Only a regular file is appended to: opening a named pipe there would wait for a reader.
  const auto kind = std::filesystem::status(file, ec).type();
  const bool appendable = kind == std::filesystem::file_type::not_found || kind == std::filesystem::file_type::regular;
  std::ofstream out;
  if (appendable) {
    out.open(file, std::ios::binary | std::ios::app);
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
  }
  if ((!appendable || !out) && !failure_logged_) {
    failure_logged_ = true;
    engine::Log::warning("analytics", "cannot append to " + file.string() + "; reports are not kept");
  }
}

}  // namespace sdk
