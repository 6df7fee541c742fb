#include "sdk/remote_config_source.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "sdk/remote_config_http.h"

namespace sdk {
namespace {

FetchedDocument failed(std::string why) {
  FetchedDocument d;
  d.error = std::move(why);
  return d;
}

std::string over_cap(size_t cap) {
  return "the document is over the size cap of " + std::to_string(cap) + " bytes";
}

FetchedDocument read_file(const std::string& path, size_t cap) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return failed("no such file");
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > cap) return failed(over_cap(cap));
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed("cannot open the file");
  // Read one byte past the cap, in case the file grew since it was measured.
  std::string text(cap + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  if (in.bad()) return failed("cannot read the file");
  text.resize(size_t(in.gcount()));
  if (text.size() > cap) return failed(over_cap(cap));
  return parse_document(text);
}

}  // namespace

FetchedDocument parse_document(const std::string& text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return failed(text.empty() ? "the document is empty" : "the document is not valid JSON");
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
