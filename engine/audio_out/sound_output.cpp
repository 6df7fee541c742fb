/*
 * Chooses an audio output and feeds it the audio model from an end-of-frame stage. The stage is
 * registered for the lifetime of the service, and does nothing while no output exists, so start()
 * and stop() only swap the output.
 */
#include "engine/audio_out/sound_output.h"

#include <cstdlib>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/audio_out/sdl_audio_output.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

SoundOutput::SoundOutput(Engine& engine) : engine_(engine) {
  stage_token_ = engine_.add_stage(Stage::end_of_frame, [this] { publish(); });
}

SoundOutput::~SoundOutput() {
  // The stage captures this, so it goes before the members it uses.
  engine_.remove_stage(stage_token_);
  output_.reset();
}

void SoundOutput::start(SoundBackend backend, MixerSettings settings) {
  // Closes the old device before another is opened.
  output_.reset();
  if (backend != SoundBackend::null) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (backend == SoundBackend::automatic && driver && std::string_view(driver) == "dummy") {
      Log::info("audio", "SDL_AUDIODRIVER=dummy: mixing into the null output");
    } else {
      output_ = SdlAudioOutput::open(settings);
      if (!output_) Log::info("audio", "no sound device: using the null output");
    }
  }
  if (!output_) output_ = std::make_unique<NullAudioOutput>(settings);
}

void SoundOutput::stop() {
  output_.reset();
}

void SoundOutput::publish() {
  if (!output_) return;
  output_->publish(engine_.service<Audio>(), engine_.time().unscaled_delta_time());
}

}  // namespace engine
