#pragma once
// Reads the remote-configuration document from its source: a file path or an
// http:// URL. Runs on a worker thread; it touches nothing of the engine.
#include <atomic>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

struct DocumentLimits {
  double timeout_seconds = 10;
  size_t max_bytes = 64 * 1024;
};

struct FetchedDocument {
  bool ok = false;
  std::map<std::string, nlohmann::json, std::less<>> values;  // the document's members
  std::string error;                                          // why it failed, for one log line
};

// The members of the JSON object at `source`, or why there are none: a missing
// or unreadable file, a failed or cut-short download, a document over the cap,
// text that is not JSON, JSON that is not an object.
[[nodiscard]] FetchedDocument read_document(const std::string& source, const DocumentLimits& limits,
                                            const std::atomic<bool>& cancel);

// The members of a JSON object text, or why there are none.
[[nodiscard]] FetchedDocument parse_document(const std::string& text);

}  // namespace sdk
