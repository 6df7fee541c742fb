#pragma once
// Shows a thumbnail on the image it sits on, painted only when it is about to
// be seen: the picture is started once the image comes within a screen of
// the view, and given its texture once it is in view (when thumbnails do not
// wait, as soon as it is ready, one texture a frame). Until then the image is
// clear, so the card below shows through; when thumbnails do not wait (see
// thumbnails_wait()), a picture that arrives while in view fades in.
#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace shell {

class ThumbnailSlot : public engine::Cloneable<ThumbnailSlot> {
 public:
  float fade_seconds = 0.2f;

 protected:
  void awake() override;
  void update() override;

 private:
  // Starts the picture near the view and gives it its texture in view; true once it has one.
  bool resolve(const engine::SpritePtr& sprite);

  engine::Handle<engine::UiImage> image_;
  engine::Handle<engine::RectTransform> rect_, view_;  // ours and the root canvas'
  float shown_alpha_ = 1;                              // the image's own alpha, when its picture shows
  const void* fading_ = nullptr;                       // the sprite fading in, if any
  float fade_ = 1;                                     // its progress
  const void* settled_ = nullptr;                      // the sprite shown in full: nothing to do while it is shown
};

}  // namespace shell
