/*
 * Plays the mix on an SDL device. open() starts the audio subsystem, opens the device and builds
 * the mixer before unpausing, because the callback uses the mixer straight away. After that the
 * main thread fills and publishes snapshots while SDL's thread pulls samples through fill().
 */
#include "engine/audio_out/sdl_audio_output.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(MixerSettings settings) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info("audio", std::string("no audio driver (") + SDL_GetError() + "), mixing headless");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = settings.sample_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms at 44.1 kHz
  want.callback = &SdlAudioOutput::fill;
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  want.userdata = out.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    Log::info("audio", std::string("no audio device (") + SDL_GetError() + "), mixing headless");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL may grant another frequency than the one asked for, so the mixer is set up with the
    // device's real rate.
    return nullptr;
  }
  // A new device starts paused: nothing calls back until it is unpaused below.
  settings.sample_rate = have.freq;
  out->mixer_ = std::make_unique<PulledMixer>(settings);
  out->device_ = dev;
  Log::info("audio", std::string("sound on ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(have.freq) + " Hz");
  SDL_PauseAudioDevice(dev, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // Zero means open() failed after creating the object; it has already quit the subsystem itself,
  // so quitting here would count twice.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::publish(const Audio& audio, float /*frame_seconds*/) {
  snapshot_voices(audio, mixer_->back());
  mixer_->publish();
}

void SdlAudioOutput::fill(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // A stereo float frame takes 8 bytes, so 4096 bytes ask for 512 frames.
  out->mixer_->pull(reinterpret_cast<float*>(stream), size_t(bytes) / (2 * sizeof(float)));
}

}  // namespace engine
