#pragma once
// A sprite drawn in a UI rectangle: stretched (simple), nine-sliced by the
// sprite's border, or filled part way by a fill amount (for bars and rings).
// Named UiImage to keep it apart from the CPU picture type Image.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, vertical, radial360 };

// Where a fill starts. Horizontal: left, right; vertical: bottom, top;
// radial360: bottom, right, top, left.
namespace fill_origin {
inline constexpr int left = 0, right = 1;
inline constexpr int bottom = 0, top = 1;
inline constexpr int radial_bottom = 0, radial_right = 1, radial_top = 2, radial_left = 3;
}  // namespace fill_origin

class UiImage final : public Cloneable<UiImage, Graphic> {
 public:
  SpritePtr sprite;  // none: a plain colour rectangle
  ImageType type = ImageType::simple;
  bool preserve_aspect = false;  // simple and filled: fit the sprite's aspect inside the rect
  FillMethod fill_method = FillMethod::radial360;
  int fill_origin = 0;
  bool fill_clockwise = true;
  bool fill_center = true;                  // sliced: draw the middle
  float pixels_per_unit_multiplier = 1.0f;  // sliced: larger makes the border thinner

  [[nodiscard]] float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float v);  // clamped to 0..1

  // Sizes the rect to the sprite's pixel size (at the canvas' pixels per unit).
  void set_native_size();

  void populate(std::vector<UiQuad>& out, const GraphicContext& ctx) override;

 private:
  [[nodiscard]] Rect drawing_rect() const;
  [[nodiscard]] Rect sprite_uv() const;
  void populate_sliced(std::vector<UiQuad>& out, const GraphicContext& ctx, Color c) const;
  void populate_filled(std::vector<UiQuad>& out, Color c) const;
  void populate_radial(std::vector<UiQuad>& out, const Rect& r, const Rect& uv, Color c) const;

  float fill_amount_ = 1.0f;
};

// A texture drawn in a UI rectangle through a uv rectangle (video frames,
// render targets, generated pictures).
class RawImage final : public Cloneable<RawImage, Graphic> {
 public:
  TexturePtr texture;
  Rect uv_rect{0, 0, 1, 1};
  void set_native_size();
  void populate(std::vector<UiQuad>& out, const GraphicContext& ctx) override;
};

}  // namespace engine
