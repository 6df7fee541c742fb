#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Audio::Audio(Engine& engine) : engine_(engine) {
  // Start of the frame: a clip started during frame N is heard from frame N + 1 on.
  stage_token_ = engine_.add_stage(Stage::input, [this] { advance(); });
}

Audio::~Audio() {
  engine_.remove_stage(stage_token_);
  // Sources outliving the service (never the case inside an engine) must not call back.
  for (AudioSource* s : sources_) s->audio_ = nullptr;
}

void Audio::set_master_volume(float v) {
  master_ = std::clamp(v, 0.0f, 1.0f);
}

void Audio::advance() {
  if (paused_) return;
  const double dt = engine_.time().unscaled_delta_time();
  for (AudioSource* s : sources_) s->advance(dt);
}

std::vector<VoiceView> Audio::voices() const {
  std::vector<VoiceView> out;
  for (const AudioSource* s : sources_) {
    if (!s->is_playing()) continue;
    const float gain = (s->mute() || paused_) ? 0.0f : s->volume() * master_;
    if (const AudioSource::Voice* v = s->main_voice())
      out.push_back({v->clip, v->playhead, gain, s->pitch(), s->loop(), false, s});
    for (const AudioSource::Voice& v : s->one_shots())
      out.push_back({v.clip, v.playhead, gain * v.volume_scale, s->pitch(), false, true, s});
  }
  return out;
}

size_t Audio::play_count(std::string_view clip_name) const {
  const auto it = play_counts_.find(clip_name);
  return it == play_counts_.end() ? 0 : it->second;
}

void Audio::add_source(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Audio::remove_source(AudioSource* s) {
  std::erase(sources_, s);
}

void Audio::record(PlayEvent e) {
  e.time = engine_.time().time();
  e.frame = engine_.time().frame_count();
  if (auto it = play_counts_.find(e.clip); it != play_counts_.end())
    ++it->second;
  else
    play_counts_.emplace(e.clip, 1);
  // The older half goes at once, so trimming is rare and the vector keeps its storage.
  if (events_.size() >= event_history_limit)
    events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(event_history_limit / 2));
  events_.push_back(std::move(e));
}

}  // namespace engine
