/*
 * Changes one world coordinate of a transform by reading, editing and writing back its position.
 */
#include "kit/kelvo_extension_methods.h"

#include "engine/core/transform.h"

namespace kit {

void KelvoExtensionMethods::ChangePositionY(engine::Transform& thisPosition, float yPosition) {
  engine::Vec3 p = thisPosition.position();
  p.y = yPosition;
  thisPosition.set_position(p);
}

}  // namespace kit
