/*
 * Serves canned HTTP answers from one background thread, which the constructor starts once the
 * socket is listening and the destructor stops and joins. Connections are handled one at a time,
 * so a client waits while another's request is read. The request text crosses threads under a
 * mutex, the counter and the stop flag as atomics.
 */
#include "tests/sdk/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace sdk_test {

LoopbackServer::LoopbackServer(std::string raw, Mode mode) : raw_(std::move(raw)), mode_(mode) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 8) != 0 || ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  // The join has to come before the closes: until then the thread may still poll the listening
  // socket or add to held_, which has no lock.
  stop_ = true;
  thread_.join();
  for (int fd : held_) ::close(fd);
  ::close(listen_fd_);
}

std::string LoopbackServer::ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// For the 14-byte body {"timer":"10"} with sent at 6, the header promises 14 bytes but only {"time
// follows it.
std::string LoopbackServer::cut_short(const std::string& body, size_t sent) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, sent);
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::last_request() const {
  std::lock_guard lock(mutex_);
  return last_request_;
}

void LoopbackServer::serve() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // The request, up to its blank line (or a second at most).
    std::string request;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < give_up && !stop_) {
      pollfd c{fd, POLLIN, 0};
      if (::poll(&c, 1, 10) <= 0) continue;
      char buf[1024];
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    {
      std::lock_guard lock(mutex_);
      last_request_ = request;
    }
    // Counted before the answer goes out, so a client that has its answer is already in the count.
    ++requests_;
    if (mode_ == Mode::hold) {
      held_.push_back(fd);
      continue;
    }
    // One send may take only part of the bytes, hence the loop. An empty raw_ skips it, and the
    // client sees a close with no answer.
    for (size_t sent = 0; sent < raw_.size();) {
      const ssize_t n = ::send(fd, raw_.data() + sent, raw_.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += size_t(n);
    }
    ::close(fd);
  }
}

}  // namespace sdk_test
