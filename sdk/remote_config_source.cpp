/*
 * Turns a source string into the members of a JSON object. read_document chooses between a
 * download and a file by the prefix, and both ways end in parse_document, so the same checks on
 * the text hold for either. A failure comes back as a FetchedDocument with ok left false and the
 * reason in error.
 */
#include "sdk/remote_config_source.h"

#include <algorithm>
#include <chrono>

#include "engine/resources/json_depth.h"
#include "engine/resources/small_file.h"
#include "sdk/remote_config_http.h"

namespace sdk {
namespace {

FetchedDocument failed(std::string why) {
  FetchedDocument d;
  d.error = std::move(why);
  return d;
}

FetchedDocument read_file(const std::string& path, size_t cap) {
  engine::SmallFileRead file = engine::read_small_regular_file(path, cap);
  if (!file.ok()) {
    // This reason is only a phrase, so it gets a subject here to read as a sentence in the log.
    if (file.error.starts_with("over the size cap")) return failed("the document is " + file.error);
    return failed(file.status == engine::SmallFileRead::Status::missing ? "no such file" : file.error);
  }
  return parse_document(file.text);
}

}  // namespace

FetchedDocument parse_document(const std::string& text) {
  if (text.empty()) return failed("the document is empty");
  nlohmann::json doc;
  if (std::string why; !engine::parse_json_bounded(text, doc, why)) return failed("the document is " + why);
  if (!doc.is_object()) return failed("the document is not a JSON object");
  FetchedDocument d;
  d.ok = true;
  for (auto& [key, value] : doc.items()) d.values.emplace(key, value);
  return d;
}

FetchedDocument read_document(const std::string& source, const DocumentLimits& limits,
                              const std::atomic<bool>& cancel) {
  if (source.starts_with("http://") || source.starts_with("HTTP://")) {
    const auto url = parse_http_url(source);
    if (!url) return failed("not a usable http:// URL");
    HttpLimits http;
    // A negative timeout counts as zero, which puts the deadline at the present moment. The cast
    // is explicit because chrono does not turn fractional seconds into whole clock ticks by
    // itself.
    http.deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(0.0, limits.timeout_seconds)));
    http.max_body_bytes = limits.max_bytes;
    http.cancel = &cancel;
    HttpResult r = http_get(*url, http);
    if (!r.ok) return failed(r.error);
    return parse_document(r.body);
  }
  if (source.find("://") != std::string::npos) return failed("only file paths and http:// URLs are read");
  return read_file(source, limits.max_bytes);
}

}  // namespace sdk
