#pragma once
// A strip through a list of points, facing the camera.
#include <vector>

#include "engine/render/curves.h"
#include "engine/render/renderer.h"
#include "engine/render/ribbon.h"

namespace engine {

class LineRenderer final : public Cloneable<LineRenderer, Renderer> {
 public:
  std::vector<Vec3> positions;
  bool use_world_space = true;  // otherwise the points move with the object
  bool loop = false;            // joins the last point back to the first
  float start_width = 0.1f;
  float end_width = 0.1f;
  Curve width_curve;            // over the length, 0..1; when set it replaces start/end width
  float width_multiplier = 1.0f;
  Color start_color{1.0f};
  Color end_color{1.0f};
  Gradient color_gradient;      // when it has keys it replaces start/end colour
  TexturePtr texture;           // null: a soft-edged stroke
  BlendMode blend = BlendMode::alpha;

  [[nodiscard]] int position_count() const { return int(positions.size()); }
  void set_position_count(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }
  void set_position(int i, const Vec3& p);
  [[nodiscard]] Vec3 get_position(int i) const;
  void set_positions(std::vector<Vec3> p) { positions = std::move(p); }

  [[nodiscard]] Bounds bounds() const override;

 protected:
  void draw(FrameBuilder& out) const override;

 private:
  mutable std::vector<RibbonPoint> scratch_;
};

}  // namespace engine
