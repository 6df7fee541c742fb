#pragma once
// Cameras and conversions between screen, viewport and world space.
// Screen space is in pixels with the origin at the bottom left; viewport
// space is 0..1 across the camera's viewport. The camera looks along its +z.
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"

namespace engine {

// What a camera does to its viewport before drawing.
enum class CameraClear : uint8_t { solid_color, depth_only, nothing };

class Camera final : public Cloneable<Camera, Component> {
 public:
  bool orthographic = true;
  float orthographic_size = 5.0f;  // half of the visible height, in world units
  float field_of_view = 60.0f;     // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  Color clear_color = rgb(0x314D79);
  Rect viewport{0, 0, 1, 1};  // normalised
  float depth = 0;            // cameras draw in rising depth
  unsigned culling_mask = ~0u;
  bool enabled = true;
  CameraClear clear_flags = CameraClear::solid_color;
  // Draw into this picture instead of the screen (its size becomes the camera's screen).
  RenderTexturePtr target_texture;

  // The first enabled camera tagged "MainCamera" in the loaded scenes.
  static Camera* main(Engine& e);

  [[nodiscard]] Rect pixel_rect() const;
  [[nodiscard]] float aspect() const;
  [[nodiscard]] Mat4 view_matrix() const;        // world to camera (GL convention, -z forward)
  [[nodiscard]] Mat4 projection_matrix() const;  // camera to clip
  [[nodiscard]] Mat4 view_projection() const { return projection_matrix() * view_matrix(); }

  // z of the result is the distance in front of the camera, in world units.
  [[nodiscard]] Vec3 world_to_screen(const Vec3& world) const;
  [[nodiscard]] Vec3 world_to_viewport(const Vec3& world) const;
  // z of the argument is the distance in front of the camera.
  [[nodiscard]] Vec3 screen_to_world(const Vec3& screen) const;
  [[nodiscard]] Vec3 viewport_to_world(const Vec3& viewport_point) const;
  [[nodiscard]] Vec3 screen_to_viewport(const Vec3& screen) const;
  [[nodiscard]] Vec3 viewport_to_screen(const Vec3& viewport_point) const;
  // From the near plane through the pixel; for an orthographic camera all rays are parallel.
  [[nodiscard]] Ray screen_point_to_ray(const Vec2& screen) const;
  [[nodiscard]] Ray viewport_point_to_ray(const Vec2& viewport_point) const;

  // The screen the camera renders to; defaults to the engine's Screen service.
  void set_target_size(int width, int height) {
    target_w_ = width;
    target_h_ = height;
  }

 protected:
  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class Graphics;
  [[nodiscard]] Vec2 target_size() const;
  void sync_registration();
  int target_w_ = 0, target_h_ = 0;
  int registry_index_ = -1;  // in the Graphics service's camera list
  uint64_t serial_ = 0;
};

}  // namespace engine
