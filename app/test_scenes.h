#pragma once
// Scenes that let the program's own tests look inside a run. They are
// registered only when FIDGETBOX_TEST_SCENES=1, so players never see them.
//
//   Probe  prints one JSON line on stdout when it starts, with what the device
//          reports ({"probe": "start", "memory_mb", "reachability", "screen",
//          "random"}), then one for every touch that begins or ends
//          ({"t", "finger", "phase", "x", "y"}, screen pixels) and for every
//          change of tilt ({"t", "tilt": [x, y, z]}).
//   Hop    loads Boot after half a second of game time.
//   Swatch a camera that clears to red, and to green from half a second on.
//   PixelCheck  a small picture whose pixels are known, on a plain #EAF4FF
//          clear colour, laid out in the 1080x1920 reference screen (origin
//          bottom left; see the constants in pixel_check_layout below).
//   LockedProbe  a toy with a label, on one extra tile after the game's own,
//          locked behind a rewarded ad (the menu's last grid cell).
#include <string_view>

#include "engine/core/engine.h"

namespace app {

inline constexpr std::string_view locked_probe_scene = "LockedProbe";

// Where PixelCheck puts things, in reference-screen pixels (origin bottom
// left). Its camera shows 100 reference pixels per world unit, centred.
namespace pixel_check_layout {
inline constexpr unsigned background = 0xEAF4FF;
// A flat #FF0000 square.
inline constexpr float sprite_x = 290, sprite_y = 1460, sprite_size = 200;
// A lit #38B6FF sphere under the default light rig (key light upper left).
inline constexpr float sphere_x = 760, sphere_y = 1460, sphere_radius = 180;
// "PIXEL 07" in #3B2A4D, bold, centred in this box.
inline constexpr float label_x = 540, label_y = 1120, label_width = 760, label_height = 150;
// A plain #FF5A7A button with a white "PRESS" label in its middle.
inline constexpr unsigned button_color = 0xFF5A7A;
inline constexpr float button_x = 540, button_y = 780, button_width = 640, button_height = 200;
// A burst of yellow particles at time 0 that lives 3 s, spreading slowly.
inline constexpr float burst_x = 540, burst_y = 380, burst_radius = 160;
}  // namespace pixel_check_layout

// Registers the scenes above and adds LockedProbe's tile to the active
// catalogue (which the game's scenes must have set first).
void register_test_scenes(engine::Engine& e);

}  // namespace app
