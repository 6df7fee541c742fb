#pragma once
// The ice-cream scene on the virtual clock at 60 frames a second, with
// helpers to hold the flavour buttons, fill layers with the flavour they ask
// for and read the machine's state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "shell/gamemanager.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/food/ice_cream.h"
#include "toys/food/ice_cream_machine.h"
#include "toys/food/ice_cream_scene.h"

namespace toys::test {

using PrefsDir = engine::test::TempDir;

class IceFixture : public ToyFixture {
 protected:
  // Loads the scene and waits for the cone to arrive (the buttons show then).
  void load() {
    h.load(std::string(kIceCreamScene), build_ice_cream);
    h.run_seconds(1.1);
    find_parts();
  }
  void find_parts() {
    manager = h.find_component<IceGameManager>();
    machine = h.find_component<CreamMachineBase>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(machine, nullptr);
    movement = machine->_creamMachineMovementController.get();
    cream = machine->_creamMachineCreamController.get();
    base = manager->_iceCreamBase.get();
    popup = h.find_component<GameFinishedPopUp>();
    if (!popup) popup = find_inactive<GameFinishedPopUp>();
    levels = manager->_levelGenerator.get();
    choco = manager->choclbtn->get_component<CreamButton>();
    vanilla = manager->vanbtn->get_component<CreamButton>();
  }
  template <class T>
  T* find_inactive() {
    T* found = nullptr;
    h.engine().for_each_object([&](engine::Object& o) {
      if (!found) found = o.get_component<T>();
    });
    return found;
  }

  [[nodiscard]] CreamButton* button(CreamType t) { return t == CreamType::CHOCOLATE ? choco : vanilla; }
  void down(CreamType t) {
    engine::PointerEventData d;
    button(t)->on_pointer_down(d);
  }
  void up(CreamType t) {
    engine::PointerEventData d;
    button(t)->on_pointer_up(d);
  }

  // The centre of a button on the screen, for real touches.
  [[nodiscard]] engine::Vec2 spot(CreamType t) {
    const auto c = engine::RectTransform::of(button(t)->object()).world_corners();
    return engine::Vec2((c[0] + c[2]) * 0.5f);
  }

  [[nodiscard]] int layer() const { return cream->_currentLayer - 1; }
  [[nodiscard]] CreamType asked(int l) const {
    return base->CreamSplineManager.GetCreamByLayer(l)->CreamInfo.CreamType;
  }
  [[nodiscard]] static CreamType other(CreamType t) {
    return t == CreamType::CHOCOLATE ? CreamType::VANILLA : CreamType::CHOCOLATE;
  }
  [[nodiscard]] bool popup_shown() const { return popup->object().active_in_hierarchy(); }
  [[nodiscard]] int pieces() const { return shell::Gamemanager::countCream; }
  [[nodiscard]] bool sounding(CreamType t) { return button(t)->cone->is_playing(); }

  // Holds, layer by layer, the flavour each asks for (or the other one where
  // `wrong` says so) until the level finishes; false if it does not within a minute.
  bool fill_level(const std::function<bool(int layer)>& wrong = nullptr) {
    CreamType held = CreamType::NONE;
    const bool finished = h.run_until(
        [&] {
          if (popup_shown()) return true;
          const int l = layer();
          CreamType want = asked(l);
          if (wrong && wrong(l)) want = other(want);
          if (want != held) {
            if (held != CreamType::NONE) up(held);
            down(want);
            held = want;
          }
          return false;
        },
        60);
    if (held != CreamType::NONE) up(held);
    return finished;
  }

  IceGameManager* manager = nullptr;
  CreamMachineBase* machine = nullptr;
  CreamMachineMovementController* movement = nullptr;
  CreamMachineCreamController* cream = nullptr;
  IceCreamBase* base = nullptr;
  GameFinishedPopUp* popup = nullptr;
  IceLevelGenerator* levels = nullptr;
  CreamButton* choco = nullptr;
  CreamButton* vanilla = nullptr;
};

}  // namespace toys::test
