#pragma once
// The spinners' presentation: how a spinner looks, sounds and feels beyond
// its motion, and the speed readout under it.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace toys {

class MakeSpinner;
class SpinnerManager;

// A spinner pops in when it is chosen, squashes with a click and a light
// pulse when grabbed, answers a strong flick with a whoosh and a pulse, blurs
// into a disc as it speeds up, keeps its shadow below it and its cap's
// highlight toward the light, and lets its whirr rise in pitch with its speed
// (the whirr's loop voice keeps it silent while sound is off).
class SpinnerLook : public engine::Cloneable<SpinnerLook> {
 public:
  // A release whose torque reaches this is a strong flick.
  static constexpr float kStrongFlick = 40;

  engine::Handle<MakeSpinner> spinner;
  engine::Handle<engine::Rigidbody2D> body;
  engine::Handle<engine::Object> visual;  // everything drawn, scaled for squash and pop
  engine::Handle<engine::SpriteRenderer> face, blur, shadow, cap;
  std::vector<engine::Handle<engine::SpriteRenderer>> ghosts;
  engine::Vec3 shadow_offset{0.12f, -0.3f, 0.0f};
  engine::Handle<engine::AudioSource> whirr;  // the spinner's own loop
  engine::Handle<engine::AudioSource> sfx;    // the scene's one-shot player
  std::vector<engine::ClipPtr> grab_clicks;
  std::vector<engine::ClipPtr> flick_whooshes;

 protected:
  void on_enable() override;
  void late_update() override;

 private:
  void feel();
  void draw_speed(float degrees_per_second);
  void play(const std::vector<engine::ClipPtr>& clips, float volume);

  bool was_dragging_ = false;
  int releases_seen_ = 0;
  float pop_ = 1;     // 0..1 through the pop-in
  float squash_ = 0;  // 0..1, decays after a grab
};

// The speed of the spinner on show in turns a minute, rounded to tens; the
// label changes a few times a second.
class SpeedReadout : public engine::Behaviour {
 public:
  engine::Handle<SpinnerManager> manager;
  engine::Handle<engine::Text> label;
  std::vector<engine::Handle<engine::Rigidbody2D>> bodies;  // one per spinner

 protected:
  void late_update() override;

 private:
  int shown_rpm_ = 0;
  float since_ = 0;
};

}  // namespace toys
