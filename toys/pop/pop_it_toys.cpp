/*
 * Runs a turn-based pressing game on one 3D model at a time. A touch is raycast in update and
 * handed to Touch, which marks the bubble and starts Celebrate or Wrong when the turn ends; both
 * lead through NewToyAppear to ResetLater, which lights the next pattern. Picks go through items_,
 * whose selector leads to PlayModel. Touch sets a bubble's flags, and the bubble's own late_update
 * turns isBlend into mesh movement. isControlable gates touches, and turn_ lets a pick cancel a
 * reset that is still waiting.
 */
#include "toys/pop/pop_it_toys.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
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

int draw_other_pattern(int count, int last) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  // Uniform over the others: a draw from count - 1 that steps over `last`.
  if (last < 0 || last >= count) return engine::Random::range(0, count);
  // With count 5 and last 2 the draw is 0 to 3: 0 and 1 stay, while 2 and 3 become 3 and 4, so
  // each of the four others has one chance in four.
  const int pick = engine::Random::range(0, count - 1);
  return pick >= last ? pick + 1 : pick;
}

// --- EachPopItToy ---

void EachPopItToy::awake() {
  if (!s_rend) s_rend = get_component<engine::SkinnedMeshRenderer>();
  if (engine::SkinnedMeshRenderer* r = s_rend.get(); r && r->blend_shape_count() > 0) r->set_blend_shape_weight(0, 0);
}

void EachPopItToy::ShowLight(bool on) {
  if (transform().child_count() > 0) transform().child(0)->object().set_active(on);
}

bool EachPopItToy::light_shown() const {
  return transform().child_count() > 0 && transform().child(0)->object().active_self();
}

// blendValue is not touched here: late_update would ease it down, and RandomActiveThePlace sets it
// to 0 at once.
void EachPopItToy::ClearMarks() {
  isHitted = false;
  isactive = false;
  isBlend = false;
  ShowLight(false);
}

// The weight runs from 0 to 100 and the speeds are per second: a full press takes 100 / 750, about
// 0.13 s, and a release half that. The clamps stop a long frame from overshooting either end.
void EachPopItToy::late_update() {
  engine::SkinnedMeshRenderer* r = s_rend.get();
  const float dt = engine().time().delta_time();
  if (isBlend)
    blendValue = blendValue + kPressSpeed * dt > 100 ? 100 : blendValue + kPressSpeed * dt;
  else
    blendValue = blendValue - kReleaseSpeed * dt < 0 ? 0 : blendValue - kReleaseSpeed * dt;
  if (r && r->blend_shape_count() > 0) r->set_blend_shape_weight(0, blendValue);
}

// --- PopItToy ---

void PopItToy::ClearAll() {
  for (const auto& h : rend)
    if (EachPopItToy* b = h.get()) b->ClearMarks();
}

EachPopItToy* PopItToy::bubble(int position) const {
  if (position < 0 || position >= int(rend.size())) return nullptr;
  return rend[size_t(position)].get();
}

// --- PopItToyGameController ---

PopItToyGameController::PopItToyGameController() : items_("PopItToys") {}

void PopItToyGameController::awake() {
  std::vector<engine::Object*> buttons;
  for (const auto& b : btns)
    if (engine::Object* o = b.get()) buttons.push_back(o);
  items_.set_buttons(buttons);
  // Without buttons the models still make up the collection.
  if (buttons.empty()) items_.set_count(int(_popItToys.size()));
  items_.set_selector([this](int index) { ShowUnlocked(index); });
  items_.SetUp(engine());
  expose("OnRewarded", [this] { OnRewarded(); });
}

