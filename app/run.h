#pragma once
// One run of the program from parsed options: the listing and dumping tools,
// then the set-up of a game run (scenes, device, preferences, trace, input)
// and its frame loop. Returns the exit status; a failure has printed its
// one-line reason on stderr.
#include <functional>

#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// after_scenes, when given, runs once every scene is registered (harnesses
// that play the program with more toys add theirs there).
[[nodiscard]] int run(const Options& options, const std::function<void(engine::Engine&)>& after_scenes = {});

// Prints "fidgetbox: reason" on stderr and returns code.
int report(int code, const std::string& reason);

}  // namespace app
