#pragma once
// A fading strip left behind as the object moves; points live for `time`
// seconds of game time.
#include <vector>

#include "engine/render/curves.h"
#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace engine {

class TrailRenderer final : public Cloneable<TrailRenderer, Renderer> {
 public:
  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer& o);

  float time = 5.0f;                 // seconds a point lives
  float min_vertex_distance = 0.1f;  // the object must move this far for a new point
  bool emitting = true;
  float start_width = 1.0f;          // at the object
  float end_width = 0.0f;            // at the tail
  Curve width_curve;                 // over the length from the object (0) to the tail (1); replaces start/end
  float width_multiplier = 1.0f;
  Color start_color{1.0f};
  Color end_color{1.0f, 1.0f, 1.0f, 0.0f};
  Gradient color_gradient;           // when it has keys it replaces start/end colour
  TexturePtr texture;                // null: a soft-edged stroke
  BlendMode blend = BlendMode::alpha;

  // Removes every point.
  void clear();
  // The recorded points, oldest first (the object's position is not among them).
  [[nodiscard]] int position_count() const { return int(points_.size()); }
  [[nodiscard]] Vec3 get_position(int i) const;

  [[nodiscard]] Bounds bounds() const override;

 protected:
  [[nodiscard]] bool wants_simulation() const override { return true; }
  void step_simulation(float dt, float unscaled_dt) override;
  void draw(FrameBuilder& out) const override;
  void on_object_active_changed(bool active) override;

 private:
  struct Point {
    Vec3 position;
    double born;
  };
  std::vector<Point> points_;
  double clock_ = 0;
  mutable std::vector<RibbonPoint> scratch_;
};

}  // namespace engine
