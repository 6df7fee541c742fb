#pragma once
// The geometry a turning leaf shares in both books (LeafTurner and Book1): the
// dragged corner held on the leaf, the fold line that bisects the corner's
// way, the z angles of the fold's mask and of the flap, and the pointer in the
// book panel's own space. Everything is in the panel's local space, origin at
// its centre: the spine runs from sb (bottom) to st (top), ebl and ebr are the
// open book's bottom corners.
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {
class Canvas;
class Input;
class RectTransform;
class UiImage;
}  // namespace engine

namespace kit {

// The way a leaf turns: a right-hand leaf towards the left (forward) or back.
enum class FlipMode { RightToLeft = 0, LeftToRight = 1 };

struct CurlPoints {
  engine::Vec3 sb{0.0f}, st{0.0f}, ebr{0.0f}, ebl{0.0f};
  float radius1 = 0;  // the leaf's width: how far the corner may be from the spine bottom
  float radius2 = 0;  // the leaf's diagonal: how far it may be from the spine top
};

// The points of an open book whose panel is `size` (both pages) wide and high.
[[nodiscard]] CurlPoints curl_points(engine::Vec2 size);

// The corner pulled towards `follow`, kept on the leaf: no farther than
// radius1 from the spine bottom and radius2 from the spine top.
[[nodiscard]] engine::Vec3 constrain_corner(const CurlPoints& p, engine::Vec3 follow);

// The fold of a leaf whose `corner` has moved to `c`: the line halfway along
// the corner's way, perpendicular to it. `t1` is where it meets the bottom
// edge, held on the leaf's side of the spine; the result is the line's angle
// in degrees.
[[nodiscard]] float fold_angle(const CurlPoints& p, engine::Vec3 c, engine::Vec3 corner, engine::Vec3& t1);

// The z rotation of the fold's mask for a fold angle, in a forward and a
// backward turn. The two books part only on the fold exactly upright (a
// forward fold of -90, a backward fold of 180), which `book1` turns its way.
[[nodiscard]] float forward_clip_angle(float fold, bool book1 = false);
[[nodiscard]] float backward_clip_angle(float fold, bool book1 = false);

// The sizes of the fold mask, the under-page mask and the shadows for a page
// of pw x ph, and the shadows' pivot height.
struct CurlSizes {
  engine::Vec2 clip, next_clip, shadow;
  float shadow_pivot_y = 0;
};
[[nodiscard]] CurlSizes curl_sizes(float pw, float ph);
// Sizes a fold shadow to the curl and pins it at its left (0) or right (1) edge; a missing shadow is skipped.
void size_curl_shadow(const engine::Handle<engine::UiImage>& shadow, const CurlSizes& s, float pivot_x);

// A screen point in the panel's local space: through the canvas' camera for a
// camera canvas, on the book's plane for a world canvas, as it is for an
// overlay (whose world space is the screen).
[[nodiscard]] engine::Vec3 screen_to_panel(const engine::Canvas* canvas, const engine::RectTransform& panel,
                                           engine::Vec2 screen);

// Degrees per radian.
inline constexpr float kCurlDegrees = 57.29578f;

// A turn about the screen's axis.
[[nodiscard]] engine::Quat z_rotation(float degrees);

// Where a pointer (a finger id, or the mouse) is on screen, and whether it is down.
[[nodiscard]] bool pointer_down_at(const engine::Input& input, int pointer, engine::Vec2& out);

// Small helpers on the books' images, each a no-op on an empty handle.
void show_image(const engine::Handle<engine::UiImage>& image, bool on);
void pivot_image(const engine::Handle<engine::UiImage>& image, engine::Vec2 pivot);
void reparent_image(const engine::Handle<engine::UiImage>& image, engine::Transform& to);

}  // namespace kit
