#pragma once
// Small builders the toys' 3D scenes share: materials of the game's look and
// an object that draws one mesh.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"

namespace toys::scene {

// A lit material with a simple specular highlight.
[[nodiscard]] engine::MaterialPtr lit(engine::Color c, float specular = 0.35f, float shininess = 32);
// A white unlit material (tinted by its texture and the mesh's colours).
[[nodiscard]] engine::MaterialPtr unlit(bool transparent, engine::TexturePtr tex = nullptr);
// An object under `parent` (or at the root) at `local`, drawing `mesh` with `mat`.
engine::Object* mesh_object(engine::Engine& e, std::string name, std::shared_ptr<engine::MeshData> mesh,
                            engine::MaterialPtr mat, engine::Object* parent = nullptr,
                            engine::Vec3 local = engine::Vec3(0.0f));

}  // namespace toys::scene
