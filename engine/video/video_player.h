#pragma once
// Plays a video clip into a texture that a raw image (or a sprite) shows.
//
//   auto* vp = screen->add_component<VideoPlayer>();
//   vp->set_clip(waves);
//   vp->set_target(raw_image_texture);  // or leave empty: the player makes one
//
// Preparing takes one frame: prepare() (or play() on an unprepared player)
// draws the first frame and calls prepare_completed on the next update, and
// playback moves from the update after that, on game time (scaled unless
// unscaled_time is set) times playback_speed. Reaching the end calls
// loop_point_reached, then wraps when looping or stops on the last frame.
// Disabling the player stops it; with play_on_awake it starts again when enabled.
#include <functional>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/video/video_clip.h"

namespace engine {

class VideoPlayer : public Cloneable<VideoPlayer, Behaviour> {
 public:
  VideoPlayer() = default;
  // A copy has the settings, the clip and the same target (set another for a
  // copy that plays on its own picture); none of the playback or callbacks.
  VideoPlayer(const VideoPlayer& o);

  [[nodiscard]] const VideoClipPtr& clip() const { return clip_; }
  void set_clip(VideoClipPtr clip);
  [[nodiscard]] const TexturePtr& target() const { return target_; }
  void set_target(TexturePtr texture);

  bool play_on_awake = true;
  bool loop = true;
  bool unscaled_time = false;
  float playback_speed = 1;

  void prepare();
  void play();
  void pause();
  // Back to the start; the player must prepare again.
  void stop();
  [[nodiscard]] bool is_prepared() const { return prepared_; }
  [[nodiscard]] bool is_playing() const { return playing_; }
  [[nodiscard]] bool is_paused() const { return prepared_ && !playing_ && !stopped_; }

  [[nodiscard]] double time() const { return time_; }
  void set_time(double seconds);
  [[nodiscard]] int frame() const;
  void set_frame(int frame);
  [[nodiscard]] int frame_count() const { return clip_ ? clip_->frame_count() : 0; }
  [[nodiscard]] double length() const { return clip_ ? clip_->length() : 0.0; }

  std::function<void(VideoPlayer&)> prepare_completed;
  std::function<void(VideoPlayer&)> loop_point_reached;

 protected:
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void show_frame(int frame);

  VideoClipPtr clip_;
  TexturePtr target_;
  double time_ = 0;
  int shown_ = -1;  // the frame in the texture
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool play_when_prepared_ = false;
  bool stopped_ = true;
};

}  // namespace engine
