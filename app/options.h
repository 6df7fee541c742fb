#pragma once
// The command line of fidgetbox. Tests and tools rely on every option and on
// the exit status: 0 on a normal end, exit_bad_usage on a bad option or a bad
// script line (nothing is run), exit_failure when something fails on the way.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr int exit_failure = 1;
inline constexpr int exit_bad_usage = 2;

struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> data_dir;  // empty: the user's data folder
  std::optional<std::filesystem::path> assets_dir;  // empty: the one beside the program
  std::optional<std::filesystem::path> cache_dir;  // empty: $FIDGETBOX_CACHE_DIR, else the user's cache folder
  std::string scene;                              // empty: the first scene
  std::optional<double> seconds;                  // game seconds, then quit
  std::optional<long long> frames;                // frames, then quit
  int fps = 60;                                   // the headless frame rate
  std::string screenshot;                         // PNG of the last frame
  std::string script;                             // timed input file
  std::optional<uint64_t> monkey_seed;
  bool list_scenes = false;
  std::optional<int> memory_mb;
  bool offline = false;
  std::string remote_config;  // the remote configuration: a file path or an http:// URL
  std::string ads = "test";   // the stand-in ads: "test", "nofill" or "off"
  std::optional<uint64_t> seed;  // the engine's random seed
  std::string trace;             // JSON lines of scene activations
  bool dump_prefs = false;
  bool tour = false;      // play the tour (headless runs given nothing to play also do)
  std::string tour_file;  // the tour's contact sheet; empty: in the data folder
  bool help = false;
};

// Whether the options say what to play (a scene, a limit, input, a picture).
// A headless run given none of them plays the tour.
[[nodiscard]] bool names_what_to_play(const Options& o);

struct ParsedOptions {
  Options options;
  std::optional<std::string> error;  // one line naming the problem
};

// args excludes the program name. The last of a repeated option wins.
// --tour takes its file when the next argument is not an option, and goes
// with none of the options that say what to play.
[[nodiscard]] ParsedOptions parse_options(std::span<const std::string_view> args);

// The option list and the mouse's fingers, for --help.
[[nodiscard]] std::string usage();

}  // namespace app
