/*
 * Fetches one document over plain HTTP on a non-blocking socket. http_get takes a URL already
 * split by parse_http_url, gets its socket from connect_to, which asks look_up for the addresses,
 * sends the request with send_all and then reads until the server closes. Waiting is done in
 * wait_for and in look_up's timed wait, so one deadline and one cancel flag bound the fetch as a
 * whole rather than each step. Errors travel as text: an empty string from wait_for means go on,
 * and the helpers fill the string that ends up in HttpResult.
 */
#include "sdk/remote_config_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/log.h"

namespace sdk {
namespace {

using Clock = std::chrono::steady_clock;
// Waits are cut into slices so a cancel is seen soon.
constexpr int poll_slice_ms = 20;

// Owns one descriptor and closes it once. Copying is deleted because two owners would close the
// same number twice, the second time perhaps after the system has reused it.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_;
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Waits for `events` on fd until the deadline; "" when ready, else the reason.
std::string wait_for(int fd, short events, const HttpLimits& limits) {
  for (;;) {
    // Checked before each poll, so a cancel set during a wait is noticed after about one slice.
    // With 50 ms left and nothing happening, the polls last about 20, 20 and 10 ms.
    if (limits.cancel && limits.cancel->load()) return "cancelled";
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline - Clock::now()).count();
    if (left <= 0) return "no answer before the timeout";
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(std::min<long long>(left, poll_slice_ms)));
    if (n < 0 && errno != EINTR) return std::string("poll failed: ") + std::strerror(errno);
    // poll also reports errors and hang-ups as ready, so an empty result does not mean success;
    // the next call on fd tells that.
    if (n > 0) return {};
  }
}

// The name lookup of the C library neither takes a deadline nor can be
// interrupted, so it runs on a helper thread of its own; the fetch waits for
// it only as long as its deadline and cancel flag allow, and a lookup given up
// on frees its answer itself whenever it ends. Numeric addresses need no lookup.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  // Set by the fetch when it gives up. Whichever of done and abandoned comes first decides who
  // frees the list: the fetch after done, the helper thread after abandoned.
  bool abandoned = false;
  int rc = 0;
  addrinfo* found = nullptr;
};

bool is_numeric_host(const std::string& host) {
  in6_addr any{};
  return ::inet_pton(AF_INET, host.c_str(), &any) == 1 || ::inet_pton(AF_INET6, host.c_str(), &any) == 1;
}

// The addresses of host, or nothing with the reason in error.
addrinfo* look_up(const std::string& host, const std::string& port, const HttpLimits& limits, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  if (is_numeric_host(host)) {
    // With these flags getaddrinfo only converts text and asks no name server, so it can run on
    // the calling thread.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
      error = "cannot resolve " + engine::quote_outside(host) + ": " + ::gai_strerror(rc);
      return nullptr;
    }
    return found;
  }
  // Shared ownership keeps the mutex and the fields alive for whichever side ends last, since the
  // detached thread may outlive this call.
  auto lookup = std::make_shared<Lookup>();
  try {
    std::thread([lookup, host, port, hints] {
      addrinfo* found = nullptr;
      const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
      std::lock_guard lock(lookup->mutex);
      if (lookup->abandoned) {
        if (found) ::freeaddrinfo(found);
        return;
      }
      lookup->rc = rc;
      lookup->found = found;
      lookup->done = true;
      lookup->done_cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    error = "cannot resolve " + engine::quote_outside(host) + ": no thread for the lookup";
    return nullptr;
  }
  std::unique_lock lock(lookup->mutex);
  // done is tested ahead of the deadline, so an answer that came just in time is used. The lock is
  // released only inside wait_for, so done and abandoned cannot both be set.
  while (!lookup->done) {
    const auto left = limits.deadline - Clock::now();
    const bool cancelled = limits.cancel && limits.cancel->load();
    if (cancelled || left <= Clock::duration::zero()) {
      lookup->abandoned = true;
      error = cancelled ? "cancelled" : "no answer before the timeout (looking up " + engine::quote_outside(host) + ")";
      return nullptr;
    }
    lookup->done_cv.wait_for(lock, std::min<Clock::duration>(left, std::chrono::milliseconds(poll_slice_ms)));
  }
  if (lookup->rc != 0) {
    error = "cannot resolve " + engine::quote_outside(host) + ": " + ::gai_strerror(lookup->rc);
    return nullptr;
  }
  // The list now belongs to the caller, who has to release it with freeaddrinfo.
  return lookup->found;
}

// A connected non-blocking socket, or the reason there is none.
int connect_to(const HttpUrl& url, const HttpLimits& limits, std::string& error) {
  const std::string port = std::to_string(url.port);
  addrinfo* found = look_up(url.host, port, limits, error);
  if (!found) return -1;
  error = "cannot connect to " + url.host + ":" + port;
  int fd = -1;
  // Stops at the first address that connects, as fd then stays at 0 or above. The addresses share
  // one deadline, so a slow first one leaves less time for the rest.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      std::string why = errno == EINPROGRESS ? wait_for(fd, POLLOUT, limits) : std::strerror(errno);
      int so_error = 0;
      socklen_t len = sizeof so_error;
      // A connect in progress turns writable when it ends, whether it worked or not. SO_ERROR
      // holds the outcome: 0 for a connection, otherwise a code such as ECONNREFUSED.
      if (why.empty() && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len) == 0 && so_error != 0)
        why = std::strerror(so_error);
      if (!why.empty()) {
        error += ": " + why;
        ::close(fd);
        fd = -1;
      }
    }
  }
  ::freeaddrinfo(found);
  if (fd >= 0) error.clear();
  return fd;
}

