/*
 * Ties two preference stores to the engine's frame loop and opens them on first use. The accessors
 * and save() open the default folder if none was chosen, while flushing at the end of a frame does
 * not.
 */
#include "engine/prefs/prefs.h"

#include "engine/core/engine.h"
#include "engine/prefs/data_dir.h"

namespace engine {

Prefs::Prefs(Engine& engine) : engine_(engine) {
  // An unopened service has nothing to flush: a frame alone must not create files.
  stage_token_ = engine_.add_stage(Stage::end_of_frame, [this] {
    if (opened_) flush_if_dirty();
  });
}

// The stage's callback captures this, so it must be removed before the object goes away.
Prefs::~Prefs() {
  engine_.remove_stage(stage_token_);
}

void Prefs::open(const std::filesystem::path& dir) {
  dir_ = dir;
  opened_ = true;
  game_.open(dir_, PrefStore::game_file);
  platform_.open(dir_, PrefStore::platform_file);
}

void Prefs::ensure_open() {
  if (!opened_) open(default_data_dir());
}

const std::filesystem::path& Prefs::data_dir() {
  ensure_open();
  return dir_;
}

PrefStore& Prefs::game() {
  ensure_open();
  return game_;
}

PrefStore& Prefs::platform() {
  ensure_open();
  return platform_;
}

bool Prefs::save() {
  ensure_open();
  // Both saves run before the results are combined; a failure in the first must not skip the
  // second.
  bool game_ok = game_.save();
  bool platform_ok = platform_.save();
  return game_ok && platform_ok;
}

void Prefs::flush_if_dirty() {
  game_.flush_if_dirty();
  platform_.flush_if_dirty();
}

}  // namespace engine

namespace engine {

void Prefs::wait_for_writes() {
  game_.wait_for_writes();
  platform_.wait_for_writes();
}

}  // namespace engine
