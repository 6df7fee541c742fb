/*
 * Checks a URL against a short list of schemes, then starts a launcher program with it directly,
 * without a shell. The launcher's exit status is collected on a separate thread, so true means
 * only that it started.
 */
#include "engine/device/desktop_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {
// Only s is lowered, so prefix must already be lower case.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool is_openable_url(std::string_view url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  for (std::string_view prefix : {"http://", "https://", "mailto:"})
    if (starts_with_nocase(url, prefix)) return url.size() > prefix.size();
  return false;
}

bool open_url_with(const char* program, const std::string& url) {
  if (!is_openable_url(url)) {
    Log::warning("device", "refused to open \"" + url + "\": only http, https and mailto links open");
    return false;
  }
  std::string prog(program);
  std::string arg(url);
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::warning("device", prog + " could not start: " + std::strerror(rc));
    return false;
  }
  // Reap the launcher whenever it exits, without holding up the frame.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool open_url_with_desktop(const std::string& url) {
  return open_url_with("xdg-open", url);
}

}  // namespace engine
