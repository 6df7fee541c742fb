#pragma once
// A bare pop-it scene on the virtual clock: a camera looking along +z at a
// row of boards, each with a few bubbles (sphere colliders tagged "pop" and a
// one-triangle mesh with one blend shape), a button per board with its lock
// badge as child 0, a counter, a filler image whose animator has the
// "filler" parameter, silent named clips, and test doubles of the ad and
// analytics facades and of the ad pacer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "toys/pop/pop_it.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"

namespace toys::test {

using shell_test::FakeAds;
using shell_test::FakeAnalytics;
using PrefsDir = engine::test::TempDir;  // a fresh preference folder, removed afterwards

using engine::Object;
using engine::Vec2;
using engine::Vec3;

class PopItFixture : public ToyFixture {
 protected:
  static constexpr float kSpacing = 1.2f;  // between bubbles, world units

  // Boards with these bubble counts; the keys listed are stored as 1 before the scene loads.
  void build(std::vector<int> bubbles_per_board, std::vector<int> unlocked = {}) {
    layout_ = std::move(bubbles_per_board);
    for (int i : unlocked) prefs().set_int("PopIts" + std::to_string(i), 1);
    h.load("popit", [this](engine::Engine& e) { build_scene(e); });
    h.run_frames(1);  // the controller starts
    c = h.find_component<PopController>();
    ASSERT_NE(c, nullptr);
  }

  [[nodiscard]] engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  void set_switch(const char* key, int value) { prefs().set_int(key, value); }

  // Boards are looked up through the controller: a hidden one is not found by name.
  [[nodiscard]] Object* board(int i) { return c->popIts[size_t(i)].get(); }
  [[nodiscard]] Pop* bubble(int board_index, int i) {
    return board(board_index)->transform().child(size_t(i))->object().get_component<Pop>();
  }
  [[nodiscard]] int shown_board() {
    for (int i = 0; i < int(layout_.size()); ++i)
      if (board(i)->active_self()) return i;
    return -1;
  }
  [[nodiscard]] int pressed_on(int board_index) {
    int n = 0;
    for (int i = 0; i < layout_[size_t(board_index)]; ++i) n += bubble(board_index, i)->isBlend;
    return n;
  }
  [[nodiscard]] Object* badge(int i) { return &h.find("Button " + std::to_string(i))->transform().child(0)->object(); }
  [[nodiscard]] std::string counter() { return h.find_component<engine::Text>("Counter")->text; }
  [[nodiscard]] bool filler() { return c->anim && c->anim->get_bool(kFillerParameter); }
  [[nodiscard]] size_t plays(const std::string& clip) { return h.audio().play_count(clip); }
  [[nodiscard]] size_t pulses() { return h.haptics().count(engine::HapticKind::vibrate); }

  // Where a bubble of the board on show is on screen (the middle of its sphere).
  [[nodiscard]] Vec2 on_screen(int i) {
    const engine::Camera* cam = engine::Camera::main(h.engine());
    return Vec2(cam->world_to_screen(bubble(shown_board(), i)->transform().position()));
  }
  // A spot between the bubbles, where the ray meets nothing.
  [[nodiscard]] Vec2 empty_spot() { return Vec2(engine::Camera::main(h.engine())->world_to_screen({0, 2.5f, 0})); }

  // Down on bubble i, one frame, up again, one frame.
  void tap_bubble(int i) {
    h.tap(on_screen(i));
    h.run_frames(2);
  }
  // Presses every bubble of the board on show with one finger sliding along the row.
  void drag_over_all() {
    const int n = layout_[size_t(shown_board())];
    h.touch_down(0, on_screen(0));
    h.run_frames(1);
    for (int i = 1; i < n; ++i) {
      h.touch_move(0, on_screen(i));
      h.run_frames(1);
    }
    h.touch_up(0, on_screen(n - 1));
    h.run_frames(1);
  }

  PopController* c = nullptr;

 private:
  void build_scene(engine::Engine& e) {
    e.service<engine::Physics3D>();
    e.service<engine::UiSystem>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* camera = cam->add_component<engine::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 4;

    Object* sounds = e.create("Sounds");
    auto* source = sounds->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);

    Object* canvas = e.create("Canvas");
    canvas->add_component<engine::Canvas>();
    Object* row = e.create("Buttons", &canvas->transform());
    auto* counter = e.create("Counter", &canvas->transform())->add_component<engine::Text>();
    Object* wash = e.create("Filler", &canvas->transform());
    auto* image = wash->add_component<engine::UiImage>();
    // As in the game, the wash and the counter take no touches: a touch on a
    // raycast target is the UI's, and the board would never see it.
    image->raycast_target = false;
    counter->raycast_target = false;
    auto ctl = std::make_shared<engine::AnimatorController>();
    ctl->add_bool(kFillerParameter);
    ctl->add_state("Idle", nullptr);
    ctl->add_state("Fill", nullptr);
    ctl->add_transition("Idle", "Fill").when(kFillerParameter, engine::AnimCondition::Mode::if_true);
    ctl->add_transition("Fill", "Idle").when(kFillerParameter, engine::AnimCondition::Mode::if_not);
    wash->add_component<engine::Animator>(ctl);

    Object* controller_object = e.create("Controller");
    auto* ctrl = controller_object->add_component<PopController>();
    for (size_t b = 0; b < layout_.size(); ++b) {
      Object* board_object = e.create("Board " + std::to_string(b));
      board_object->add_component<PopIt>()->PopCount = layout_[b];
      const float first = -kSpacing * float(layout_[b] - 1) * 0.5f;
      for (int i = 0; i < layout_[b]; ++i) {
        Object* bub = e.create("Bubble " + std::to_string(i), &board_object->transform());
        bub->set_tag(kPopTag);
        bub->transform().set_local_position({first + kSpacing * float(i), 0, 0});
        bub->add_component<engine::SkinnedMeshRenderer>(bubble_mesh());
        bub->add_component<engine::SphereCollider>()->set_radius(0.5f);
        bub->add_component<Pop>();
      }
      ctrl->popIts.emplace_back(board_object);
      Object* button = e.create("Button " + std::to_string(b), &row->transform());
      e.create("Badge", &button->transform());
    }
    ctrl->btn_transform = row;
    ctrl->showCount = counter;
    ctrl->filler = image;
    ctrl->audiosource = source;
    ctrl->popfx = engine::AudioClip::silent("pop", 0.1);
    ctrl->successfx = engine::AudioClip::silent("success", 0.5);
  }

  static std::shared_ptr<engine::MeshData> bubble_mesh() {
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = {{0, 0.5f, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}};
    mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->triangles = {0, 1, 2};
    mesh->blend_shapes.push_back({"pressed", {{0, -0.4f, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
    return mesh;
  }

  std::vector<int> layout_;
};

}  // namespace toys::test
