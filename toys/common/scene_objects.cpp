#include "toys/common/scene_objects.h"

#include "engine/render/mesh_renderer.h"

namespace toys::scene {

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

}  // namespace toys::scene
