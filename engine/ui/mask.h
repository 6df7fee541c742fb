#pragma once
// Clipping of a UI subtree.
//
// RectMask2D clips its children to its rectangle (an axis-aligned clip rect
// on screen; cheap, no stencil). Mask clips its children to the shape of the
// graphic on its own object through the stencil: the graphic is drawn into
// the mask first (shown or not) and taken out again after the children.
// Pointers outside either do not reach the clipped children.
#include "engine/core/component.h"

namespace engine {

class Mask final : public Cloneable<Mask, Behaviour> {
 public:
  bool show_mask_graphic = true;
};

class RectMask2D final : public Cloneable<RectMask2D, Behaviour> {};

}  // namespace engine
