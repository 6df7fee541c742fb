/*
 * Parses the command line and prints its help from one table, so an option added there reaches
 * both. Each row carries a setter that checks the value text and writes one Options field,
 * returning an error text or nothing. The parser finds the row, decides whether the next argument
 * is its value, and calls the setter. Rules that span several options are checked only after all
 * arguments have been read.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace app {
namespace {

// Whole numbers in decimal, nothing before or after (no sign, no spaces).
template <class T>
bool to_whole(std::string_view s, T& out) {
  // For signed types from_chars takes a minus, so without this test "-0" would pass as 0.
  if (s.empty() || s.front() == '-' || s.front() == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Both checks matter: "12x" converts to 12 but stops before the x, while a number too large for
  // T sets ec.
  return ec == std::errc() && p == s.data() + s.size();
}

// Unlike to_whole this lets a minus through, leaving the range to the caller. "1e3" reads as 1000;
// from_chars also accepts "inf" and "nan", which the isfinite test turns away.
bool to_real(std::string_view s, double& out) {
  if (s.empty() || s.front() == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);  // locale-independent
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ends_with_png(std::string_view s) {
  // A bare ".png" has no name before the extension and is refused; "a.PNG" passes.
  if (s.size() <= 4) return false;
  std::string tail(s.substr(s.size() - 4));
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

using Error = std::optional<std::string>;
using Setter = std::function<Error(Options&, std::string_view)>;

// One row of the table. The views point at string literals, so they stay valid for the whole run.
// A setter gets an empty view when the option has no value.
struct OptionDef {
  std::string_view name;
  std::string_view value;  // empty: a switch
  std::string_view help;
  Setter set;
  bool value_optional = false;  // the value may be left out (shown in brackets)
};

// Builds messages such as: option --fps: '0' is not a whole number from 1 to 10000.
Error bad(std::string_view name, std::string_view value, std::string_view wanted) {
  return "option " + std::string(name) + ": '" + std::string(value) + "' is not " + std::string(wanted);
}

Setter flag(bool Options::*field) {
  return [field](Options& o, std::string_view) -> Error {
    o.*field = true;
    return {};
  };
}

template <class Field>
Setter text(Field Options::*field) {
  // Field(v) is an explicit conversion, which lets the same setter fill both std::string and
  // std::optional path fields.
  return [field](Options& o, std::string_view v) -> Error {
    o.*field = Field(v);
    return {};
  };
}

// A whole number in [lo, hi] into a field of type T or std::optional<T>.
template <class T, class Field>
Setter whole(Field Options::*field, std::string_view name, T lo, T hi, std::string_view wanted) {
  // Captures by copy because the setter outlives this call. The number goes into a local first, so
  // a refused value leaves the field as it was.
  return [=](Options& o, std::string_view v) -> Error {
    T n{};
    if (!to_whole(v, n) || n < lo || n > hi) return bad(name, v, wanted);
    o.*field = n;
    return {};
  };
}

// Built on the first call and then kept, so the row pointers held by parse_options stay valid.
const std::vector<OptionDef>& option_table() {
  using ll = long long;
  constexpr uint64_t any_u64 = std::numeric_limits<uint64_t>::max();
  static const std::vector<OptionDef> table = {
      {"--headless", "", "no window (chosen by itself when there is no display)", flag(&Options::headless)},
      {"--data-dir", "DIR", "where the preference store and event logs live", text(&Options::data_dir)},
      {"--assets-dir", "DIR",
       "where the level plans and catalogues are read from (default: assets beside the program; "
       "also $FIDGETBOX_ASSETS_DIR)",
       text(&Options::assets_dir)},
      {"--cache-dir", "DIR",
       "where painted pictures are kept between runs (default: $FIDGETBOX_CACHE_DIR, else the user's cache folder)",
       text(&Options::cache_dir)},
      {"--scene", "NAME", "start in that scene", text(&Options::scene)},
      {"--seconds", "S", "quit after S seconds of game time",
       [](Options& o, std::string_view v) -> Error {
         double s = 0;
         if (!to_real(v, s) || s < 0) return bad("--seconds", v, "a number >= 0");
         o.seconds = s;
         return {};
       }},
      {"--frames", "N", "quit after N frames",
       whole<ll>(&Options::frames, "--frames", 0, std::numeric_limits<ll>::max(), "a whole number >= 0")},
      {"--fps", "N", "the headless frame rate (default 60)",
       whole<int>(&Options::fps, "--fps", 1, 10000, "a whole number from 1 to 10000")},
      {"--screenshot", "FILE.png", "write the last frame as a PNG",
       [](Options& o, std::string_view v) -> Error {
         if (!ends_with_png(v)) return bad("--screenshot", v, "a .png file name");
         o.screenshot = v;
         return {};
       }},
      {"--script", "FILE", "timed input, one action a line", text(&Options::script)},
      {"--monkey", "SEED", "a seeded storm of random gestures for the whole run",
       whole<uint64_t>(&Options::monkey_seed, "--monkey", 0, any_u64, "a whole number >= 0")},
      {"--list-scenes", "", "print every scene name, one a line, and exit", flag(&Options::list_scenes)},
      {"--memory-mb", "N", "the device memory to report",
       whole<int>(&Options::memory_mb, "--memory-mb", 1, std::numeric_limits<int>::max(), "a whole number above 0")},
      {"--offline", "", "no internet", flag(&Options::offline)},
      {"--remote-config", "SOURCE", "the remote configuration: a JSON file or an http:// URL",
       text(&Options::remote_config)},
      {"--ads", "MODE", "the stand-in ads: test (the default; every ad fills), nofill or off",
       [](Options& o, std::string_view v) -> Error {
         if (v != "test" && v != "nofill" && v != "off") return bad("--ads", v, "test, nofill or off");
         o.ads = std::string(v);
         return {};
       }},
      {"--seed", "N", "the seed of the engine's random numbers",
       whole<uint64_t>(&Options::seed, "--seed", 0, any_u64, "a whole number >= 0")},
      {"--trace", "FILE", "write one JSON line per scene activation", text(&Options::trace)},
      {"--dump-prefs", "", "print the preference store as one JSON object and exit", flag(&Options::dump_prefs)},
      {"--tour", "FILE.png",
       "play the tour: the splash, the menu, every toy opened from its tile and played a little, home "
       "again; then a line per scene and one contact sheet of them (default: fidgetbox-tour.png in the "
       "data folder). Headless runs given no scene, limit, script, monkey or screenshot take it",
       [](Options& o, std::string_view v) -> Error {
         // Set before the file is looked at, since the option alone asks for the tour; an empty
         // value leaves tour_file empty.
         o.tour = true;
         if (v.empty()) return {};
         if (!ends_with_png(v)) return bad("--tour", v, "a .png file name");
         o.tour_file = v;
         return {};
       },
       true},
      {"--help", "", "print this list and exit", flag(&Options::help)},
  };
  return table;
}

// Breaks text at spaces into lines of at most `width` columns, every line
// after the first indented to `indent`.
std::string wrapped(std::string_view text, size_t indent, size_t width) {
  std::string out;
  // The caller has already filled the first line up to the indent, so counting starts there, not
  // at 0.
  size_t column = indent;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // With width 100 and column 95, a five-letter word needs 95 + 1 + 5 = 101 columns and moves
    // down. The first word of a line is never moved, so one too long for the width overruns it
    // instead of looping on empty lines.
    if (column > indent && column + 1 + word.size() > width) {
      out.append("\n").append(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out.append(" ");
      ++column;
    }
    out.append(word);
    column += word.size();
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return out;
}

}  // namespace

// Stops at the first error, with the options read before it already set in the result, so callers
// must test error first.
ParsedOptions parse_options(std::span<const std::string_view> args) {
  ParsedOptions out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const OptionDef* def = nullptr;
    // Names must match exactly: "--fps=30" is an unknown option, as the value has to be its own
    // argument.
    for (const OptionDef& s : option_table())
      if (s.name == arg) def = &s;
    if (!def) {
      out.error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                       : "unexpected argument '" + std::string(arg) + "'";
      return out;
    }
    std::string_view value;
    if (def->value_optional) {
      // Taking the value also advances i, so the loop does not read it again as an option. Only a
      // double dash marks the next argument as an option; "-x.png" would be taken as the file.
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) value = args[++i];
    } else if (!def->value.empty()) {
      // An option name in the value's place means the value was left out.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        out.error = "option " + std::string(arg) + " needs a value (" + std::string(def->value) + ")";
        return out;
      }
      // A value with a single dash gets this far, so "--seed -5" is refused by the setter with its
      // range message, not as a missing value.
      value = args[++i];
      if (value.empty()) {
        out.error = "option " + std::string(arg) + " needs a value (" + std::string(def->value) + ")";
        return out;
      }
    }
    if (auto err = def->set(out.options, value)) {
      out.error = *err;
      return out;
    }
  }
  // Waiting until the loop is over makes the order of the arguments irrelevant. The first clash in
  // the list is the one named; --fps and --seed may accompany the tour.
  if (out.options.tour) {
    const Options& o = out.options;
    const std::pair<bool, std::string_view> others[] = {
        {!o.scene.empty(), "--scene"},           {o.seconds.has_value(), "--seconds"},
        {o.frames.has_value(), "--frames"},      {!o.script.empty(), "--script"},
        {o.monkey_seed.has_value(), "--monkey"}, {!o.screenshot.empty(), "--screenshot"},
    };
    for (const auto& [given, name] : others)
      if (given) {
        out.error = "option --tour plays scenes of its own: it goes without " + std::string(name);
        return out;
      }
  }
  return out;
}

// Tests the same six options that clash with --tour above; a new one that says what to play
// belongs in both. A limit of 0 still counts, because the optionals are tested for presence.
bool names_what_to_play(const Options& o) {
  return !o.scene.empty() || o.seconds || o.frames || !o.script.empty() || o.monkey_seed || !o.screenshot.empty();
}

std::string usage() {
  std::string text = "usage: fidgetbox [options]\n";
  for (const OptionDef& s : option_table()) {
    std::string left = "  ";
    left.append(s.name);
    if (!s.value.empty())
      left.append(s.value_optional ? " [" : " ").append(s.value).append(s.value_optional ? "]" : "");
    // The padding to 26 plus one space puts the help at column 27, the indent passed to wrapped. "
    // --fps N" is 9 characters and gains 17 spaces.
    if (left.size() < 26) left.resize(26, ' ');
    text.append(left).append(" ").append(wrapped(s.help, 27, 100)).append("\n");
  }
  text.append(
      "\nIn a window the mouse is a finger: hold the left button to touch and drag. For a second\n"
      "finger, press the right button: it pins a touch where the pointer is, which stays there\n"
      "until the right button is let go, while the left button goes on touching and dragging.\n");
  return text;
}

}  // namespace app
