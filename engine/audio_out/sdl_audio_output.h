#pragma once
// Sound on a real device through SDL2: the device's callback pulls from our
// mixer on SDL's audio thread; the main thread only publishes snapshots.
#include <memory>

#include "engine/audio_out/audio_output.h"
#include "engine/audio_out/snapshot_exchange.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Opens the default device, or returns null with a log line (no device, no driver).
  [[nodiscard]] static std::unique_ptr<SdlAudioOutput> open(MixerSettings settings = {});
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void publish(const Audio& audio, float frame_seconds) override;
  [[nodiscard]] const char* name() const override { return "sdl"; }
  [[nodiscard]] int sample_rate() const override { return mixer_->settings().sample_rate; }

 private:
  SdlAudioOutput() = default;
  static void fill(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  std::unique_ptr<PulledMixer> mixer_;  // made once the device's rate is known, before it starts
};

}  // namespace engine
