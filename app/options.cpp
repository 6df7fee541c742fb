#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace app {
namespace {

// Whole numbers in decimal, nothing before or after (no sign, no spaces).
template <class T>
bool to_whole(std::string_view s, T& out) {
  if (s.empty() || s.front() == '-' || s.front() == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool to_real(std::string_view s, double& out) {
  if (s.empty() || s.front() == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);  // locale-independent
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ends_with_png(std::string_view s) {
  if (s.size() <= 4) return false;
  std::string tail(s.substr(s.size() - 4));
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

using Error = std::optional<std::string>;
using Setter = std::function<Error(Options&, std::string_view)>;

struct OptionDef {
  std::string_view name;
  std::string_view value;  // empty: a switch
  std::string_view help;
  Setter set;
};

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
  return [field](Options& o, std::string_view v) -> Error {
    o.*field = Field(v);
    return {};
  };
}

// A whole number in [lo, hi] into a field of type T or std::optional<T>.
template <class T, class Field>
Setter whole(Field Options::*field, std::string_view name, T lo, T hi, std::string_view wanted) {
  return [=](Options& o, std::string_view v) -> Error {
    T n{};
    if (!to_whole(v, n) || n < lo || n > hi) return bad(name, v, wanted);
    o.*field = n;
    return {};
  };
}

const std::vector<OptionDef>& option_table() {
  using ll = long long;
  constexpr uint64_t any_u64 = std::numeric_limits<uint64_t>::max();
  static const std::vector<OptionDef> table = {
      {"--headless", "", "no window (chosen by itself when there is no display)", flag(&Options::headless)},
      {"--data-dir", "DIR", "where the preference store and event logs live", text(&Options::data_dir)},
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
      {"--help", "", "print this list and exit", flag(&Options::help)},
  };
  return table;
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string_view> args) {
  ParsedOptions out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const OptionDef* def = nullptr;
    for (const OptionDef& s : option_table())
      if (s.name == arg) def = &s;
    if (!def) {
      out.error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                       : "unexpected argument '" + std::string(arg) + "'";
      return out;
    }
    std::string_view value;
    if (!def->value.empty()) {
      // An option name in the value's place means the value was left out.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        out.error = "option " + std::string(arg) + " needs a value (" + std::string(def->value) + ")";
        return out;
      }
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
  return out;
}

std::string usage() {
  std::string text = "usage: fidgetbox [options]\n";
  for (const OptionDef& s : option_table()) {
    std::string left = "  ";
    left.append(s.name);
    if (!s.value.empty()) left.append(" ").append(s.value);
    if (left.size() < 26) left.resize(26, ' ');
    text.append(left).append(" ").append(s.help).append("\n");
  }
  return text;
}

}  // namespace app