bool send_all(int fd, std::string_view data, const HttpLimits& limits, std::string& error) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error here instead of a SIGPIPE, which by
    // default ends the process.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(size_t(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (std::string why = wait_for(fd, POLLOUT, limits); !why.empty()) {
        error = why;
        return false;
      }
      continue;
    }
    error = std::string("cannot send the request: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::optional<HttpUrl> parse_http_url(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  if (url.size() <= scheme.size() || lower(url.substr(0, scheme.size())) != scheme) return std::nullopt;
  url.remove_prefix(scheme.size());
  // Spaces and control characters would end or split the request line.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
  HttpUrl out;
  const size_t slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  if (slash != std::string_view::npos) out.path = std::string(url.substr(slash));
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), out.port);
    // The whole text after the colon has to be a number from 1 to 65535: "80a" stops before the
    // end, "70000" is too large and an empty port does not parse.
    if (ec != std::errc() || p != port.data() + port.size() || out.port <= 0 || out.port > 65535) return std::nullopt;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  // A host name or a numeric address, nothing else: the host goes into the
  // request's Host line as it stands.
  for (const char c : authority)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != ':')
      return std::nullopt;
  out.host = std::string(authority);
  return out;
}

HttpResult http_get(const HttpUrl& url, const HttpLimits& limits) {
  HttpResult r;
  const int fd = connect_to(url, limits, r.error);
  if (fd < 0) return r;
  Socket socket(fd);

  // HTTP/1.0 with Connection: close asks the server to mark the end of the body by closing, which
  // is what the read loop waits for.
  const std::string request = "GET " + url.path + " HTTP/1.0\r\nHost: " + url.host +
                              "\r\nAccept: application/json\r\n" + "Connection: close\r\n\r\n";
  if (!send_all(fd, request, limits, r.error)) return r;

  // The whole answer, until the server closes. Headers get a little room of
  // their own above the body's cap.
  constexpr size_t header_room = 16 * 1024;
  // Bounds the memory used before it is known where the headers end; with the default body cap it
  // is 65536 + 16384 = 81920 bytes. The body is held to its own cap further down.
  const size_t cap = limits.max_body_bytes + header_room;
  std::string answer;
  char buffer[4096];
  for (;;) {
    if (std::string why = wait_for(fd, POLLIN, limits); !why.empty()) {
      r.error = why;
      return r;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      r.error = std::string("the connection failed: ") + std::strerror(errno);
      return r;
    }
    answer.append(buffer, size_t(n));
    if (answer.size() > cap) {
      r.error = "the answer is over the size cap of " + std::to_string(limits.max_body_bytes) + " bytes";
      return r;
    }
  }

  const size_t head_end = answer.find("\r\n\r\n");
  if (head_end == std::string::npos) {
    r.error = answer.empty() ? "the server closed the connection without an answer"
                             : "the server closed the connection before the end of the headers";
    return r;
  }
  const std::string_view head(answer.data(), head_end);
  const size_t line_end = head.find("\r\n");
  const std::string_view status_line = head.substr(0, line_end);
  // "HTTP/1.x NNN reason" or "HTTP/1.x NNN", exactly three digits.
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // The length test comes first so that the fixed positions exist: in "HTTP/1.1 200 OK" the minor
  // version is at 7, the space at 8 and the code at 9 to 11.
  const bool well_formed = status_line.size() >= 12 && status_line.starts_with("HTTP/1.") && digit(status_line[7]) &&
                           status_line[8] == ' ' && digit(status_line[9]) && digit(status_line[10]) &&
                           digit(status_line[11]) && (status_line.size() == 12 || status_line[12] == ' ');
  if (!well_formed) {
    r.error = "not an HTTP answer";
    return r;
  }
  r.status = (status_line[9] - '0') * 100 + (status_line[10] - '0') * 10 + (status_line[11] - '0');
  std::optional<size_t> content_length;
  // at sits on the "\r\n" before each header, hence the + 2. In "HTTP/1.0 200
  // OK\r\nContent-Length: 5" it starts at 15 and the header is read from 17; next is npos, which
  // takes the rest as the line and ends the loop.
  for (size_t at = line_end; at != std::string_view::npos && at < head.size();) {
    const size_t next = head.find("\r\n", at + 2);
    const std::string_view line = head.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
    at = next;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = lower(trim(line.substr(0, colon)));
    const std::string_view value = trim(line.substr(colon + 1));
    if (name == "content-length") {
      size_t n = 0;
      auto [q, e2] = std::from_chars(value.data(), value.data() + value.size(), n);
      // An empty value, a sign, trailing text or a number too big for size_t fails the fetch.
      if (e2 != std::errc() || q != value.data() + value.size()) {
        r.error = "a bad Content-Length";
        return r;
      }
      content_length = n;
    } else if (name == "transfer-encoding" && lower(value) != "identity") {
      r.error = "an unsupported transfer encoding " + engine::quote_outside(value);
      return r;
    }
  }
  if (r.status != 200) {
    r.error = "the server answered " + std::to_string(r.status);
    return r;
  }
  r.body = answer.substr(head_end + 4);
  if (r.body.size() > limits.max_body_bytes) {
    r.error = "the document is over the size cap of " + std::to_string(limits.max_body_bytes) + " bytes";
    r.body.clear();
    return r;
  }
  // To recv a connection closed midway can look like a normal end, so the announced length is what
  // shows the cut: 600 bytes of an announced 1000 are refused. Without the header the body is
  // taken as it came.
  if (content_length && r.body.size() != *content_length) {
    r.error = "the server closed the connection early (" + std::to_string(r.body.size()) + " of " +
              std::to_string(*content_length) + " bytes)";
    r.body.clear();
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace sdk
