#pragma once
// Sets an erase mask up over one of three picture kinds: it shows the
// picture object of the chosen kind (hiding the other two), gives it the
// picture, points the mask at it and hands the mask its brush, scale and
// mode. Scenes call Configure() once the fields are set (start does it
// otherwise).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "kit/erase_mask.h"

namespace kit {

enum class PictureKind : uint8_t { Mesh = 0, Sprite = 1, Image = 2 };

class EraseMaskSetup final : public engine::Cloneable<EraseMaskSetup> {
 public:
  engine::Handle<engine::Camera> MainCamera;  // the main camera when empty
  PictureKind RenderType = PictureKind::Sprite;
  engine::SpritePtr ScratchSurfaceSprite;
  bool ScratchSurfaceSpriteHasAlpha = false;  // count only the picture's opaque part
  EraseBrushPtr EraseTexture;
  glm::vec2 EraseTextureScale{1.0f, 1.0f};
  engine::Handle<EraseMask> Card;
  ScratchMode Mode = ScratchMode::Erase;
  engine::Handle<EraseProgress> Progress;
  engine::Handle<engine::Object> MeshCard, SpriteCard, ImageCard;

  // True when the mask was configured.
  bool Configure();
  [[nodiscard]] bool configured() const { return configured_; }

 protected:
  void start() override;

 private:
  bool configured_ = false;
};

}  // namespace kit
