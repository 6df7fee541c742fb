/*
 * Picks the data folder from the environment, falling back to the user's home; it only builds the
 * path and creates nothing.
 */
#include "engine/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

// An empty variable counts as unset and gives null.
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

std::filesystem::path home_dir() {
  if (const char* home = env("HOME")) return home;
  // Without HOME, the user database supplies the folder.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::filesystem::path default_data_dir() {
  if (const char* dir = env("FIDGETBOX_DATA_DIR")) return dir;
  // XDG asks to ignore a relative XDG_DATA_HOME.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "fidgetbox";
  return home_dir() / ".local" / "share" / "fidgetbox";
}

}  // namespace engine