void PopItToyGameController::start() {
  ScaleBackground();
  items_.ShowBadges(engine());
  isControlable = true;
  ShowModel(selectedIndex);
  RandomActiveThePlace(selectedIndex);
  ShowCount();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void PopItToyGameController::ScaleBackground() {
  engine::Object* bg = bg_img.get();
  engine::Camera* cam = engine::Camera::main(engine());
  if (!bg || !cam) return;
  const engine::Screen& screen = engine().service<engine::Screen>();
  const float size = cam->orthographic_size;
  const float wide = float(screen.width) / float(screen.height > 0 ? screen.height : 1);
  // An orthographic size is half the view's height, so 2 * size is all of it: at size 9.5 the
  // height scale is 19 / 19 = 1, and a 9:16 screen gives a width scale of about 1.
  bg->transform().set_local_scale({2 * size * wide / kBackgroundWidth, 2 * size / kBackgroundHeight, 0});
}

void PopItToyGameController::RandomActiveThePlace(int index) {
  if (index < 0 || index >= int(_popItToys.size())) return;
  PopItToy* model = _popItToys[size_t(index)].get();
  if (!model) return;
  for (const auto& h : model->rend)
    if (EachPopItToy* b = h.get()) {
      // Value and mesh weight go to 0 together; with the weight alone, late_update would carry on
      // from the old depth in its next pass.
      b->blendValue = 0;
      if (engine::SkinnedMeshRenderer* r = b->s_rend.get(); r && r->blend_shape_count() > 0)
        r->set_blend_shape_weight(0, 0);
      b->ShowLight(false);
    }
  const int pattern = draw_other_pattern(int(generated_number.size()), model->random);
  if (pattern < 0) return;
  // With several patterns, two turns running on one model differ, and the default of 0 keeps
  // pattern 0 from coming first.
  model->random = pattern;
  const GenerateRandomNumber* g = generated_number[size_t(pattern)].get();
  if (!g) return;
  for (int position : g->randomnumber)
    if (EachPopItToy* b = model->bubble(position)) {
      b->isactive = true;
      b->ShowLight(true);
    }
}

void PopItToyGameController::update() {
  if (ad_panel_open() || !isControlable) return;
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  // Only the frame in which the first finger lands counts, so holding or dragging presses nothing
  // more.
  if (input.touch_count() == 0 || input.get_touch(0).phase != engine::TouchPhase::began) return;
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const auto hit = e.service<engine::Physics3D>().raycast(cam->screen_point_to_ray(input.get_touch(0).position));
  if (!hit || !hit->collider || !hit->collider->object().compare_tag(kPopItToyTag)) return;
  if (EachPopItToy* bubble = hit->collider->object().get_component<EachPopItToy>()) Touch(*bubble);
}

void PopItToyGameController::Touch(EachPopItToy& bubble) {
  engine::Engine& e = engine();
  if (bubble.isHitted) return;
  // Stays set until ClearMarks, so touching a sunk bubble again is ignored; its isactive is
  // already false and would otherwise count as a wrong press.
  bubble.isHitted = true;
  if (bubble.isactive) {
    bubble.isactive = false;
    if (bubble.isBlend) return;
    bubble.isBlend = true;
    bubble.ShowLight(false);
    shell::vibrate_if_on(e);
    Play(popfx);
    ++right_presses_;
    // The fifth press shuts touches off until NewToyAppear or a pick turns them on, so no sixth
    // can start a wrong turn during the celebration.
    if (++tapCount >= kPressesToWin) {
      isControlable = false;
      tapCount = 0;
      start_routine(Celebrate());
    }
    return;
  }
  isControlable = false;
  shell::vibrate_if_on(e);
  Play(wrong);
  ++wrong_presses_;
  if (engine::Object* mark = red.get()) mark->set_active(true);
  start_routine(Wrong());
}

void PopItToyGameController::Play(const engine::ClipPtr& clip) {
  engine::AudioSource* source = audiosource.get();
  if (source && clip && shell::sound_on(engine())) source->play_one_shot(clip);
}

void PopItToyGameController::ShowCount() {
  if (engine::Text* t = counttxt.get()) t->text = std::to_string(count);
}

// Counted from the fifth press: confetti at 0.25 s, the count and NewToyAppear at 0.75 s, and the
// new pattern from ResetLater at 1.75 s.
engine::Routine PopItToyGameController::Celebrate() {
  co_await engine::WaitSeconds{kCelebrateAfter};
  if (engine::ParticleSystem* ps = confets.get()) ps->play();
  Play(confet);
  co_await engine::WaitSeconds{kWonAfter};
  ++count;
  ShowCount();
  Play(succes);
  NewToyAppear();
}

engine::Routine PopItToyGameController::Wrong() {
  co_await engine::WaitSeconds{kWrongAfter};
  NewToyAppear();
}

void PopItToyGameController::NewToyAppear() {
  isControlable = true;
  tapCount = 0;
  if (engine::Object* mark = red.get()) mark->set_active(false);
  const int model = selectedIndex;
  if (model >= 0 && model < int(_popItToys.size()))
    if (PopItToy* toy = _popItToys[size_t(model)].get()) {
      // The angle is set outright, not added to the current rotation, so 360 degrees ends where 0
      // began and repeated spins do not add up an error.
      engine::Transform* t = &toy->transform();
      engine().service<engine::Tweens>()
          .to_float([] { return 0.0f; },
                    [t](float deg) {
                      t->set_rotation(glm::angleAxis(glm::radians(deg), engine::Vec3(0, 1, 0)));
                    },
                    360.0f, kSpinSeconds)
          .set_target(&toy->object());
    }
  // Passing turn_ by value fixes the turn this reset belongs to. The wait is 1 s of a 2 s spin, so
  // the bubbles change while the model is still turning.
  start_routine(ResetLater(turn_, model));
}

engine::Routine PopItToyGameController::ResetLater(uint64_t turn, int model) {
  co_await engine::WaitSeconds{kResetAfter};
  // A pick since then has shown and lit its own model.
  if (turn != turn_ || model < 0 || model >= int(_popItToys.size())) co_return;
  if (PopItToy* toy = _popItToys[size_t(model)].get()) {
    // Clearing must come first: ClearAll drops isactive and the lights, so run afterwards it would
    // wipe the new pattern.
    toy->ClearAll();
    RandomActiveThePlace(model);
  }
}

void PopItToyGameController::ShowModel(int index) {
  for (size_t i = 0; i < _popItToys.size(); ++i) {
    PopItToy* toy = _popItToys[i].get();
    if (!toy) continue;
    const bool on = int(i) == index;
    // Hiding a model clears its bubbles' marks (as they switch off).
    if (!on) toy->ClearAll();
    toy->object().set_active(on);
  }
}

void PopItToyGameController::PlayModel(int index) {
  ++turn_;
  selectedIndex = index;
  isControlable = true;
  tapCount = 0;
  if (engine::Object* mark = red.get()) mark->set_active(false);
  ShowModel(index);
  RandomActiveThePlace(index);
}

void PopItToyGameController::ShowUnlocked(int index) {
  if (index < 0 || index >= int(_popItToys.size())) return;
  PlayModel(index);
}

void PopItToyGameController::Selection(int index) {
  // The ad's pick is remembered apart from the model in play, which changes
  // only once the pick succeeds.
  items_.Select(engine(), index);
}

void PopItToyGameController::OnRewarded() {
  items_.Rewarded(engine());
}

}  // namespace toys
