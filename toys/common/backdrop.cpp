/*
 * Keeps a sprite covering an orthographic camera's view. screen_backdrop creates the object, fills
 * in the fit's fields and fits once at once, so the picture already has its scale when the call
 * returns. From then on late_update compares the screen's aspect with the last one fitted and
 * refits only when they differ, so a change to the camera's size or position alone does not
 * trigger it.
 */
#include "toys/common/backdrop.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "toys/common/scene_objects.h"

namespace toys::scene {

void BackdropFit::fit() {
  const engine::Camera* cam = camera.get();
  const auto* r = get_component<engine::SpriteRenderer>();
  if (!cam || !r || !r->sprite) return;
  const float aspect = engine().service<engine::Screen>().aspect();
  // Stored before the size check, so a picture without size is not tried again every frame; a
  // missing camera or sprite returns earlier and is.
  fitted_aspect_ = aspect;
  const engine::Rect px = r->sprite->pixel_rect();
  const float ppu = std::max(r->sprite->pixels_per_unit, 1e-6f);
  const engine::Vec2 picture(px.width / ppu, px.height / ppu);
  if (picture.x <= 0 || picture.y <= 0) return;
  const engine::Vec2 view(2 * cam->orthographic_size * aspect, 2 * cam->orthographic_size);
  engine::Vec2 scale = view / picture * margin;
  // The larger ratio covers both axes. A size of 5 at aspect 0.5 sees 5 by 10 units; a 10 by 10
  // picture gives 0.51 and 1.02 with the margin, and 1.02 is used for both.
  if (keep_aspect) scale = engine::Vec2(std::max(scale.x, scale.y));
  transform().set_local_scale(engine::Vec3(scale, 1));
  const engine::Vec3 at = transform().position();
  transform().set_position(engine::Vec3(centre, at.z));
}

void BackdropFit::late_update() {
  if (engine().service<engine::Screen>().aspect() != fitted_aspect_) fit();
}

engine::SpriteRenderer* screen_backdrop(engine::Engine& e, engine::Camera& camera, engine::SpritePtr picture, float z,
                                        int order, bool keep_aspect) {
  const engine::Vec3 cam_at = camera.transform().position();
  engine::SpriteRenderer* r =
      sprite_object(e, "Backdrop", nullptr, std::move(picture), engine::Vec3(cam_at.x, cam_at.y, z), {.order = order});
  auto* fit = r->object().add_component<BackdropFit>();
  fit->camera = &camera;
  fit->centre = engine::Vec2(cam_at.x, cam_at.y);
  fit->keep_aspect = keep_aspect;
  fit->fit();
  return r;
}

}  // namespace toys::scene
