#pragma once
// The soap cutting's presentation: the knife's look turned with its handle
// towards the camera of its stand, and what takes the hint away.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace toys {

class SoapCuttingController;

// Shows the knife's look whose handle points at the camera: the west look
// while the knife is at stand 0 (x < 0), the east one at stand 1.
class KnifeLookSide : public engine::Cloneable<KnifeLookSide> {
 public:
  engine::Handle<engine::Object> west;
  engine::Handle<engine::Object> east;

 protected:
  void update() override;

 private:
  int shown_ = -1;
};

// True once a piece of the bar on show has been cut: the hint's cue to go.
[[nodiscard]] std::function<bool()> soap_first_cut(engine::Handle<SoapCuttingController> controller);

}  // namespace toys
