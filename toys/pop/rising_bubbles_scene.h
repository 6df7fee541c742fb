#pragma once
// The rising bubbles scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kRisingBubblesScene = "RisingBubbles";
// The tag on every bubble.
inline constexpr const char* kBubbleTag = "Bubble";

// Where the bubbles rise, in world units: the lanes' x (centred on 0, this
// far apart), the spawn height below the screen and the end height above it.
inline constexpr int kBubbleLanes = 5;
inline constexpr float kLaneStep = 1.9f;
inline constexpr float kSpawnY = -11.0f;
inline constexpr float kEndY = 11.5f;

// Builds the scene into the engine (a scene builder).
void build_rising_bubbles(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry rising_bubbles_entry();

}  // namespace toys
