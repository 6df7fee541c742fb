/*
 * Runs a board of pressable bubbles from touch to reset. While controls are on, the controller
 * casts a ray from the first touch, marks the bubble it hits as pressed and counts it; the bubble
 * then moves its own blend weight toward that flag in late_update. A count that reaches PopCount
 * starts a timed routine, which releases the bubbles and steps to the next unlocked board through
 * a second, overlapping routine.
 */
#include "toys/pop/pop_it.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// Pops vary their pitch a little so a board of them never sounds mechanical.
constexpr float kPopPitchSpread = 0.05f;

}  // namespace

// --- Pop ---

void Pop::awake() {
  if (!s_rend) s_rend = get_component<engine::SkinnedMeshRenderer>();
}

// A board that comes back into view shows its released bubbles up at once.
void Pop::on_enable() {
  // A pressed bubble keeps its weight. A released one may have been hidden halfway up, so
  // blendValue is cleared along with the mesh.
  if (isBlend || blendValue <= 0) return;
  blendValue = 0;
  if (engine::SkinnedMeshRenderer* r = s_rend.get(); r && r->blend_shape_count() > 0) r->set_blend_shape_weight(0, 0);
}

void Pop::late_update() {
  engine::SkinnedMeshRenderer* r = s_rend.get();
  if (!r || r->blend_shape_count() == 0) return;
  const float dt = engine().time().delta_time();
  if (isBlend) {
    // A step may overshoot; the next frame then writes the exact end weight. At 50 frames a second
    // a press adds 15 a frame, so blendValue stops at 105 and the mesh then gets 100.
    if (blendValue < 100) {
      blendValue += kPressSpeed * dt;
      r->set_blend_shape_weight(0, blendValue);
    } else {
      r->set_blend_shape_weight(0, 100);
    }
  } else {
    if (blendValue > 0) {
      blendValue -= kReleaseSpeed * dt;
      r->set_blend_shape_weight(0, blendValue);
    } else {
      r->set_blend_shape_weight(0, 0);
    }
  }
}

// --- PopController ---

PopController::PopController() : items_("PopIts") {}

void PopController::awake() {
  std::vector<engine::Object*> buttons;
  if (engine::Object* row = btn_transform.get())
    for (engine::Transform* child : row->transform().children()) buttons.push_back(&child->object());
  items_.set_buttons(buttons);
  // Without buttons the boards still make up the collection.
  if (buttons.empty()) items_.set_count(int(popIts.size()));
  items_.set_selector([this](int index) { SelectUnlocked(index); });
  items_.SetUp(engine());
  expose("NextpopIts", [this] { NextpopIts(); });
  expose("Rewarded", [this] { Rewarded(); });
}

