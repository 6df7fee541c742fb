#pragma once
// Engine log: levelled lines with a subsystem tag, switchable off, capturable in tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { debug, info, warning, error };

struct LogLine {
  LogLevel level;
  std::string tag;
  std::string text;
};

class Log {
 public:
  // The game switches its log off at start-up; errors still reach stderr.
  static void set_enabled(bool on);
  static bool enabled();
  static void write(LogLevel level, std::string_view tag, std::string_view text);
  static void debug(std::string_view tag, std::string_view text) { write(LogLevel::debug, tag, text); }
  static void info(std::string_view tag, std::string_view text) { write(LogLevel::info, tag, text); }
  static void warning(std::string_view tag, std::string_view text) { write(LogLevel::warning, tag, text); }
  static void error(std::string_view tag, std::string_view text) { write(LogLevel::error, tag, text); }
  // Lines below this level are dropped (default: info).
  static void set_min_level(LogLevel level);
  // Extra listener, called for every line that passes the switch; returns a token for removal.
  using Sink = std::function<void(const LogLine&)>;
  static int add_sink(Sink sink);
  static void remove_sink(int token);
  // Whether lines also go to stderr (on by default; tests switch it off to stay quiet).
  static void set_echo(bool on);
};

// Outside text (a value from a document, a line of a script, a path or URL
// given to the program) as it goes into a log or error line: in double quotes,
// cut to its first max_bytes bytes ("..." marks the cut) and with control
// characters written as \xNN, so one hostile value can neither flood the log
// nor forge a line of its own.
[[nodiscard]] std::string quote_outside(std::string_view text, size_t max_bytes = 40);

// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
  [[nodiscard]] bool contains(std::string_view fragment) const;
  [[nodiscard]] size_t count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int token_;
  bool was_enabled_;
};

}  // namespace engine
