/*
 * Turns the saved settings into one running tween and keeps its handle, so that pausing, playing
 * and replaying act on it. play resumes a live tween; once that has finished or been killed,
 * restart builds a new one from the settings.
 */
#include "engine/tween/tween_player.h"

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace engine {

void TweenPlayer::start() {
  if (settings.autoplay) play();
}

void TweenPlayer::play() {
  if (tween_.is_active()) {
    tween_.play();
    return;
  }
  restart();
}

void TweenPlayer::restart() {
  // Ended first, or the old and the new tween would both drive the transform. This also ends the
  // old one when the player is no longer attached.
  tween_.kill();
  if (!attached()) return;
  Tweens& tw = engine().service<Tweens>();
  Transform& t = transform();
  switch (settings.kind) {
    case TweenSettings::Kind::move: tween_ = tw.move(t, settings.end, settings.duration); break;
    case TweenSettings::Kind::local_move: tween_ = tw.local_move(t, settings.end, settings.duration); break;
    case TweenSettings::Kind::rotate: tween_ = tw.rotate(t, settings.end, settings.duration, settings.rotate_mode); break;
    case TweenSettings::Kind::local_rotate: tween_ = tw.local_rotate(t, settings.end, settings.duration, settings.rotate_mode); break;
    case TweenSettings::Kind::scale: tween_ = tw.scale(t, settings.end, settings.duration); break;
  }
  tween_.set_ease(settings.ease)
      .set_delay(settings.delay)
      .set_loops(settings.loops, settings.loop_type)
      .set_relative(settings.relative)
      .set_unscaled(settings.unscaled)
      .set_target(this);
  if (!settings.id.empty()) tween_.set_id(settings.id);
}

}  // namespace engine
