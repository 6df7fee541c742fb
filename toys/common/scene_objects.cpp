/*
 * Builds the cameras, materials, mesh objects and sprite objects that a toy scene is put together
 * from, and hands each one back so the caller can go on adjusting it. Objects are created through
 * the engine, at the root when no parent is given. contact_shadow is layered on mesh_object and
 * unlit, and pictures come from the engine's PaintedSprites service, where the string key decides
 * whether two callers share one picture.
 */
#include "toys/common/scene_objects.h"

#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/sprites.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace toys::scene {

engine::Camera* orthographic_camera(engine::Engine& e, float half_height, engine::Color clear, engine::Vec3 at) {
  engine::Object* o = e.create("Main Camera");
  o->set_tag("MainCamera");
  o->transform().set_position(at);
  auto* cam = o->add_component<engine::Camera>();
  cam->orthographic = true;
  cam->orthographic_size = half_height;
  cam->clear_color = clear;
  return cam;
}

engine::Camera* perspective_camera(engine::Engine& e, Lens lens, engine::Color clear, engine::Object* parent) {
  engine::Object* o = e.create("Main Camera", parent ? &parent->transform() : nullptr);
  o->set_tag("MainCamera");
  auto* cam = o->add_component<engine::Camera>();
  cam->orthographic = false;
  cam->field_of_view = lens.field_of_view;
  cam->near_clip = lens.near_clip;
  cam->far_clip = lens.far_clip;
  cam->clear_color = clear;
  return cam;
}

engine::MaterialPtr lit(engine::Color c, float specular, float shininess) {
  auto m = engine::Material::make(c);
  m->specular = specular;
  m->shininess = shininess;
  return m;
}

engine::MaterialPtr unlit(bool transparent, engine::TexturePtr tex) {
  auto m = engine::Material::make(engine::Color(1.0f));
  m->lit = false;
  m->transparent = transparent;
  m->texture = std::move(tex);
  return m;
}

engine::Object* mesh_object(engine::Engine& e, std::string name, std::shared_ptr<engine::MeshData> mesh,
                            engine::MaterialPtr mat, engine::Object* parent, engine::Vec3 local) {
  engine::Object* o = e.create(std::move(name), parent ? &parent->transform() : nullptr);
  o->transform().set_local_position(local);
  o->add_component<engine::MeshFilter>(std::move(mesh));
  o->add_component<engine::MeshRenderer>(std::move(mat));
  return o;
}

// The mesh comes in by value, so painting it leaves a mesh the caller still holds in its old
// colours.
engine::MeshData painted_mesh(engine::MeshData m, engine::Color c) {
  art::paint(m, c);
  return m;
}

engine::Object* contact_shadow(engine::Engine& e, std::string name, engine::Object* parent, engine::Vec3 at,
                               engine::Vec2 size, float opacity) {
  // One soft blot for every shadow of the scene: painted once, shared.
  const engine::TexturePtr blot =
      e.service<art::PaintedSprites>()
          .get("contact shadow", [] { return art::Painted{art::soft_shadow_image(96, 96, 1.0f)}; })
          ->texture;
  // The opacity travels in the quad's colour, not in the texture, so one blot can serve shadows of
  // different strengths.
  engine::Object* o = mesh_object(e, std::move(name), art::floor_quad(size, engine::Color(1, 1, 1, opacity)),
                                  unlit(true, blot), parent, at);
  // A negative order sorts the shadow behind whatever draws at order 0.
  o->get_component<engine::MeshRenderer>()->sorting_order = -1;
  return o;
}

engine::SpritePtr painted(engine::Engine& e, const std::string& key, const std::function<engine::Image()>& paint,
                          float pixels_per_unit, engine::Vec2 pivot) {
  // The lambda holds paint by reference, so it may only run during this call and must not be kept
  // for later.
  engine::SpritePtr s = e.service<art::PaintedSprites>().get(key, [&] { return art::Painted{paint()}; });
  // Scale and pivot are written on every call, also when the picture was already there, so callers
  // using one key should pass the same values.
  s->pixels_per_unit = pixels_per_unit;
  s->pivot = pivot;
  return s;
}

engine::SpriteRenderer* sprite_object(engine::Engine& e, std::string name, engine::Object* parent,
                                      engine::SpritePtr sprite, engine::Vec3 local, SpriteLook look) {
  engine::Object* o = e.create(std::move(name), parent ? &parent->transform() : nullptr);
  o->transform().set_local_position(local);
  auto* r = o->add_component<engine::SpriteRenderer>(std::move(sprite));
  r->sorting_order = look.order;
  r->blend = look.blend;
  r->color = look.color;
  return r;
}

}  // namespace toys::scene
