/*
 * Takes a board of domes from touch to completion and on to the next unlocked shape. start hands
 * ShowPicked to the item collection as its selector and shows shape 0. update turns the first
 * touch into a dome hit, PopDome counts it, and the last dome starts the Completion routine, with
 * ispuase holding off touches until it ends. PopIndex counts popped domes while popIndex is the
 * shape's number, so the two must not be mixed up. isLoop tells the routine whether the step to
 * the next shape is still its own to make.
 */
#include "toys/pop/pop_it_shapes.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// The background picture's size in world units at scale 1.
constexpr float kBackgroundWidth = 10.7f;
constexpr float kBackgroundHeight = 19.0f;

}  // namespace

// --- PopItShapeChild, PopItShape ---

void PopItShapeChild::awake() {
  // A renderer set beforehand is kept; the lookup only fills an empty handle.
  if (!Pop) Pop = get_component<engine::SpriteRenderer>();
}

// The flag changes even without a renderer, so counting and hit tests do not depend on the
// picture.
void PopItShapeChild::SetPopped(bool popped) {
  IsPoped = popped;
  if (engine::SpriteRenderer* r = Pop.get()) r->sprite = popped ? poped : unPoped;
}

void PopItShape::ResetAll() {
  for (const auto& h : _popItsChild)
    if (PopItShapeChild* dome = h.get()) dome->SetPopped(false);
}

// --- PopItShapeController ---

PopItShapeController::PopItShapeController() : items_("PopItShapes") {}

void PopItShapeController::awake() {
  expose("UnlockNewPopIts", [this] { UnlockNewPopIts(); });
}

