/*
 * Runs a light saber that is lit by a button, swung by shaking the device and coloured from a
 * strip. A press or release enters through LightSaberUIManager, which plays the sounds and passes
 * it to LightSaberSelector; there it flips isLightSaberOn, and update slides the blade's mask
 * towards that state frame by frame. The detector latches isShake at a shake, and the selector's
 * ResetShake frees it. LightSaberGameManager is the shared meeting point for selector, voice and
 * detector. Choosing a design ends in its activate, which writes selectedLightSaberIndex before
 * the selector's Starts reads it.
 */
#include "toys/light_sound/light_saber.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_geometry.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"

namespace toys {

namespace {

// The saber's pulses, sent only while the game's vibration switch is on.
void saber_pulse(engine::Engine& e, engine::HapticKind kind) {
  if (shell::vibration_on(e)) e.service<engine::Haptics>().haptic(kind);
}

}  // namespace

// --- The shake detector ---

void AcclerometerLight::start() {
  // With the default values this is (1/60) / 1, so the estimate moves a sixtieth of the way to the
  // reading per frame. It is worked out once, so later changes to the two inputs have no effect.
  lowPassFilterFactor = acclerometerUpdateInterval / lowPassKernelWithInSeconds;
  // Starting from the current reading instead of zero puts gravity into the estimate from the
  // first frame.
  lowPassValue = engine().service<engine::Input>().acceleration();
  shake_listener_ = OnShake.add_listener([this] { ActionToRunWhenShakingDevice(); });
}

void AcclerometerLight::on_disable() {
  if (shake_listener_ == 0) return;
  OnShake.remove_listener(shake_listener_);
  shake_listener_ = 0;
}

void AcclerometerLight::update() {
  // While latched the filter stands still too.
  if (isShake) return;
  const engine::Vec3 a = engine().service<engine::Input>().acceleration();
  // A share above 1 would overshoot the reading, so it is held between 0 and 1.
  const float t = std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
  lowPassValue = lowPassValue + (a - lowPassValue) * t;
  // What is left is 59/60 of a sudden jump at the default factor. A jump of 1.5 g leaves 1.475,
  // squared about 2.18, which passes the default threshold of 2; a jump of 1.4 g leaves about 1.9
  // squared and does not.
  const engine::Vec3 d = a - lowPassValue;
  // The threshold is a squared magnitude already.
  if (d.x * d.x + d.y * d.y + d.z * d.z >= shakeDetectionThreshold) OnShake.invoke();
}

void AcclerometerLight::ActionToRunWhenShakingDevice() {
  if (isShake) return;
  // Set before the event goes out, so a listener that clears the latch has the last word.
  isShake = true;
  onShakeEvent.invoke();
}

// --- The colour strip ---

engine::UiEvent<engine::Color> ColorPickerLight::ColorChange;
float ColorPickerLight::sliderValue = 0;

void ColorPickerLight::start() {
  mainCam = engine::Camera::main(engine());
  rectTransform = &engine::RectTransform::of(object());
  if (engine::Slider* s = slider.get()) s->set_value(sliderValue);
}

void ColorPickerLight::update() {
  // The handle's own canvas says how its position meets the screen (an
  // overlay's world space is the screen itself).
  const engine::Vec2 screen = engine::ui_world_to_screen(transform().position(), engine::ui_camera(object()));
  if (const engine::UiImage* strip = imageToPick.get()) outputColor = Pick(screen, *strip);
  // Sent every frame, even when the colour hasn't changed, so a listener that joins late is up to
  // date by the next frame.
  ColorChange.invoke(outputColor);
}

engine::Color ColorPickerLight::Pick(engine::Vec2 screenPoint, const engine::UiImage& image) const {
  if (!image.sprite || !image.sprite->texture) return outputColor;
  const engine::Texture& tex = *image.sprite->texture;
  const engine::RectTransform& rt = engine::RectTransform::of(image.object());
  const auto local = engine::ui_screen_to_local(image.transform(), screenPoint, engine::ui_camera(image.object()));
  if (!local) return outputColor;
  const engine::Rect r = rt.rect();
  if (r.width <= 0 || r.height <= 0) return outputColor;
  // From the rectangle's lower-left corner, in the sprite's pixels.
  const engine::Rect px = image.sprite->pixel_rect();
  // Makes the point count from the corner before scaling. With a rectangle from -100 to 100 and a
  // sprite 64 pixels wide, a local x of 50 becomes 150, and 150 * 64 / 200 gives pixel 48.
  const engine::Vec2 p = *local - engine::Vec2(r.x, r.y);
  const int w = int(px.width), h = int(px.height);
  // The far edge (x = width, y = height) and anything past either edge read
  // the edge pixels, never a pixel outside the strip.
  const int x = std::clamp(int(p.x * float(w) / r.width), 0, std::max(0, w - 1));
  const int y = std::clamp(int(p.y * float(h) / r.height), 0, std::max(0, h - 1));
  // The sprite may be a part of a larger texture, so its own corner is added: pixel 48 of a sprite
  // that begins at 128 is texture pixel 176.
  return tex.get_pixel(int(px.x) + x, int(px.y) + y);
}

void ColorEffecterLight::awake() {
  renderers = get_component<engine::SpriteRenderer>();
  image = get_component<engine::UiImage>();
}

void ColorEffecterLight::on_enable() {
  if (listener_ == 0)
    listener_ = ColorPickerLight::ColorChange.add_listener([this](engine::Color c) { ChangeColor(c); });
}

void ColorEffecterLight::on_disable() {
  stop_listening();
}
void ColorEffecterLight::on_destroy() {
  stop_listening();
}

// The event is static and outlives this component, and the listener holds a bare this, so it must
// be removed before the component goes. Zeroing the id makes a second call harmless, as happens
// when on_disable is followed by on_destroy.
void ColorEffecterLight::stop_listening() {
  if (listener_ == 0) return;
  ColorPickerLight::ColorChange.remove_listener(listener_);
  listener_ = 0;
}

// A sprite renderer takes precedence; the UI image is tinted only when there is none.
void ColorEffecterLight::ChangeColor(engine::Color c) {
  if (engine::SpriteRenderer* r = renderers.get())
    r->color = c;
  else if (engine::UiImage* i = image.get())
    i->color = c;
}

// --- The voice ---

void LightSaberAudioManager::PlayLoop(const engine::ClipPtr& clip) {
  engine::AudioSource* src = audioSource.get();
  if (!src) return;
  src->stop();
  src->set_clip(clip);
  src->set_loop(true);
  shell::play_if_sound_on(engine(), src);
}

// Uses the effect source, apart from the one PlayLoop uses. The previous effect is cut off before
// the checks, so it ends even when the sound is off or there is no clip.
void LightSaberAudioManager::PlayOnce(const engine::ClipPtr& clip) {
  engine::AudioSource* src = effectSource.get();
  if (!src) return;
  src->stop();
  src->set_loop(false);
  if (!shell::sound_on(engine()) || !clip) return;
  src->set_clip(clip);
  // A variation of 0.1 gives pitches from 0.9 to 1.1, so repeated swings don't sound identical.
  src->set_pitch(1 + engine::Random::range(-pitchVariation, pitchVariation));
  src->play();
}

void LightSaberAudioManager::StopLoop() {
  if (engine::AudioSource* src = audioSource.get()) src->stop();
}

void LightSaberAudioManager::PlayLightSaberSwingSound() {
  if (!shell::sound_on(engine())) return;
  if (engine::Random::range(0, 2) == 0)
    PlayOnce(sfx_lightSaberSwing2);
  else
    PlayOnce(sfx_lightSaberSwing1);
}

void LightSaberAudioManager::PlayLightSaberStartSound() {
  if (shell::sound_on(engine())) PlayOnce(sfx_lightSaberStart);
}

void LightSaberAudioManager::PlayLightSaberStopSound() {
  if (shell::sound_on(engine())) PlayOnce(sfx_lightSaberStop);
}

void LightSaberAudioManager::PlayLightSaberIdleSound() {
  if (shell::sound_on(engine())) PlayLoop(sfx_lightSaberIdle);
}

// --- The blade ---

int LightSaberSelector::selectedLightSaberIndex = 0;

// These names are what the delayed invoke calls look up, so the strings must match.
void LightSaberSelector::on_attached() {
  expose("LighteningPlay", [this] { LighteningPlay(); });
  expose("ResetShake", [this] { ResetShake(); });
}

// The power is stored nowhere but in the fill image. Without an image it counts as full, so the
// blade never runs out.
float LightSaberSelector::power() const {
  const engine::UiImage* fill = fillImage.get();
  return fill ? fill->fill_amount() : 1.0f;
}

// Collects the designs afresh in child order and hides them all. It has to run before Starts,
// which indexes this list.
void LightSaberSelector::OnEnables() {
  lightSabers.clear();
  for (engine::Transform* child : transform().children()) {
    lightSabers.emplace_back(&child->object());
    child->object().set_active(false);
  }
}

void LightSaberSelector::Starts() {
  lightSaberIndex = selectedLightSaberIndex;
  // Cleared before the checks, so a bad index leaves no design and no mask from the last choice;
  // the blade steps then do nothing.
  selectedLightSaber.reset();
  lightSaberMask.reset();
  if (lightSaberIndex < 0 || lightSaberIndex >= int(lightSabers.size())) return;
  engine::Object* design = lightSabers[size_t(lightSaberIndex)].get();
  if (!design) return;
  design->set_active(true);
  selectedLightSaber = design;
  if (engine::Transform* first = design->transform().child(0))
    lightSaberMask = first->object().get_component<kit::PaddedRectMask>();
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
  // A smaller top padding uncovers more of the blade. From 10 towards a minimum of 0 in steps of 4
  // it goes 6, 2, -2 and then stops.
  kit::PaddedRectMask* mask = lightSaberMask.get();
  if (mask && mask->top() > float(minPadding)) mask->set_top(mask->top() - lightOnSpeed);
}

void LightSaberSelector::LightSaberOFF() {
  kit::PaddedRectMask* mask = lightSaberMask.get();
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
  // Cleared first, so a LighteningPlay still waiting from the press finds the blade off and does
  // nothing.
  isLightSaberOn = false;
  ResetShake();
  stop_effects();
}

void LightSaberSelector::LighteningPlay() {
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
  if (LightSaberGameManager* gm = LightSaberGameManager::instance.get())
    if (LightSaberAudioManager* audio = gm->audioManager.get()) audio->PlayLightSaberSwingSound();
  // The latch stays set for 0.3 seconds after a swing, so one long shake doesn't set off a swing
  // on every frame.
  invoke("ResetShake", 0.3f);
  saber_pulse(engine(), engine::HapticKind::light_impact);
  onSwing.invoke();
}

void LightSaberSelector::ResetShake() {
  if (LightSaberGameManager* gm = LightSaberGameManager::instance.get())
    if (AcclerometerLight* acc = gm->lightSaberAccelerometer.get()) acc->isShake = false;
}

// Each call takes unfillRate off the bar: at 0.25 a full bar is empty after four calls. The call
// that empties it shuts the blade down, and onceRefill keeps later calls from repeating that.
void LightSaberSelector::PowerConsuming() {
  engine::UiImage* fill = fillImage.get();
  if (fill) fill->set_fill_amount(fill->fill_amount() - unfillRate);
  if (power() > 0 || onceRefill) return;
  stop_effects();
  onceRefill = true;
  invoke("ResetShake", 0.3f);
  isLightSaberOn = false;
  // Takes the first closing step at once; update does the rest now that the flag is off.
  LightSaberOFF();
  RefillPrompt();
}

void LightSaberSelector::RefillPrompt() {
  isLightSaberOn = false;
  if (LightSaberGameManager* gm = LightSaberGameManager::instance.get())
    if (LightSaberAudioManager* audio = gm->audioManager.get()) audio->StopLoop();
}

// --- The managers ---

void LightSaberGameManager::awake() {
  instance = this;
  items_ = std::make_unique<shell::ItemCollection>(kLightSaberPrefix);
  std::vector<engine::Object*> buttons;
  // Empty entries are passed on too, so a button's position still equals its design number.
  for (const auto& b : sabersBtn) buttons.push_back(b.get());
  items_->set_buttons(buttons);
  items_->set_selector([this](int num) { activate(num); });
  // Designs 0 and 1 are free.
  items_->SetUp(engine());
}

void LightSaberGameManager::start() {
  items_->ShowBadges(engine());
  selectLightSaber(0);
}

void LightSaberGameManager::on_destroy() {
  // A newer manager may have taken the place already, and its registration must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

void LightSaberGameManager::selectLightSaber(int num) {
  // Remembered before the request, because OnReward comes later and needs to know which design was
  // asked for.
  selectindex = num;
  // An unlocked design is shown; a locked one asks for a rewarded ad and
  // reports the request (failures in it are swallowed by the collection).
  items_->Select(engine(), num);
}

void LightSaberGameManager::OnReward() {
  items_->set_selected_index(selectindex);
  items_->Rewarded(engine());
}

void LightSaberGameManager::activate(int num) {
  for (size_t i = 0; i < sabersBtn.size() && i < lightSabers.size(); ++i)
    if (engine::Object* o = lightSabers[i].get()) o->set_active(false);
  if (num >= 0 && num < int(lightSabers.size()))
    if (engine::Object* o = lightSabers[size_t(num)].get()) o->set_active(true);
  LightSaberSelector::selectedLightSaberIndex = num;
  if (LightSaberSelector* s = lightSaberSelector.get()) {
    // The order matters: OnEnables refills the list and hides the designs, then Starts shows the
    // one at the index written above.
    s->OnEnables();
    s->Starts();
  }
}

void LightSaberUIManager::on_attached() {
  expose("IdleSound", [this] { IdleSound(); });
}

void LightSaberUIManager::start() {
  engine().time().set_time_scale(1);
  StartGame();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

LightSaberSelector* LightSaberUIManager::selector() const {
  LightSaberGameManager* gm = gameManager.get();
  return gm ? gm->lightSaberSelector.get() : nullptr;
}

LightSaberAudioManager* LightSaberUIManager::audio() const {
  LightSaberGameManager* gm = gameManager.get();
  return gm ? gm->audioManager.get() : nullptr;
}

void LightSaberUIManager::OnLightSaberButtonPressed() {
  if (ad_panel_open()) return;
  // The ignition sound goes with every press, lit or not, powered or not.
  if (LightSaberAudioManager* a = audio()) a->PlayLightSaberStartSound();
  // The hum follows 0.9 seconds after the ignition sound; IdleSound checks again then, as the
  // blade may have been released or run out of power.
  invoke("IdleSound", 0.9f);
  if (LightSaberSelector* s = selector()) s->LightSaberPressDown();
}

void LightSaberUIManager::OnLightSaberButtonRemoved() {
  LightSaberSelector* s = selector();
  if (s && s->isLightSaberOn) {
    if (LightSaberAudioManager* a = audio()) {
      a->StopLoop();
      a->PlayLightSaberStopSound();
    }
    saber_pulse(engine(), engine::HapticKind::soft_impact);
  }
  // Must come last, since it clears the flag tested above. After the power has run out the flag is
  // already off, so a release makes no stop sound or pulse.
  if (s) s->LightSaberPressUp();
}

void LightSaberUIManager::IdleSound() {
  LightSaberSelector* s = selector();
  if (!s || !s->isLightSaberOn || s->power() <= 0) return;
  if (LightSaberAudioManager* a = audio()) a->PlayLightSaberIdleSound();
}

void LightSaberUIManager::OnColorPickerPressed() {
  if (engine::Object* p = colorPickerPopup.get()) p->set_active(!p->active_self());
}

void LightSaberUIManager::CloseColorPickerPopup() {
  if (engine::Object* p = colorPickerPopup.get()) p->set_active(false);
}

void LightSaberUIManager::LightSaberTutorialPressed() {
  if (engine::Object* t = lightSaberTutorial.get()) t->set_active(false);
}

void LightSaberUIManager::StartGame() {
  LightSaberPanelState(true);
}

void LightSaberUIManager::LightSaberPanelState(bool state) {
  if (engine::Object* p = lightSaberPanel.get()) p->set_active(state);
}

void LightSaberUIManager::RefillPressed() {
  engine().time().set_time_scale(1);
}

void LightSaberUIManager::OnBackPressed() {
  // The menu is the shell's "MainMenu"; the shell's home path takes the
  // player there with its loading overlay when the manager is up.
  if (shell::Gamemanager* gm = shell::Gamemanager::instance.get()) {
    gm->Home();
    return;
  }
  engine().load_scene(std::string(shell::main_menu_scene));
}

}  // namespace toys
