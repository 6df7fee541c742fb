#pragma once
// How the press shows what it does: the press button pushed in while the
// head moves and greyed while it does not answer, and the bursts the head
// sets off (sparks where a part comes loose, metal chips with a flash when
// an object breaks, a puff of air when one flattens).
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_image.h"
#include "toys/cut/hydraulic_press.h"

namespace toys {

// On the press button: its face follows the head and the button's trigger.
class PressButtonLook : public engine::Cloneable<PressButtonLook> {
 public:
  engine::Handle<HydrolicPressMover> mover;
  engine::Handle<engine::UiImage> face;
  engine::Handle<engine::EventTrigger> trigger;
  engine::SpritePtr up, down;

 protected:
  void late_update() override;
};

// Binds the look to the press button's face and trigger and to the head.
PressButtonLook* add_press_button_look(engine::UiImage& face, engine::EventTrigger& trigger, HydrolicPressMover& mover,
                                       engine::SpritePtr up, engine::SpritePtr down);

// The head's bursts, each an inactive object the head moves and restarts.
struct PressBursts {
  engine::Object* sparks = nullptr;  // "Spark Particles"
  engine::Object* metal = nullptr;   // "Metal Particles", with its "Metal Flash"
  engine::Object* air = nullptr;     // "Air Particles"
};
[[nodiscard]] PressBursts build_press_bursts(engine::Engine& e);

}  // namespace toys
