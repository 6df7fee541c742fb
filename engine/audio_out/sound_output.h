#pragma once
// The sound output service: wires the audio model to an output once a frame.
//
//   engine.service<SoundOutput>().start();  // a device, or the null output headless
//
// automatic picks SDL2 unless SDL_AUDIODRIVER is "dummy" or no device opens;
// both fall back to the null output with a log line. sdl insists on SDL (its
// dummy driver included: a device thread that pulls and discards) and falls
// back only when nothing opens. Snapshots go out at the end of each frame, so
// a sound started during frame N is heard from then on.
#include <memory>

#include "engine/audio_out/audio_output.h"

namespace engine {

class Engine;

enum class SoundBackend : uint8_t { automatic, null, sdl };

class SoundOutput {
 public:
  explicit SoundOutput(Engine& engine);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // (Re)opens the output.
  void start(SoundBackend backend = SoundBackend::automatic, MixerSettings settings = {});
  void stop();
  [[nodiscard]] AudioOutput* output() const { return output_.get(); }
  // The null output when it is the one in use, for tests to listen to.
  [[nodiscard]] NullAudioOutput* null_output() const { return dynamic_cast<NullAudioOutput*>(output_.get()); }
  [[nodiscard]] bool on_device() const { return output_ && !null_output(); }

 private:
  void publish();

  Engine& engine_;
  int stage_token_ = 0;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
