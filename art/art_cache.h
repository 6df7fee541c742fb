#pragma once
// Pictures kept on disk between runs, so that art is painted once per build
// rather than at every start. Off until a folder is given (the program gives
// the user's cache folder; in-process tests paint as before).
//
// Layout: FOLDER/art-VERSION/ holds one file per picture (its RGBA bytes as
// they lie in memory, so a read is a copy rather than a decode) or per sound
// (its float samples), and an index of "file width height checksum border(4)
// key" lines. VERSION changes whenever a painter's
// source can change, so a new build never shows an old build's pictures. A
// missing, truncated or garbage file reads as absent and is repainted; every
// write goes to a scratch file first and is renamed into place.
//
//   art::use_art_cache(art::default_art_cache_dir());
//   art::Painted p = art::cached_art("thumb/PopIt", [] { return art::Painted{paint_thumbnail()}; });
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/image.h"

namespace art {

// A painted picture and how it is cut for sliced drawing.
struct Painted {
  engine::Image image;
  glm::vec4 border{0.0f};  // left, bottom, right, top in pixels
};

// The variable naming the cache folder (as --cache-dir does).
inline constexpr const char* cache_dir_variable = "FIDGETBOX_CACHE_DIR";

// $FIDGETBOX_CACHE_DIR if set, else $XDG_CACHE_HOME/fidgetbox (when absolute),
// else ~/.cache/fidgetbox; empty when none of them can be known.
[[nodiscard]] std::filesystem::path default_art_cache_dir();

// The painters' version: a hash of their sources, taken at build time.
[[nodiscard]] std::string_view art_version();

// Keeps pictures under folder/art-VERSION from now on (an empty folder turns the cache off).
void use_art_cache(const std::filesystem::path& folder);
// Where this build's pictures are kept; empty while the cache is off.
[[nodiscard]] std::filesystem::path art_cache_folder();

// The art pack: pictures and sounds the build itself painted (by running the
// program's tour with the pack as its cache), kept beside the program in the
// cache's layout and only read. What the user's cache lacks is read from the
// pack, so a first start paints only what the pack lacks; a pack of another
// build (another VERSION) is not read, and a damaged file in it is repainted
// into the user's cache. An empty folder turns it off.
void use_art_pack(const std::filesystem::path& folder);
// The variable naming the pack's folder (empty: no pack).
inline constexpr const char* art_pack_variable = "FIDGETBOX_ART_PACK";
// $FIDGETBOX_ART_PACK when set (even empty), else art-pack beside the running program.
[[nodiscard]] std::filesystem::path default_art_pack_dir();

// The picture kept under key, when it is there and reads back whole.
[[nodiscard]] std::optional<Painted> load_cached_art(std::string_view key);
// Keeps the picture under key (quietly does nothing when the cache is off or the disk refuses).
void store_cached_art(std::string_view key, const Painted& picture);

// Whether stores are written on a writer thread of their own (the program) or
// before store_cached_art returns (the default). Pictures queued are written
// before the process ends; turning it off waits for them.
void write_art_in_background(bool on);
// Waits until every picture queued is written.
void finish_art_writes();

// The kept picture, or else paint() kept for next time. Safe on any thread.
[[nodiscard]] Painted cached_art(std::string_view key, const std::function<Painted()>& paint);

// The same for a synthesised sound's samples (mono or interleaved floats).
[[nodiscard]] std::optional<std::vector<float>> load_cached_samples(std::string_view key);
void store_cached_samples(std::string_view key, const std::vector<float>& samples);
[[nodiscard]] std::vector<float> cached_samples(std::string_view key, const std::function<std::vector<float>()>& make);

}  // namespace art
