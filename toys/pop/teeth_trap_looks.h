#pragma once
// How the teeth trap shows what happens: a tooth popped out flies off in a
// spinning arc and the mouth wobbles; the counter follows the teeth out; the
// snap slams the shut mouth in and the blast bursts open and fades.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "toys/pop/teeth_trap.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace toys {

class TeethTrapFeedback : public engine::Cloneable<TeethTrapFeedback> {
 public:
  engine::Handle<TeethBurstManager> controller;
  engine::Handle<engine::Text> counter;
  // Spare tooth pictures that carry the flights, used in turn.
  std::vector<engine::Handle<engine::SpriteRenderer>> flyers;

 protected:
  void late_update() override;

 private:
  void Fly(const TeethBlast& tooth);
  void Snap();

  std::vector<bool> seen_out_;
  size_t next_flyer_ = 0;
  bool snapped_ = false;
  int shown_out_ = -1;
};

}  // namespace toys
