#pragma once
// Settings shared by a UI subtree: alpha multiplies every graphic below it,
// interactable switches its controls off, blocks_raycasts lets pointers pass
// through it. Nested groups combine unless one ignores its parents.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup final : public Cloneable<CanvasGroup, Behaviour> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks_raycasts = true;
  bool ignore_parent_groups = false;
};

// What the groups above (and on) an object add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks_raycasts = true;
};
[[nodiscard]] GroupState group_state(const Object& o);

}  // namespace engine
