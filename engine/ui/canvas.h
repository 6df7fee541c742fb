#pragma once
// The root of a UI tree, and how it fits the screen.
//
// A screen overlay canvas covers the screen and draws on top of every camera;
// its world space is screen pixels. A screen camera canvas stands
// plane_distance in front of its camera, filling that camera's view. A world
// space canvas is a rectangle in the scene, sized by its RectTransform. Canvases
// draw in rising sorting order (camera and world canvases before overlays);
// the event system tests them top-most first.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class CanvasRenderMode { screen_overlay, screen_camera, world_space };

class Canvas final : public Cloneable<Canvas, Behaviour> {
 public:
  CanvasRenderMode render_mode = CanvasRenderMode::screen_overlay;
  Handle<Camera> world_camera;  // screen camera: the camera; world space: the event camera (main when empty)
  float plane_distance = 100.0f;
  int sorting_order = 0;
  bool override_sorting = false;  // a nested canvas drawn on its own at its sorting order
  float reference_pixels_per_unit = 100.0f;

  // Screen pixels per canvas unit, from the scaler on the same object (1 without one).
  [[nodiscard]] float scale_factor() const;
  [[nodiscard]] RectTransform& rect_transform() const { return RectTransform::of(object()); }
  // The outermost enabled canvas this one sits in (itself when it is a root).
  [[nodiscard]] Canvas* root_canvas();
  [[nodiscard]] bool is_root() { return root_canvas() == this; }
  // The camera events and drawing go through; null for overlays (and for a
  // screen camera canvas without a camera, which then acts as an overlay).
  [[nodiscard]] Camera* event_camera() const;
  [[nodiscard]] CanvasRenderMode effective_mode() const;
  // Order among canvases that share a render mode group.
  [[nodiscard]] uint64_t registration() const { return registration_; }

  // Sizes and places a root canvas for the screen; the UI system calls this each frame.
  void fit_to_screen(Vec2 screen);

 protected:
  void on_attached() override;
  void on_detached() override;

 private:
  uint64_t registration_ = 0;
};

enum class ScaleMode { constant_pixel_size, scale_with_screen_size };
enum class ScreenMatchMode { match_width_or_height, expand, shrink };

class CanvasScaler final : public Cloneable<CanvasScaler, Behaviour> {
 public:
  ScaleMode ui_scale_mode = ScaleMode::scale_with_screen_size;
  Vec2 reference_resolution{1080.0f, 1920.0f};
  ScreenMatchMode screen_match_mode = ScreenMatchMode::match_width_or_height;
  float scale_factor = 1.0f;  // for constant_pixel_size

  // 0 follows the screen's width, 1 its height, between blends them in log space.
  [[nodiscard]] float match_width_or_height() const { return match_; }
  void set_match_width_or_height(float m);

  [[nodiscard]] float compute_scale(Vec2 screen) const;

 private:
  float match_ = 0.0f;
};

}  // namespace engine
