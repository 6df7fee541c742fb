#pragma once
// The file the analytics stand-ins report into: events.jsonl in the data
// folder, one JSON object a line, so a person (or a test) can read what the
// game reported:
//   {"sdk":"app-metrics","event":"Tovanel
//   Game","params":[{"name":"Toy3","type":"string","value":"MainMenu"}],"time":5.5}
// "time" is the game time of the report in seconds, to the millisecond. Lines are appended as
// whole lines, and an unwritable file is logged once and otherwise ignored.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics.h"

namespace sdk {

inline constexpr std::string_view events_file = "events.jsonl";

class AnalyticsEventLog {
 public:
  explicit AnalyticsEventLog(engine::Engine& e);

  // One report as its line (without the newline), stamped with the game time now.
  [[nodiscard]] std::string line(std::string_view sdk, std::string_view event, const Params& params) const;
  // Appends lines to the file at once.
  void write(const std::vector<std::string>& lines);
  void write(std::string_view sdk, std::string_view event, const Params& params) { write({line(sdk, event, params)}); }

  // The data folder's events.jsonl, unless a test chose another file.
  [[nodiscard]] std::filesystem::path path();
  void set_path(std::filesystem::path p) { path_ = std::move(p); }
  // Every line written in this run, in order.
  [[nodiscard]] const std::vector<std::string>& written() const { return written_; }

 private:
  engine::Engine& engine_;
  std::filesystem::path path_;
  std::vector<std::string> written_;
  bool failure_logged_ = false;
};

}  // namespace sdk
