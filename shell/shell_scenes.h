#pragma once
// The shell's scenes and the hook that keeps the manager alive whichever scene a
// run starts in.
#include "engine/core/engine.h"

namespace shell {

// "Splash" and "MainMenu".
void register_shell_scenes(engine::Engine& e);

// Before the first scene loads: from then on, every scene but the splash finds
// the long-lived manager with its overlay (made when the first such scene loads,
// unless that scene made it itself).
void create_long_lived_objects(engine::Engine& e);

// A new run: the run-long statics (scroll hint played, scroll position, the
// catalogue ring, the singletons) go back to their first-run values. The app
// runs once per process; tests start many runs in one.
void ResetRunState();

}  // namespace shell
