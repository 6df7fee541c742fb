/*
 * Runs one lit blade as a small state machine. OnEnables gathers the designs and Starts picks one,
 * so they must run in that order. Press, release and an emptied power ring only flip
 * isLightSaberOn, and update then moves the active mask's top padding a step each frame towards
 * that state. Effects and the shake latch follow through delayed calls that may land after the
 * state has changed.
 */
#include "toys/light_sound/light_saber_selector.h"

#include "engine/core/engine.h"
#include "toys/light_sound/acclerometer_light.h"
#include "toys/light_sound/light_saber_audio.h"
#include "toys/light_sound/light_saber_game.h"
#include "toys/light_sound/light_saber_haptics.h"

namespace toys {

int LightSaberSelector::selectedLightSaberIndex = 0;

// The delayed calls name their target by string, so these names must match those given to invoke.
void LightSaberSelector::on_attached() {
  expose("LighteningPlay", [this] { LighteningPlay(); });
  expose("ResetShake", [this] { ResetShake(); });
}

float LightSaberSelector::power() const {
  const engine::UiImage* fill = fillImage.get();
  return fill ? fill->fill_amount() : 1.0f;
}

// Hides every design, so that Starts has just one to show. Clearing first keeps a second call from
// listing the children twice.
void LightSaberSelector::OnEnables() {
  lightSabers.clear();
  for (engine::Transform* child : transform().children()) {
    lightSabers.emplace_back(&child->object());
    child->object().set_active(false);
  }
}

// An index out of range leaves the mask handle empty, and the growth steps then do nothing. The
// mask is looked up on the design's first child only, so the blade must stay ahead of the hilt in
// child order.
void LightSaberSelector::Starts() {
  lightSaberIndex = selectedLightSaberIndex;
  selectedLightSaber.reset();
  lightSaberMask.reset();
  if (lightSaberIndex < 0 || lightSaberIndex >= int(lightSabers.size())) return;
  engine::Object* design = lightSabers[size_t(lightSaberIndex)].get();
  if (!design) return;
  design->set_active(true);
  selectedLightSaber = design;
  if (engine::Transform* first = design->transform().child(0))
    lightSaberMask = first->object().get_component<PaddedRectMask>();
}

void LightSaberSelector::update() {
  const engine::Color c = colorPicker ? colorPicker->outputColor : engine::Color(1.0f);
  if (engine::ParticleSystem* l = lightening.get()) l->start_color = c;
  if (engine::ParticleSystem* d = dots.get()) d->start_color = c;
  if (isLightSaberOn)
    LightSaberON();
  else
    LightSaberOFF();
}

// The steps are per frame and not clamped: the last one may pass the bound.
void LightSaberSelector::LightSaberON() {
  // With the header's defaults, 700 falls by 40 a frame: the eighteenth step goes from 20 to -20,
  // and the test then stops it.
  PaddedRectMask* mask = lightSaberMask.get();
  if (mask && mask->top() > float(minPadding)) mask->set_top(mask->top() - lightOnSpeed);
}

void LightSaberSelector::LightSaberOFF() {
  PaddedRectMask* mask = lightSaberMask.get();
  if (mask && mask->top() < float(maxPadding)) mask->set_top(mask->top() + lightOffSpeed);
}

void LightSaberSelector::LightSaberPressDown() {
  if (isLightSaberOn || power() <= 0) return;
  isLightSaberOn = true;
  // Never cancelled: a quick release and press let an earlier one run too.
  invoke("LighteningPlay", 0.5f);
  saber_pulse(engine(), engine::HapticKind::medium_impact);
}

void LightSaberSelector::LightSaberPressUp() {
  if (!isLightSaberOn) return;
  isLightSaberOn = false;
  ResetShake();
  stop_effects();
}

void LightSaberSelector::LighteningPlay() {
  // The half-second delay can outlast the press, so a blade already released must not start its
  // effects.
  if (!isLightSaberOn) return;
  if (engine::ParticleSystem* l = lightening.get()) l->play();
  if (engine::ParticleSystem* d = dots.get()) d->play();
}

void LightSaberSelector::stop_effects() {
  if (engine::ParticleSystem* l = lightening.get()) l->stop();
  if (engine::ParticleSystem* d = dots.get()) d->stop();
}

void LightSaberSelector::ShakeAction() {
  // Off: nothing, and the latch stays set until the next release.
  if (!isLightSaberOn) return;
  if (LightSaberGameManager* gm = LightSaberGameManager::instance)
    if (LightSaberAudioManager* audio = gm->audioManager.get()) audio->PlayLightSaberSwingSound();
  // The latch is let go after 0.3 s, which spaces out the swings of one long shake.
  invoke("ResetShake", 0.3f);
  saber_pulse(engine(), engine::HapticKind::light_impact);
  onSwing.invoke();
}

void LightSaberSelector::ResetShake() {
  if (LightSaberGameManager* gm = LightSaberGameManager::instance)
    if (AcclerometerLight* acc = gm->lightSaberAccelerometer.get()) acc->isShake = false;
}

void LightSaberSelector::PowerConsuming() {
  engine::UiImage* fill = fillImage.get();
  if (fill) fill->set_fill_amount(fill->fill_amount() - unfillRate);
  // The shutdown below runs once: while onceRefill is set, later calls only lower the fill.
  if (power() > 0 || onceRefill) return;
  stop_effects();
  onceRefill = true;
  invoke("ResetShake", 0.3f);
  // Must be cleared, or the next update would grow the blade again.
  isLightSaberOn = false;
  LightSaberOFF();
  RefillPrompt();
}

void LightSaberSelector::RefillPrompt() {
  isLightSaberOn = false;
  if (LightSaberGameManager* gm = LightSaberGameManager::instance)
    if (LightSaberAudioManager* audio = gm->audioManager.get()) audio->StopLoop();
}

}  // namespace toys
