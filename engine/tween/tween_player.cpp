#include "engine/tween/tween_player.h"

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace engine {

void TweenPlayer::start() {
  if (spec.autoplay) play();
}

void TweenPlayer::play() {
  if (tween_.is_active()) {
    tween_.play();
    return;
  }
  restart();
}

void TweenPlayer::restart() {
  tween_.kill();
  if (!attached()) return;
  Tweens& tw = engine().service<Tweens>();
  Transform& t = transform();
  switch (spec.kind) {
    case TweenSpec::Kind::move: tween_ = tw.move(t, spec.end, spec.duration); break;
    case TweenSpec::Kind::local_move: tween_ = tw.local_move(t, spec.end, spec.duration); break;
    case TweenSpec::Kind::rotate: tween_ = tw.rotate(t, spec.end, spec.duration, spec.rotate_mode); break;
    case TweenSpec::Kind::local_rotate: tween_ = tw.local_rotate(t, spec.end, spec.duration, spec.rotate_mode); break;
    case TweenSpec::Kind::scale: tween_ = tw.scale(t, spec.end, spec.duration); break;
  }
  tween_.set_ease(spec.ease)
      .set_delay(spec.delay)
      .set_loops(spec.loops, spec.loop_type)
      .set_relative(spec.relative)
      .set_unscaled(spec.unscaled)
      .set_target(this);
  if (!spec.id.empty()) tween_.set_id(spec.id);
}

}  // namespace engine
