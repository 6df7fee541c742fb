#pragma once
// How the ice-cream toy shows itself: the target card of the level's
// flavours with a marker at the layer being filled, the flavour buttons
// pressing in, and the finish pop-up popping up with a chime.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "toys/food/ice_cream_levels.h"

namespace engine {
class AudioSource;
class Object;
class UiImage;
}  // namespace engine

namespace toys {

class IceCreamBase;
class CreamButton;
class CreamMachineCreamController;

// One band per layer, bottom to top, in the flavour each layer asks for.
class TargetCard : public engine::Cloneable<TargetCard> {
 public:
  engine::Handle<IceCreamBase> iceCream;
  engine::Handle<CreamMachineCreamController> cream;
  std::vector<engine::Handle<engine::UiImage>> bands;  // by layer
  engine::Handle<engine::Object> marker;               // beside the band being filled

 protected:
  void late_update() override;

 private:
  std::vector<int> shown_;
  int marked_ = -2;
};

// Swaps the button's face while it is held and sinks it a little.
class CreamButtonLook : public engine::Cloneable<CreamButtonLook> {
 public:
  engine::Handle<CreamButton> button;
  engine::Handle<engine::UiImage> face;
  engine::SpritePtr up, down;

 protected:
  void late_update() override;

 private:
  int shown_ = -1;
};

// On the finish pop-up: each time it shows, its card pops in and it chimes.
class PopUpEntrance : public engine::Cloneable<PopUpEntrance> {
 public:
  engine::Handle<engine::Object> card;
  engine::Handle<engine::AudioSource> chime;

 protected:
  void on_enable() override;
};

}  // namespace toys
