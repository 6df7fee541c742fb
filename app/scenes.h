#pragma once
// The scene registry of the game: the one place every scene is registered,
// and the objects that live for the whole run.
#include <string_view>

#include "engine/core/engine.h"

namespace app {

// Where a run starts without --scene.
inline constexpr std::string_view first_scene = "Splash";

// Registers every scene of the game (and, when FIDGETBOX_TEST_SCENES=1, the
// scenes the program's own tests drive).
void register_scenes(engine::Engine& e);

// Creates the objects that outlive scene loads (managers, the SDK stand-ins),
// kept across loads. Runs once, before the first scene is loaded.
void create_long_lived_objects(engine::Engine& e);

}  // namespace app
