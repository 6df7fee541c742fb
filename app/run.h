#pragma once
// One run of the program from parsed options: the listing and dumping tools,
// then the set-up of a game run (scenes, device, preferences, trace, input)
// and its frame loop. Returns the exit status; a failure has printed its
// one-line reason on stderr.
#include "app/options.h"

namespace app {

[[nodiscard]] int run(const Options& options);

// Prints "fidgetbox: reason" on stderr and returns code.
int report(int code, const std::string& reason);

}  // namespace app
