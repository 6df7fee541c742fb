#pragma once
// The cards of the engine gallery, one builder each. World cards place their
// pieces in the scene; UI cards hang theirs under the gallery's canvas. The
// controls card drives pieces of other cards, found through GalleryLinks.
#include <vector>

#include "app/gallery/gallery_kit.h"
#include "app/gallery/gallery_motion.h"
#include "engine/core/handle.h"
#include "engine/render/particle_system.h"

namespace app::gallery {

struct GalleryLinks {
  std::vector<engine::Handle<engine::ParticleSystem>> confetti;  // the button pops it
  engine::Handle<engine::ParticleSystem> sparks;                 // the toggle switches it
  std::vector<engine::Handle<Spin>> spinners;                    // the slider sets their speed
};

void build_sprites_card(engine::Engine& e, const Card& card);
void build_meshes_card(engine::Engine& e, const Card& card, GalleryLinks& links);
void build_blend_shapes_card(engine::Engine& e, const Card& card);
void build_lines_card(engine::Engine& e, const Card& card);

void build_particles_card(engine::Engine& e, const Card& card, GalleryLinks& links);
void build_textures_card(engine::Engine& e, const Card& card, GalleryLinks& links);
void build_masks_card(engine::Engine& e, const Card& card);

void build_text_card(engine::Engine& e, const Card& card, engine::Transform& canvas);
void build_video_card(engine::Engine& e, const Card& card, engine::Transform& canvas);
void build_controls_card(engine::Engine& e, const Card& card, engine::Transform& canvas, const GalleryLinks& links);

}  // namespace app::gallery
