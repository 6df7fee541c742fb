/*
 * Points an erase mask at one picture object and passes on the scene's settings. Every check comes
 * before the mask's own fields are written, so a failed pass leaves the mask as it was and can be
 * tried again. Success sets a latch that turns later calls, start's included, into no-ops.
 */
#include "kit/erase_mask_setup.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"

namespace kit {

namespace {
constexpr const char* kSetupTag = "EraseMaskSetup";
}

bool EraseMaskSetup::Configure() {
  if (configured_) return true;
  EraseMask* mask = Card.get();
  if (!mask) {
    engine::Log::error(kSetupTag, object().name() + ": no erase mask to set up");
    return false;
  }
  engine::Object* cards[3] = {MeshCard.get(), SpriteCard.get(), ImageCard.get()};
  // PictureKind's values index the array above, so both must keep the order mesh, sprite, image.
  engine::Object* pic = cards[int(RenderType)];
  if (!pic) {
    engine::Log::error(kSetupTag, object().name() + ": no picture object of its kind");
    return false;
  }
  // The picture object must carry the component of its kind.
  bool fits = false;
  switch (RenderType) {
    case PictureKind::Mesh:
      if (auto* r = pic->get_component<engine::MeshRenderer>()) {
        fits = true;
        if (ScratchSurfaceSprite) r->material().texture = ScratchSurfaceSprite->texture;
      }
      break;
    case PictureKind::Sprite:
      if (auto* r = pic->get_component<engine::SpriteRenderer>()) {
        fits = true;
        if (ScratchSurfaceSprite) r->sprite = ScratchSurfaceSprite;
      }
      break;
    case PictureKind::Image:
      if (auto* r = pic->get_component<engine::UiImage>()) {
        fits = true;
        if (ScratchSurfaceSprite) r->sprite = ScratchSurfaceSprite;
      }
      break;
  }
  if (!fits) {
    engine::Log::error(kSetupTag, pic->name() + ": the picture object lacks its renderer or image");
    return false;
  }
  // Compares objects rather than slots, so one object filling two slots stays active.
  for (engine::Object* o : cards)
    if (o) o->set_active(o == pic);
  mask->MainCamera = MainCamera ? MainCamera : engine::Handle<engine::Camera>(engine::Camera::main(engine()));
  mask->Surface = &pic->transform();
  if (EraseTexture) mask->Eraser = EraseTexture;
  mask->BrushScale = EraseTextureScale;
  mask->SetMode(Mode);
  mask->ProgressOpaqueOnly = ScratchSurfaceSpriteHasAlpha;
  if (EraseProgress* p = Progress.get()) {
    p->Card = mask;
    mask->eProgress = p;
  }
  // Has to come after Surface and the sprite are set, since the mask is rebuilt from the picture.
  mask->ResetRenderTexture();
  configured_ = true;
  return true;
}

void EraseMaskSetup::start() {
  Configure();
}

}  // namespace kit
