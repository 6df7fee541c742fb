#pragma once
// The long-lived manager's object: the overlay canvas with the in-toy buttons,
// the shared settings panel and the loading overlay.
#include "engine/core/engine.h"
#include "shell/gamemanager.h"

namespace shell {

// Builds the manager with its overlay, unless one is live; returns the live one.
Gamemanager* build_gamemanager(engine::Engine& e);

// The overlay's canvas draws above every scene's own canvases.
inline constexpr int overlay_sorting_order = 50;

}  // namespace shell
