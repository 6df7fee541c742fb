/*
 * Moves a clip's time on while it plays and redraws the target texture when the frame changes.
 * play() and prepare() only set flags; update() carries out the preparation they ask for and then
 * advances time_, from which frame() derives the picture. show_frame() is the one place that draws
 * into the texture, and shown_ spares it repeated draws.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr double frame_epsilon = 1e-6;  // float frame times land a hair short of a frame boundary
}

VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : Cloneable(o), play_on_awake(o.play_on_awake), loop(o.loop), unscaled_time(o.unscaled_time),
      playback_speed(o.playback_speed), clip_(o.clip_), target_(o.target_) {}

void VideoPlayer::set_clip(VideoClipPtr clip) {
  // Read before stop(), which clears both flags.
  const bool was_playing = playing_ || play_when_prepared_;
  stop();
  clip_ = std::move(clip);
  if (was_playing) play();
}

void VideoPlayer::set_target(TexturePtr texture) {
  target_ = std::move(texture);
  // Forgets the frame on show, or show_frame() would skip drawing it into the new texture.
  shown_ = -1;
  if (prepared_) show_frame(frame());
}

void VideoPlayer::prepare() {
  if (prepared_ || preparing_) return;
  if (!clip_) {
    Log::warning("video", "prepare without a clip" + (attached() ? " on " + object().name() : std::string()));
    return;
  }
  preparing_ = true;
  stopped_ = false;
}

void VideoPlayer::play() {
  if (!clip_) {
    Log::warning("video", "play without a clip" + (attached() ? " on " + object().name() : std::string()));
    return;
  }
  stopped_ = false;
  if (prepared_) {
    playing_ = true;
    return;
  }
  play_when_prepared_ = true;
  prepare();
}

void VideoPlayer::pause() {
  // While preparing, this cancels only the pending start; the first frame is still drawn.
  play_when_prepared_ = false;
  playing_ = false;
}

void VideoPlayer::stop() {
  playing_ = play_when_prepared_ = preparing_ = prepared_ = false;
  stopped_ = true;
  time_ = 0;
}

void VideoPlayer::set_time(double seconds) {
  const double len = length();
  time_ = len > 0 ? std::clamp(seconds, 0.0, len) : 0.0;
  if (prepared_) show_frame(frame());
}

int VideoPlayer::frame() const {
  if (!clip_) return 0;
  // At 24 fps and 48 frames, a time of 2.0 s gives 48, held to the last frame, 47.
  return std::min(int(std::floor(time_ * clip_->fps() + frame_epsilon)), clip_->frame_count() - 1);
}

void VideoPlayer::set_frame(int f) {
  if (!clip_) return;
  set_time(double(std::clamp(f, 0, clip_->frame_count() - 1)) / clip_->fps());
}

void VideoPlayer::on_enable() {
  if (play_on_awake && clip_) play();
}

void VideoPlayer::on_disable() {
  stop();
}

void VideoPlayer::show_frame(int f) {
  if (!clip_ || f == shown_) return;
  if (!target_) target_ = Texture::make(Image(clip_->width(), clip_->height()), clip_->name());
  clip_->draw(f, target_->pixels());
  target_->mark_all_dirty();
  shown_ = f;
}

void VideoPlayer::update() {
  if (!clip_) return;
  if (preparing_) {
    preparing_ = false;
    prepared_ = true;
    shown_ = -1;
    show_frame(frame());
    if (play_when_prepared_) {
      play_when_prepared_ = false;
      playing_ = true;
    }
    // The flags are set by now, so a pause() or stop() in the callback holds.
    if (prepare_completed) prepare_completed(*this);
    return;  // playback moves from the next frame
  }
  if (!playing_) return;
  const Time& t = engine().time();
  // A negative speed counts as 0, so time never runs backwards here.
  time_ += double(unscaled_time ? t.unscaled_delta_time() : t.delta_time()) * std::max(0.0f, playback_speed);
  const double len = clip_->length();
  if (time_ + frame_epsilon >= len) {
    if (loop) {
      // The overshoot carries over: 2.01 s in a 2 s clip goes on at about 0.01 s. A remainder
      // below the epsilon is the boundary itself, so it becomes 0.
      time_ = std::fmod(time_ + frame_epsilon, len);
      if (time_ < frame_epsilon) time_ = 0;
    } else {
      time_ = len;
      playing_ = false;
    }
    show_frame(frame());
    if (loop_point_reached) loop_point_reached(*this);
    return;
  }
  show_frame(frame());
}

}  // namespace engine