void PopController::start() {
  isControllable = true;
  if (engine::UiImage* f = filler.get()) anim = f->get_component<engine::Animator>();
  // The board comes first, because ShowCounter reads PopCount from current_PopIt, which PopEnable
  // sets.
  PopEnable(popCout);
  ShowCounter();
  items_.ShowBadges(engine());
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void PopController::update() {
  if (ad_panel_open()) return;
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  if (!isControllable || input.touch_count() == 0) return;
  const engine::TouchPhase phase = input.get_touch(0).phase;
  // Moved counts as well as began, so a drag presses what it crosses, at most one bubble a frame.
  if (phase != engine::TouchPhase::began && phase != engine::TouchPhase::moved) return;
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const engine::Ray ray = cam->screen_point_to_ray(input.get_touch(0).position);
  const auto hit = e.service<engine::Physics3D>().raycast(ray);
  if (!hit || !hit->collider) return;
  engine::Object& o = hit->collider->object();
  if (!o.compare_tag(kPopTag)) return;
  Pop* bubble = o.get_component<Pop>();
  // A finger sliding within a pressed bubble hits it again; without this check it would be counted
  // again.
  if (!bubble || bubble->isBlend) return;
  PressBubble(*bubble);
}

void PopController::PressBubble(Pop& bubble) {
  engine::Engine& e = engine();
  bubble.SizeIncrease();
  ++_popHitCount;
  ShowCounter();
  shell::vibrate_if_on(e);
  if (engine::AudioSource* source = audiosource.get(); source && popfx && shell::sound_on(e)) {
    source->set_pitch(engine::Random::range(1 - kPopPitchSpread, 1 + kPopPitchSpread));
    source->play_one_shot(popfx);
  }
  bool listed = false;
  for (const auto& p : pop) listed = listed || p.get() == &bubble;
  if (!listed) pop.emplace_back(&bubble);
  // Input goes off before the routine starts, so no further touch can start a second Completion.
  // With no current board, nothing completes.
  if (PopIt* board = current_PopIt.get(); board && _popHitCount >= board->PopCount) {
    isControllable = false;
    start_routine(Completion());
  }
}

void PopController::ShowCounter() {
  engine::Text* t = showCount.get();
  if (!t) return;
  const PopIt* board = current_PopIt.get();
  t->text = scene::pop_tally(_popHitCount, board ? board->PopCount : 0);
}

void PopController::ReleaseAll() {
  // Only the flags drop here; each bubble's late_update brings its weight down over later frames.
  for (const auto& p : pop)
    if (Pop* bubble = p.get()) bubble->SizeDecrease();
  pop.clear();
}

void PopController::SetFiller(bool on) {
  if (engine::Animator* a = anim.get()) a->set_bool(kFillerParameter, on);
}

// Waits are measured from the sequence's start, so a late frame does not delay later steps:
// resumed at 0.27 s, the wait for 0.95 s is 0.68 s. A time already past gives 0.
engine::WaitSeconds PopController::Until(double from, float seconds) const {
  const double left = from + double(seconds) - engine().time().time();
  return engine::WaitSeconds{float(left > 0 ? left : 0)};
}

engine::Routine PopController::Completion() {
  const double from = engine().time().time();
  co_await Until(from, kSuccessAt);
  if (engine::AudioSource* source = audiosource.get(); source && successfx && shell::sound_on(engine())) {
    // PressBubble leaves a random pitch on this same source, so it is set back for the chime.
    source->set_pitch(1);
    source->play_one_shot(successfx);
  }
  SetFiller(true);
  co_await Until(from, kResetAt);
  ReleaseAll();
  // NextpopIts does nothing unless ischeck is set, so this precedes the call. The change started
  // here at 0.95 s swaps boards at about 1.75 s, just before controls return at 1.85 s.
  ischeck = true;
  _popHitCount = 0;
  ShowCounter();
  NextpopIts();
  co_await Until(from, kFillerOffAt);
  SetFiller(false);
  co_await Until(from, kControlsBackAt);
  isControllable = true;
}

void PopController::NextpopIts() {
  const int count = int(popIts.size());
  if (count == 0) {
    ischeck = false;
    return;
  }
  // Board 0 is always unlocked, so one round at most finds a board.
  for (int guard = 0; ischeck && guard <= count; ++guard) {
    // Wraps past the end: with six boards, 5 goes to 0. If only board 0 is unlocked, a search from
    // 0 tries 1 to 5 and returns to 0.
    counterIndex = counterIndex + 1 >= count ? 0 : counterIndex + 1;
    if (items_.IsUnlocked(engine(), counterIndex)) {
      Change(counterIndex, true);
      ischeck = false;
    }
  }
  ischeck = false;
}

void PopController::Change(int index, bool isfromselection) {
  start_routine(ChangeRoutine(index, isfromselection));
}

engine::Routine PopController::ChangeRoutine(int index, bool isfromselection) {
  const double from = engine().time().time();
  co_await Until(from, kChangeFillerOnAt);
  SetFiller(true);
  co_await Until(from, kChangeSwapAt);
  ReleaseAll();
  _popHitCount = 0;
  // PopEnable runs before ShowCounter so the tally shows the new board's total. With
  // isfromselection false the same board stays and is only reset.
  if (isfromselection) PopEnable(index);
  ShowCounter();
  SetFiller(false);
  co_await Until(from, kChangeControlsAt);
  isControllable = true;
}

void PopController::PopEnable(int index) {
  PopIt* shown = nullptr;
  for (size_t i = 0; i < popIts.size(); ++i) {
    engine::Object* board = popIts[i].get();
    if (!board) continue;
    const bool on = int(i) == index;
    board->set_active(on);
    if (on) shown = board->get_component<PopIt>();
  }
  current_PopIt = shown;
  SetSelected(index);
}

void PopController::SetSelected(int index) {
  selectedIndex = index;
  items_.set_selected_index(index);
}

void PopController::PopItsSelection(int _index) {
  items_.set_selected_index(selectedIndex);
  items_.Select(engine(), _index);
  selectedIndex = items_.selected_index();
}

void PopController::SelectUnlocked(int index) {
  // NextpopIts steps on from counterIndex, so after picking board 3 the next one tried is 4.
  counterIndex = index;
  Change(index, true);
}

void PopController::Rewarded() {
  items_.set_selected_index(selectedIndex);
  items_.Rewarded(engine());
}

}  // namespace toys
