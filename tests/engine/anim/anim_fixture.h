#pragma once
// A headless engine with one animated object, stepped at a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Records the named operations the animator's events call, with the frame.
class EventLog : public Behaviour {
 public:
  void listen(const std::string& op) {
    expose(op, [this, op] {
      calls.push_back({op, engine().time().frame_count()});
      if (auto* a = get_component<Animator>(); a && a->current_event()) last_int = a->current_event()->int_value;
    });
  }
  struct Call {
    std::string op;
    long long frame;
  };
  [[nodiscard]] std::vector<long long> frames_of(const std::string& op) const {
    std::vector<long long> out;
    for (const Call& c : calls)
      if (c.op == op) out.push_back(c.frame);
    return out;
  }
  std::vector<Call> calls;
  int last_int = -1;
};

class AnimTest : public ::testing::Test {
 protected:
  static constexpr float dt = 0.1f;
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  // A clip moving x from 0 to `to` over `length` seconds.
  static std::shared_ptr<AnimClip> slide(const std::string& name, float to, float length = 1, bool loop = false,
                                         const std::string& path = "") {
    auto c = std::make_shared<AnimClip>(name);
    c->curve(path, "position.x").key(0, 0).key(length, to);
    c->loop = loop;
    return c;
  }
  Animator* animate(std::shared_ptr<AnimatorController> ctl) {
    controller = std::move(ctl);
    return obj->add_component<Animator>(controller);
  }
  [[nodiscard]] float x() const { return obj->transform().local_position().x; }

  LogCapture log;
  Engine e;
  Object* obj = e.create("rig");
  std::shared_ptr<AnimatorController> controller;
};

}  // namespace engine
