#pragma once
// What moves in the engine gallery. Each behaviour drives one feature from
// the game clock, so a screenshot at a given frame is always the same.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"
#include "engine/video/video_player.h"

namespace app::gallery {

// Turns its object steadily (Euler degrees per second, local axes).
class Spin final : public engine::Behaviour {
 public:
  explicit Spin(engine::Vec3 degrees_per_second) : rate(degrees_per_second) {}
  engine::Vec3 rate;
  float speed = 1;  // a multiplier the UI's slider sets

 protected:
  void update() override;
};

// Moves its object along a figure of eight around where it started (world units).
class FigureEight final : public engine::Behaviour {
 public:
  FigureEight(engine::Vec2 radii, float seconds_per_loop) : radii_(radii), period_(seconds_per_loop) {}

 protected:
  void start() override;
  void update() override;

 private:
  engine::Vec2 radii_;
  float period_;
  engine::Vec3 centre_{0.0f};
};

// Swings one blend-shape weight between two values, and shows it on a label.
class WeightSwing final : public engine::Behaviour {
 public:
  WeightSwing(int shape, float low, float high, float period)
      : shape_(shape), low_(low), high_(high), period_(period) {}
  engine::Handle<engine::TextMesh> readout;
  std::string readout_prefix;

 protected:
  void update() override;

 private:
  int shape_;
  float low_, high_, period_;
};

// Writes every pixel of a small texture each frame: rings of candy colour
// drifting over a soft plasma.
class PixelPattern final : public engine::Behaviour {
 public:
  explicit PixelPattern(engine::TexturePtr texture) : texture_(std::move(texture)) {}

 protected:
  void update() override;

 private:
  engine::TexturePtr texture_;
};

// Slides its children left at a constant speed, wrapping each one around a
// strip `span` world units wide centred on the object.
class Marquee final : public engine::Behaviour {
 public:
  Marquee(float speed, float span) : speed_(speed), span_(span) {}

 protected:
  void update() override;

 private:
  float speed_, span_;
};

// Runs the particle system on its object ahead by some seconds when the scene
// starts, so a steady effect is already going on the first frame.
class WarmUp final : public engine::Behaviour {
 public:
  explicit WarmUp(float seconds) : seconds_(seconds) {}

 protected:
  void start() override;

 private:
  float seconds_;
};

// Fills a bar with how far a video player is through its clip.
class VideoProgress final : public engine::Behaviour {
 public:
  engine::Handle<engine::VideoPlayer> player;

 protected:
  void update() override;
};

}  // namespace app::gallery
