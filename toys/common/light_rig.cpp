/*
 * Lights a scene with one ambient colour and two directional lights that differ only in name,
 * direction, colour and intensity. The ambient colour is replaced on each call while the lights
 * are added, so one call per scene is enough.
 */
#include "toys/common/light_rig.h"

#include "engine/render/graphics.h"
#include "engine/render/light.h"

namespace toys::scene {

namespace {

void directional(engine::Engine& e, const char* name, engine::Vec3 towards, engine::Color color, float intensity) {
  engine::Object* o = e.create(name);
  // Only the direction matters: the new object looks from its own place, the origin, to the point
  // `towards`.
  o->transform().look_at(towards);
  auto* light = o->add_component<engine::Light>(engine::LightType::directional);
  light->color = color;
  light->intensity = intensity;
}

}  // namespace

void build_light_rig(engine::Engine& e, const LightRig& rig) {
  e.service<engine::Graphics>().ambient_light = rig.ambient;
  directional(e, "Key Light", rig.key_towards, rig.key_color, rig.key_intensity);
  directional(e, "Fill Light", rig.fill_towards, rig.fill_color, rig.fill_intensity);
}

}  // namespace toys::scene
