/*
 * Fills the global binding table with getter and setter pairs, filed under a type name and a
 * property name. Colours share one template, and vector properties are split into one float
 * binding per axis.
 */
#include "engine/anim/standard_bindings.h"

#include "engine/anim/anim_bindings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace engine {

namespace {

// Accesses the color member directly, so C needs an accessible one. The type string is the name to
// bind under and may differ from the class: UiImage goes under "Image".
template <class C>
void add_color_field(AnimBindings& b, const char* type) {
  b.add_color<C>(type, "color", [](const C& c) { return c.color; }, [](C& c, const Color& v) { c.color = v; });
}

}  // namespace

void register_standard_anim_bindings() {
  AnimBindings& b = AnimBindings::global();
  add_color_field<SpriteRenderer>(b, "SpriteRenderer");
  add_color_field<Graphic>(b, "Graphic");
  add_color_field<UiImage>(b, "Image");
  add_color_field<RawImage>(b, "RawImage");
  add_color_field<Text>(b, "Text");
  b.add_float<UiImage>(
      "Image", "fill_amount", [](const UiImage& i) { return i.fill_amount(); },
      [](UiImage& i, float v) { i.set_fill_amount(v); });
  b.add_float<CanvasGroup>("CanvasGroup", "alpha", &CanvasGroup::alpha);
  // The lambdas capture axis by value because the bindings outlive the loop.
  for (int axis = 0; axis < 2; ++axis) {
    const char* suffix = axis == 0 ? ".x" : ".y";
    b.add_float<RectTransform>(
        "RectTransform", std::string("anchored_position") + suffix,
        [axis](const RectTransform& r) { return r.anchored_position()[axis]; },
        [axis](RectTransform& r, float v) {
          // Starts from the current vector so the other axis keeps its value: (3, 5) with axis 1
          // set to 9 becomes (3, 9).
          Vec2 p = r.anchored_position();
          p[axis] = v;
          r.set_anchored_position(p);
        });
    b.add_float<RectTransform>(
        "RectTransform", std::string("size_delta") + suffix, [axis](const RectTransform& r) { return r.size_delta()[axis]; },
        [axis](RectTransform& r, float v) {
          Vec2 s = r.size_delta();
          s[axis] = v;
          r.set_size_delta(s);
        });
  }
}

}  // namespace engine
