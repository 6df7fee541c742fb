#include "kit/return_to_pool_after.h"

#include "engine/core/object.h"

namespace kit {

void ReturnToPoolAfter::awake() {
  expose("Return", [this] { object().set_active(false); });
}

void ReturnToPoolAfter::on_enable() {
  // A copy handed out again before its time was up starts its time afresh.
  cancel_invoke("Return");
  invoke("Return", seconds);
}

}  // namespace kit
