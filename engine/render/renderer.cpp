/*
 * Keeps a renderer registered with Graphics while its object is active and not a template, and
 * clones shared materials on demand. Attaching and activation changes both lead to
 * sync_registration, which acts only when the wanted and current state differ.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/graphics.h"

namespace engine {

// A copy is a new renderer: it registers for itself and shares the materials
// until it asks for its own.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      enabled(o.enabled),
      sorting_layer(o.sorting_layer),
      sorting_order(o.sorting_order),
      mask_interaction(o.mask_interaction),
      materials(o.materials) {}

void Renderer::set_shared_material(MaterialPtr m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials.front() = std::move(m);
  // Makes the next material() call clone m instead of editing it for everyone who shares it.
  material_instanced_ = false;
}

Material& Renderer::material() {
  if (materials.empty()) {
    materials.push_back(Material::make());
    material_instanced_ = true;
  } else if (!material_instanced_) {
    // Cloned once, so edits stay with this renderer; later calls return the same instance.
    materials.front() = materials.front() ? std::make_shared<Material>(*materials.front()) : Material::make();
    material_instanced_ = true;
  }
  return *materials.front();
}

bool Renderer::is_visible() const {
  return attached() && drawn_frame_ >= 0 && drawn_frame_ == engine().service<Graphics>().frames_rendered();
}

void Renderer::on_attached() { sync_registration(); }
void Renderer::on_detached() {
  // Inactive objects and templates may not be registered, which a negative index marks.
  if (registry_index_ >= 0) engine().service<Graphics>().remove_renderer(*this);
}
void Renderer::on_object_active_changed(bool) { sync_registration(); }

void Renderer::sync_registration() {
  Graphics& g = engine().service<Graphics>();
  const bool want = object().active_in_hierarchy() && !object().is_template();
  if (want && registry_index_ < 0) g.add_renderer(*this);
  if (!want && registry_index_ >= 0) g.remove_renderer(*this);
}

}  // namespace engine
