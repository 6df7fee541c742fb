#pragma once
// The paper shredder's presentation: the status light that glows while the
// motor runs, the heap of shreds that rises in the bin with every page, and
// when the first-time hint has been followed.
#include <functional>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace toys {

class PapperShredder;

class ShredderLooks : public engine::Behaviour {
 public:
  engine::Handle<PapperShredder> controller;
  engine::MaterialPtr led;              // the status light's own material
  engine::Handle<engine::Object> heap;  // scaled up with the pages shredded
  int pages = 1;                        // pages that fill the bin to the heap's full height
  float empty_height = 0.02f;           // the heap's height before the first page
  float full_height = 0.5f;

 protected:
  void update() override;

 private:
  float shown_ = -1;
};

// The hint is done once a page has gone into the machine.
[[nodiscard]] std::function<bool()> shredder_first_feed(engine::Handle<PapperShredder> controller);

}  // namespace toys
