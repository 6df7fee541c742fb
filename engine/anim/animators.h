#pragma once
// The animator service: advances every live animator once a frame in
// Stage::animators, in the order they were attached.
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Animator;
class Engine;

class Animators {
 public:
  explicit Animators(Engine& engine);
  ~Animators();
  Animators(const Animators&) = delete;
  Animators& operator=(const Animators&) = delete;

  void add(Animator* a);
  void remove(Animator* a);
  [[nodiscard]] size_t count() const { return animators_.size(); }

 private:
  void advance();

  Engine& engine_;
  int stage_token_ = 0;
  std::vector<Animator*> animators_;
  std::vector<Handle<Animator>> running_;  // this frame's list, so callbacks may add and remove
};

}  // namespace engine
