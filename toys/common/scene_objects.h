#pragma once
// Small builders every toy scene shares: the flat toys' camera, materials of
// the game's look, an object that draws one mesh, painted sprites and the
// objects that draw them, and soft contact shadows under 3D objects.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace toys::scene {

// "Main Camera", tagged MainCamera: an orthographic camera at `at` looking
// along +z and showing `half_height` world units above and below its centre.
engine::Camera* orthographic_camera(engine::Engine& e, float half_height, engine::Color clear,
                                    engine::Vec3 at = engine::Vec3(0, 0, -10));

// How a perspective camera sees.
struct Lens {
  float field_of_view = 40;  // degrees, vertical
  float near_clip = 0.5f;
  float far_clip = 60;
};
// "Main Camera", tagged MainCamera, under `parent` (or at the root): a
// perspective camera clearing to `clear`; the caller places and aims it.
engine::Camera* perspective_camera(engine::Engine& e, Lens lens, engine::Color clear, engine::Object* parent = nullptr);

// A lit material with a simple specular highlight.
[[nodiscard]] engine::MaterialPtr lit(engine::Color c, float specular = 0.35f, float shininess = 32);
// A white unlit material (tinted by its texture and the mesh's colours).
[[nodiscard]] engine::MaterialPtr unlit(bool transparent, engine::TexturePtr tex = nullptr);
// An object under `parent` (or at the root) at `local`, drawing `mesh` with `mat`.
engine::Object* mesh_object(engine::Engine& e, std::string name, std::shared_ptr<engine::MeshData> mesh,
                            engine::MaterialPtr mat, engine::Object* parent = nullptr,
                            engine::Vec3 local = engine::Vec3(0.0f));
// `m` with every vertex in colour `c`.
[[nodiscard]] engine::MeshData painted_mesh(engine::MeshData m, engine::Color c);
// A soft round shadow lying on the surface under `at` (in `parent`'s space), drawn under what stands there.
engine::Object* contact_shadow(engine::Engine& e, std::string name, engine::Object* parent, engine::Vec3 at,
                               engine::Vec2 size, float opacity);

// The painted sprite kept under `key` (painted once per run), drawn at
// `pixels_per_unit` with its pivot at `pivot` (0..1 of the picture).
[[nodiscard]] engine::SpritePtr painted(engine::Engine& e, const std::string& key,
                                        const std::function<engine::Image()>& paint, float pixels_per_unit = 100,
                                        engine::Vec2 pivot = engine::Vec2(0.5f));

// How a sprite object draws.
struct SpriteLook {
  int order = 0;  // sorting order, back to front
  engine::BlendMode blend = engine::BlendMode::alpha;
  engine::Color color{1.0f};
};
// An object under `parent` (or at the root) at `local`, drawing `sprite`.
engine::SpriteRenderer* sprite_object(engine::Engine& e, std::string name, engine::Object* parent,
                                      engine::SpritePtr sprite, engine::Vec3 local, SpriteLook look = {});

}  // namespace toys::scene
