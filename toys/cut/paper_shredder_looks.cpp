/*
 * Turns the controller's state into what the player sees, without writing to it.
 * ShredderLooks::update sets the light from ismachineOn and the heap from shardedCount;
 * shredder_first_feed returns a test on the same two fields for the hint.
 */
#include "toys/cut/paper_shredder_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "toys/cut/paper_shredder.h"
#include "toys/cut/paper_shredder_art.h"

namespace toys {

void ShredderLooks::update() {
  const PapperShredder* c = controller.get();
  if (!c) return;
  if (led) {
    const bool on = c->ismachineOn;
    // A soft blink while running, so the light reads as a live status light.
    const float pulse = on ? 0.75f + 0.25f * std::sin(float(engine().time().time()) * 9.0f) : 0.0f;
    led->color = on ? shredder_art::kLedOn : shredder_art::kLedIdle;
    led->emission =
        on ? engine::Color(0.2f * pulse, 0.75f * pulse, 0.3f * pulse, 1) : engine::Color(0.04f, 0.08f, 0.05f, 1);
  }
  const float fill = std::clamp(float(c->shardedCount) / float(std::max(pages, 1)), 0.0f, 1.0f);
  // shown_ starts at -1, so the first pass gets through and hides the empty heap. With the default
  // heights, two of five pages give fill 0.4 and height 0.212.
  if (std::abs(fill - shown_) < 1e-4f) return;
  shown_ = fill;
  if (engine::Object* h = heap.get()) {
    h->set_active(fill > 0);
    const float height = empty_height + (full_height - empty_height) * fill;
    h->transform().set_local_scale({1, height, 1});
  }
}

std::function<bool()> shredder_first_feed(engine::Handle<PapperShredder> controller) {
  return [controller] {
    const PapperShredder* c = controller.get();
    return c && (c->ismachineOn || c->shardedCount > 0);
  };
}

}  // namespace toys
