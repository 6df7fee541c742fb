#pragma once
// Hands mixer snapshots from the main thread to the audio thread. The main
// thread fills back() and publishes with one short locked swap; the audio thread
// takes the newest snapshot with a try-lock, so neither side ever waits on the
// other's work. Snapshots travel back the same way, so clips are released on the
// main thread, never on the audio one.
#include <mutex>

#include "engine/audio_out/mixer.h"

namespace engine {

class SnapshotExchange {
 public:
  // Main thread: the snapshot to fill (it holds an old one; clear it first).
  [[nodiscard]] MixSnapshot& back() { return back_; }
  // Main thread: makes back() the newest snapshot.
  void publish() {
    std::lock_guard lock(mutex_);
    std::swap(back_, pending_);
    fresh_ = true;
  }
  // Audio thread: swaps the newest snapshot into front; false when there is
  // nothing new (or the main thread holds the lock this instant).
  bool take(MixSnapshot& front) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !fresh_) return false;
    std::swap(front, pending_);
    fresh_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  MixSnapshot back_, pending_;
  bool fresh_ = false;
};

// A mixer fed through an exchange: publish() on the main thread, pull() on the audio thread.
class PulledMixer {
 public:
  explicit PulledMixer(MixerSettings settings = {}) : mixer_(settings) {}
  [[nodiscard]] MixSnapshot& back() { return exchange_.back(); }
  void publish() { exchange_.publish(); }
  void pull(float* out, size_t frames) {
    if (exchange_.take(front_)) mixer_.update(front_);
    mixer_.render(out, frames);
  }
  [[nodiscard]] const MixerSettings& settings() const { return mixer_.settings(); }

 private:
  SnapshotExchange exchange_;
  MixSnapshot front_;
  Mixer mixer_;  // touched by the audio thread only, once started
};

}  // namespace engine
