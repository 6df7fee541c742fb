/*
 * Filters log lines, prints them to stderr and passes them on to registered sinks. One state
 * object, built on first use, holds the switches and the sink list. write() builds a LogLine only
 * when a sink is registered; LogCapture is one such sink.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
  bool enabled = true;
  bool echo = true;
  LogLevel min_level = LogLevel::info;
  int next_token = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* level_name(LogLevel l) {
  switch (l) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "?";
}
}  // namespace

void Log::set_enabled(bool on) { state().enabled = on; }
bool Log::enabled() { return state().enabled; }
void Log::set_min_level(LogLevel level) { state().min_level = level; }
void Log::set_echo(bool on) { state().echo = on; }

void Log::write(LogLevel level, std::string_view tag, std::string_view text) {
  auto& s = state();
  // The level test comes first and applies to errors too; the switch below lets errors through.
  if (level < s.min_level) return;
  if (!s.enabled && level != LogLevel::error) return;
  // A string_view need not end in a zero byte, so the lengths are passed explicitly.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s: %.*s\n", level_name(level), int(tag.size()), tag.data(), int(text.size()), text.data());
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(tag), std::string(text)};
  auto sinks = s.sinks;  // a sink may remove itself
  for (auto& [token, sink] : sinks) sink(line);
}

int Log::add_sink(Sink sink) {
  int t = state().next_token++;
  state().sinks.emplace_back(t, std::move(sink));
  return t;
}

void Log::remove_sink(int token) {
  auto& v = state().sinks;
  std::erase_if(v, [token](const auto& p) { return p.first == token; });
}

std::string quote_outside(std::string_view text, size_t max_bytes) {
  // The limit counts input bytes before escaping, so 40 control bytes still grow to 160
  // characters.
  size_t cut = std::min(text.size(), max_bytes);
  // Never end in the middle of a UTF-8 sequence.
  if (cut < text.size())
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string out = "\"";
  for (const char c : text.substr(0, cut)) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(u));
      out += hex;
    } else {
      out += c;
    }
  }
  if (cut < text.size()) out += "...";
  out += '"';
  return out;
}

LogCapture::LogCapture() : was_enabled_(Log::enabled()) {
  // The sink keeps a pointer to this object, so the destructor must remove it. Lines that write()
  // filters out never arrive here.
  token_ = Log::add_sink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::remove_sink(token_); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }
size_t LogCapture::count(std::string_view fragment) const {
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos || l.tag.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
