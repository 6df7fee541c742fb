#pragma once
// A small HTTP/1.0 GET client on POSIX sockets, enough for a configuration
// document on the local machine or a plain-HTTP server: one request, the whole
// answer read until the server closes, within a deadline and a size cap.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

struct HttpUrl {
  std::string host;
  int port = 80;
  std::string path = "/";
};

// "http://host[:port][/path]"; nothing for anything else.
[[nodiscard]] std::optional<HttpUrl> parse_http_url(std::string_view url);

struct HttpLimits {
  std::chrono::steady_clock::time_point deadline;
  size_t max_body_bytes = 64 * 1024;
  // Set by another thread to give up at once.
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
  bool ok = false;
  int status = 0;
  std::string body;
  std::string error;  // why it failed, for one log line
};

// A 200 answer with its whole body, or the reason it failed: no connection,
// timeout, a status other than 200, an answer cut short, a body over the cap.
[[nodiscard]] HttpResult http_get(const HttpUrl& url, const HttpLimits& limits);

}  // namespace sdk
