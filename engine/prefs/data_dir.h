#pragma once
// Where the game keeps its data (the preference store and the event logs of the stand-in SDKs).
#include <filesystem>

namespace engine {

// $FIDGETBOX_DATA_DIR if set, else $XDG_DATA_HOME/fidgetbox (when absolute), else
// ~/.local/share/fidgetbox. An explicit folder from the command line goes to Prefs::open instead.
[[nodiscard]] std::filesystem::path default_data_dir();

}  // namespace engine
