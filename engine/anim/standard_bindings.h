#pragma once
// Registers the engine's own animatable properties with AnimBindings, once:
//   SpriteRenderer.color, Graphic.color (any UI graphic), Image.color,
//   Image.fill_amount, RawImage.color, Text.color, CanvasGroup.alpha,
//   RectTransform.anchored_position.x|y, RectTransform.size_delta.x|y.
// Lives in its own library (engine_anim_bindings) so the animator itself
// depends on neither the renderer nor the UI; the app calls it at start-up.
namespace engine {

void register_standard_anim_bindings();

}  // namespace engine
