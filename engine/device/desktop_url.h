#pragma once
// Opening URLs on a desktop: the desktop app installs
//   device.set_url_opener(open_url_with_desktop);
// Only web and mail links leave the game; anything else is logged and refused.
#include <string>
#include <string_view>

namespace engine {

// http://..., https://... or mailto:..., with no spaces or control characters.
[[nodiscard]] bool is_openable_url(std::string_view url);

// Hands the URL to xdg-open as a single argument (never through a shell) and
// returns at once; false when refused or when the program cannot start.
bool open_url_with_desktop(const std::string& url);

// The same with another launcher program, looked up on PATH.
bool open_url_with(const char* program, const std::string& url);

}  // namespace engine
