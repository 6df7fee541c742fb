/*
 * Converts between colour text and float channels, one pair of hex digits per channel.
 */
#include "engine/core/html_color.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> parse_html_color(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  // Both lengths are even, so text[i + 1] below stays in range.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  float channel[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    channel[i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  return Color(channel[0], channel[1], channel[2], channel[3]);
}

std::string html_color(Color c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (int i = 0; i < 4; ++i) {
    // NaN and infinities become 0 here, since lround has no usable result for them.
    const float v = std::isfinite(c[i]) ? std::clamp(c[i], 0.0f, 1.0f) : 0.0f;
    const int byte = int(std::lround(v * 255.0f));
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

}  // namespace engine