void PopItShapeController::start() {
  ScaleBackground();
  std::vector<engine::Object*> buttons;
  for (const auto& b : _selectionBtns)
    if (engine::Object* o = b.get()) buttons.push_back(o);
  items_.set_buttons(buttons);
  // Without buttons the shapes still make up the collection.
  if (buttons.empty()) items_.set_count(int(popIts.size()));
  items_.set_selector([this](int index) { ShowPicked(index); });
  items_.SetUp(engine());
  items_.ShowBadges(engine());
  if (engine::Canvas* c = filler_canvas.get()) c->sorting_order = kFillOrderHidden;
  SelectPopIts(0);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// Each axis is stretched on its own to cover the camera's view, which is twice orthographic_size
// high. With size 9.5 on a 1080 x 1920 screen the view is 19 high and about 10.69 wide, so both
// scales come out near 1.
void PopItShapeController::ScaleBackground() {
  engine::Object* bg = bg_transform.get();
  engine::Camera* cam = engine::Camera::main(engine());
  if (!bg || !cam) return;
  const engine::Screen& screen = engine().service<engine::Screen>();
  const float size = cam->orthographic_size;
  const float wide = float(screen.width) / float(screen.height > 0 ? screen.height : 1);
  bg->transform().set_local_scale({2 * size * wide / kBackgroundWidth, 2 * size / kBackgroundHeight, 0});
}

int PopItShapeController::dome_count() const {
  const PopItShape* shape = currentPopIts.get();
  return shape ? int(shape->_popItsChild.size()) : 0;
}

void PopItShapeController::update() {
  if (ad_panel_open() || ispuase) return;
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  if (input.touch_count() == 0) return;
  const engine::Touch& touch = input.get_touch(0);
  if (touch.phase != engine::TouchPhase::began && touch.phase != engine::TouchPhase::moved) return;
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const engine::Ray ray = cam->screen_point_to_ray(touch.position);
  const auto hit = e.service<engine::Physics2D>().raycast(engine::Vec2(ray.origin), engine::Vec2(ray.direction));
  if (!hit || !hit->collider || !hit->collider->object().compare_tag(kShapeDomeTag)) return;
  PopItShapeChild* dome = hit->collider->object().get_component<PopItShapeChild>();
  // A finger sliding within one dome hits it again and again; this check keeps it from being
  // counted twice.
  if (!dome || dome->IsPoped) return;
  PopDome(*dome);
}

void PopItShapeController::PopDome(PopItShapeChild& dome) {
  engine::Engine& e = engine();
  dome.SetPopped(true);
  ++PopIndex;
  shell::vibrate_if_on(e);
  if (!pop_Sfx.empty()) Play(pop_Sfx[size_t(engine::Random::range(0, int(pop_Sfx.size())))]);
  // With 20 domes the 20th pop starts the completion. A shown object without a PopItShape has a
  // dome_count of 0, so its first pop completes it. PopIndex is cleared here because
  // NextUnlockedShape does not touch it.
  if (PopIndex >= dome_count()) {
    start_routine(Completion());
    PopIndex = 0;
    ispuase = true;
  }
}

void PopItShapeController::Play(const engine::ClipPtr& clip) {
  engine::AudioSource* source = audioSource.get();
  if (source && clip && shell::sound_on(engine())) source->play_one_shot(clip);
}

void PopItShapeController::SetFill(bool on) {
  if (engine::Animator* a = fill_anim.get()) a->set_bool(kIsFillParameter, on);
}

// Waits until a moment measured from `from`, not for a length of time, so late frames do not add
// up. If the step ran at 0.32 s, the wait for 0.4 s lasts 0.08 s; a moment already past gives 0.
engine::WaitSeconds PopItShapeController::Until(double from, float seconds) const {
  const double left = from + double(seconds) - engine().time().time();
  return engine::WaitSeconds{float(left > 0 ? left : 0)};
}

engine::Routine PopItShapeController::Completion() {
  const double from = engine().time().time();
  Play(success_Sfx);
  if (engine::Canvas* c = filler_canvas.get()) c->sorting_order = kFillOrderShown;
  SetFill(true);
  // A shape picked during the fill stands: the step is dropped.
  isLoop = true;
  co_await Until(from, kStepAt);
  // ShowPicked clears isLoop, so a pick at 0.1 s is not replaced at 0.3 s. Touches still wait for
  // the resume at the end.
  if (isLoop) NextUnlockedShape();
  co_await Until(from, kFillOffAt);
  SetFill(false);
  co_await Until(from, kResumeAt);
  ispuase = false;
  if (engine::Canvas* c = filler_canvas.get()) c->sorting_order = kFillOrderHidden;
}

void PopItShapeController::NextUnlockedShape() {
  isLoop = false;
  const int count = int(popIts.size());
  if (count == 0) return;
  // Wrapped before it is read; shape 0 is always unlocked, so one round at most finds one.
  popIndex = (popIndex + 1) % count;
  // With shapes 2 and 3 locked, shape 1 steps to 4. If only shape 0 is unlocked, the search comes
  // back round to 0 and the same board starts again with its domes up.
  for (int guard = 0; guard < count && !items_.IsUnlocked(engine(), popIndex); ++guard)
    popIndex = (popIndex + 1) % count;
  if (PopItShape* shape = currentPopIts.get()) shape->ResetAll();
  SelectPopIts(popIndex);
}

void PopItShapeController::SelectPopIts(int index) {
  for (size_t i = 0; i < popIts.size(); ++i) {
    engine::Object* o = popIts[i].get();
    if (!o || int(i) != index) continue;
    // The old shape must be reset before currentPopIts is overwritten, as that handle is the only
    // way to it here.
    if (PopItShape* shown = currentPopIts.get()) shown->ResetAll();
    currentPopIts = o->get_component<PopItShape>();
    o->set_active(true);
  }
  for (size_t i = 0; i < popIts.size(); ++i)
    if (engine::Object* o = popIts[i].get(); o && int(i) != index) o->set_active(false);
}

void PopItShapeController::Selection(int index) {
  Play(click_Sfx);
  // Kept apart from popIndex, because the button pressed need not be the shape on show;
  // UnlockNewPopIts reads it when the reward arrives.
  selectedIndex = index;
  items_.Select(engine(), index);
}

// PopIndex restarts with the shape, since SelectPopIts raises the old domes but leaves the count
// alone.
void PopItShapeController::ShowPicked(int index) {
  isLoop = false;
  popIndex = index;
  PopIndex = 0;
  SelectPopIts(index);
}

void PopItShapeController::UnlockNewPopIts() {
  // The collection is told which item was asked for before Rewarded runs.
  items_.set_selected_index(selectedIndex);
  items_.Rewarded(engine());
}

}  // namespace toys
