#pragma once
// The preference stores as an engine service: the game's store and the platform's application
// preferences, both in the data folder. The end of every frame that changed them starts their
// writes on the stores' writer threads (see PrefStore); the engine's end writes what is left.
#include <filesystem>

#include "engine/prefs/pref_store.h"

namespace engine {

class Engine;

class Prefs {
 public:
  explicit Prefs(Engine& engine);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // Chooses the data folder (the app's --data-dir). Without it the stores open on
  // default_data_dir() when first used. Calling it again saves and reopens both stores.
  void open(const std::filesystem::path& dir);
  [[nodiscard]] bool is_open() const { return opened_; }
  [[nodiscard]] const std::filesystem::path& data_dir();

  // The game's store (prefs.json).
  [[nodiscard]] PrefStore& game();
  // The platform's application preferences (platform_prefs.json), read by the consent SDK.
  [[nodiscard]] PrefStore& platform();

  // Both stores; the end-of-frame stage calls flush_if_dirty.
  bool save();
  void flush_if_dirty();
  void wait_for_writes();

 private:
  void ensure_open();

  Engine& engine_;
  int stage_token_ = 0;
  bool opened_ = false;
  std::filesystem::path dir_;
  PrefStore game_;
  PrefStore platform_;
};

}  // namespace engine
