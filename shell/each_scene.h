#pragma once
// One tile of the menu's grid: opens its toy, or asks for a rewarded ad first
// when it is locked.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace shell {

class EachScene : public engine::Cloneable<EachScene> {
 public:
  // Editor-set.
  std::string scene;
  bool isTag = false;
  bool isNew = false;
  bool isWatchAd = false;

  engine::Handle<engine::Button> btn;
  engine::Handle<engine::AudioSource> click;
  int index = 0;

  // The tile's button.
  void sceneChange();
  // The reward of a locked tile.
  void VideoWatches();
  // Points the next-toy button at the tile after this one (the first after the last).
  void GetTheNextScene();

 protected:
  void start() override;

 private:
  void open();
};

}  // namespace shell
