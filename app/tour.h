#pragma once
// The tour: what a run given nothing to play shows. It plays the game as a
// newcomer would, through the same touches a finger gives: the splash, the
// menu, then every toy of the catalogue in order, opened from its menu tile
// (the grid dragged until the tile is well in view), played with a few seeded
// taps, drags and holds over the middle of the screen, and left through the
// overlay's home button. Panels that come up on the way (the rating prompt,
// the test ads, the consent form) are answered as a player would.
//
// One frame of each scene is kept, mid-play for the toys; headless, only those
// frames are drawn. The tour ends with a contact sheet of them (a PNG) and a
// line per scene on stdout: its name, the frames it was active and the median
// wall time of those frames.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frontend.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"

namespace app {

struct TourSettings {
  std::vector<std::string> toys;  // the toys' scenes in grid order: the catalogue's
  uint64_t seed = 1;              // the gestures played in each toy follow from it
  int fps = 60;                   // the headless frame rate
};

struct SceneVisit {
  std::string scene;
  long long frames = 0;   // frames run with the scene active, every visit together
  double median_ms = 0;   // the median wall time of those frames
  engine::Image picture;  // the kept frame; empty when none could be kept
};

struct TourResult {
  bool ok = true;
  std::string reason;              // when not ok: where the tour got stuck
  bool cut_short = false;          // the window was closed or the game quit
  std::vector<SceneVisit> scenes;  // in the order first visited
};

// Plays the tour from the splash, which the caller has loaded.
[[nodiscard]] TourResult play_tour(engine::Engine& e, Frontend& frontend, const TourSettings& settings);

// Writes the contact sheet of the tour's scenes and prints a line per scene,
// then the sheet's path. False with a one-line reason when the sheet cannot
// be written.
[[nodiscard]] bool report_tour(const TourResult& result, const std::filesystem::path& sheet, std::string& error);

}  // namespace app
