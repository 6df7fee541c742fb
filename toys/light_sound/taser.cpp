/*
 * Runs a toy that works while it is held: the UI calls GamePlayController, which passes a press,
 * release or back button to the active item, and that item starts or stops its loop, arc and
 * glows. Colour takes a separate route: ColorPicker reads the pixel under the slider into `output`
 * and tints the particles, and Flickerer copies `output` to a glow image.
 * ReferenceContainer::awake has to fill the static handles first, since taps, stops and picks go
 * through them. The model index saved by show() and start() decides where the arc appears.
 */
#include "toys/light_sound/taser.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_image.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"

namespace toys {

namespace {

engine::PrefStore& store(engine::Engine& e) {
  return e.service<engine::Prefs>().game();
}

// `fallback` stands in for a key not stored yet, so a status that defaults to 1 goes to 0 on its
// first toggle. Anything other than 0 counts as on and becomes 0.
void toggle(engine::Engine& e, const char* key, int fallback) {
  store(e).set_int(key, store(e).get_int(key, fallback) == 0 ? 1 : 0);
}

void set_active(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->set_active(on);
}

}  // namespace

// --- TaserPreferenceManager ---

int TaserPreferenceManager::GetCurrentItemInd(engine::Engine& e) {
  return store(e).get_int(kCurrentItem, 0);
}
void TaserPreferenceManager::SetCurrentItemInd(engine::Engine& e, int i) {
  store(e).set_int(kCurrentItem, i);
}
int TaserPreferenceManager::GetFlashStatus(engine::Engine& e) {
  return store(e).get_int(kFlashStatus, 1);
}
int TaserPreferenceManager::GetHapticsStatus(engine::Engine& e) {
  return store(e).get_int(kHapticStatus, 1);
}
int TaserPreferenceManager::GetSoundStatus(engine::Engine& e) {
  return store(e).get_int(kSoundStatus, 1);
}
void TaserPreferenceManager::SetFlashStatus(engine::Engine& e) {
  toggle(e, kFlashStatus, 1);
}
void TaserPreferenceManager::SetHapticsStatus(engine::Engine& e) {
  toggle(e, kHapticStatus, 1);
}
void TaserPreferenceManager::SetSoundStatus(engine::Engine& e) {
  toggle(e, kSoundStatus, 1);
}
int TaserPreferenceManager::GetItemUnlockStatus(engine::Engine& e, int index) {
  return store(e).get_int(std::string(kItemUnlockStatus) + std::to_string(index), 0);
}
// Flips the flag rather than setting it: from unset, one call stores 1 and a second brings it back
// to 0.
void TaserPreferenceManager::SetItemUnlockStatus(engine::Engine& e, int index) {
  toggle(e, (std::string(kItemUnlockStatus) + std::to_string(index)).c_str(), 0);
}

// --- ItemManager ---

void ItemManager::OnItemPressed() {
  if (isItemTapped) return;
  isItemTapped = true;
  OnTapped();
  if (engine::Animator* a = animator.get()) a->set_enabled(true);
}

void ItemManager::OnItemReleased() {
  // Returns at once for an item that isn't held, so step() and ItemParentManager::on_enable can
  // call it without checking first.
  if (!isItemTapped) return;
  isItemTapped = false;
  OnReleased();
  if (engine::Animator* a = animator.get()) a->set_enabled(false);
  if (engine::SpriteRenderer* r = sr.get()) r->sprite = defaultSprite;
}

void ItemManager::step() {
  if (ad_panel_open()) OnItemReleased();
}

// --- Taser ---

void Taser::OnTapped() {
  if (ObjectAudioManager* audio = ReferenceContainer::_objAudioManager.get()) audio->PlayObjAudio(clip);
  engine::Object* arc = particleEffect.get();
  if (arc) {
    // The arc goes to the electrodes of the model named by "currentItem"; a
    // stored index this scene has no model for reads as the first.
    if (engine::Object* parent = transformParent.get()) {
      engine::Transform& p = parent->transform();
      int i = TaserPreferenceManager::GetCurrentItemInd(engine());
      if (i < 0 || i >= int(p.child_count())) i = 0;
      // The local position is copied as it is, so the arc's parent and transformParent must share
      // a space for the arc to land on the marker.
      if (engine::Transform* marker = p.child(size_t(i))) arc->transform().set_local_position(marker->local_position());
    }
    arc->set_active(true);
  }
  set_active(flickerer, true);
}

void Taser::OnReleased() {
  stop();
}

void Taser::OnBackPressed() {
  stop();
}

void Taser::stop() {
  if (ObjectAudioManager* audio = ReferenceContainer::_objAudioManager.get()) audio->PauseObjAudio();
  set_active(particleEffect, false);
  set_active(flickerer, false);
  // The shared glow the held frames showed goes too.
  set_active(ReferenceContainer::_flickerer, false);
}

void Taser::step() {
  // The base step goes first because it may end the hold when the ad panel is open. The check
  // below then sees the cleared flag, and the shared glow isn't lit again after stop() has hidden
  // it.
  ItemManager::step();
  if (!isItemTapped) return;
  engine::Engine& e = engine();
  const int haptic = TaserPreferenceManager::GetHapticsStatus(e);
  const int flash = TaserPreferenceManager::GetFlashStatus(e);
  if (haptic == 0 && flash == 0) return;
  const float dt = e.time().delta_time();
  // The toy's own switch governs its buzz, not the game's vibration switch.
  // The countdown is never restarted: past 0.3 s of holding in a visit,
  // every held frame buzzes.
  if (haptic == 1) {
    // The equality catches the first held frame, while the delay still has its starting value.
    // With frames of 0.125 s the delay reads 0.3 (buzz), 0.175 and 0.05 (silent), then -0.075
    // (buzz).
    if (hapticDelay <= 0 || hapticDelay == 0.3f) e.service<engine::Haptics>().haptic(engine::HapticKind::medium_impact);
    hapticDelay -= dt;
  }
  if (flash == 1) flashDelay -= dt;
  set_active(ReferenceContainer::_flickerer, flash == 1);
}

// --- ItemParentManager ---

ItemManager* ItemParentManager::active() const {
  // Checked while still signed: a negative index cast to size_t would become a huge one. An index
  // in range can still give null if its handle is empty.
  if (activeItemInd < 0 || activeItemInd >= int(items.size())) return nullptr;
  return items[size_t(activeItemInd)].get();
}

void ItemParentManager::on_enable() {
  for (const auto& item : items)
    if (ItemManager* m = item.get()) {
      // Hides and releases each item, the active one too, so a hold left from an earlier visit
      // can't go on. The active item is therefore shown after the loop.
      m->object().set_active(false);
      m->OnItemReleased();
    }
  if (ItemManager* m = active()) m->object().set_active(true);
}

// --- GamePlayController ---

void GamePlayController::OnItemTapped() {
  if (ad_panel_open()) return;
  if (ItemParentManager* p = itemParentManager.get())
    if (ItemManager* m = p->active()) m->OnItemPressed();
}

void GamePlayController::OnItemReleased() {
  if (ItemParentManager* p = itemParentManager.get())
    if (ItemManager* m = p->active()) m->OnItemReleased();
}

void GamePlayController::ToggleColorPalette() {
  if (engine::Object* c = colorContainer.get()) c->set_active(!c->active_self());
}

void GamePlayController::BackBtnPressed() {
  set_active(colorContainer, false);
  if (ItemParentManager* p = itemParentManager.get())
    if (ItemManager* m = p->active()) m->OnBackPressed();
  set_active(ReferenceContainer::_gameplayContainer, false);
}

// --- ObjectAudioManager ---

void ObjectAudioManager::awake() {
  objAudioSrc = get_component<engine::AudioSource>();
}

void ObjectAudioManager::PlayObjAudio(const engine::ClipPtr& c) {
  engine::AudioSource* src = objAudioSrc.get();
  if (!src || !shell::sound_on(engine())) return;
  src->set_loop(true);
  src->set_clip(c);
  src->play();
}

void ObjectAudioManager::PlayObjAudioOnce(const engine::ClipPtr& c) {
  engine::AudioSource* src = objAudioSrc.get();
  if (!src || !shell::sound_on(engine())) return;
  src->set_clip(c);
  src->set_loop(false);
  src->play();
}

// Doesn't consult the sound setting, unlike the play methods, so a loop begun with sound on can
// still be halted after it is turned off.
void ObjectAudioManager::PauseObjAudio() {
  if (engine::AudioSource* src = objAudioSrc.get()) src->pause();
}

void ObjectAudioManager::ToggleSource(bool isMute) {
  if (engine::AudioSource* src = objAudioSrc.get()) src->set_mute(isMute);
}

// --- ColorPicker ---

void ColorPicker::awake() {
  bar_ = get_component<engine::UiImage>();
}

// `handle` is measured from the bar's middle, so half the size is added to count from the edge.
// For a picture 256 pixels wide on a bar 512 wide, handle.x = 0 gives column 128, and handle.x =
// 256 gives 256, which is clamped to 255.
engine::Color ColorPicker::Pick(const engine::Texture& texture, engine::Vec2 handle, engine::Vec2 size) {
  const int W = texture.width(), H = texture.height();
  if (W <= 0 || H <= 0 || size.x <= 0 || size.y <= 0) return engine::Color(1.0f);
  // Truncated toward zero as the bar's own space has it, then kept on the
  // picture: a handle at the far end stands on the bar's last column.
  const int x = std::clamp(int((handle.x + size.x * 0.5f) * float(W) / size.x), 0, W - 1);
  const int y = std::clamp(int((handle.y + size.y * 0.5f) * float(H) / size.y), 0, H - 1);
  return texture.get_pixel(x, y);
}

// If a piece is missing, `output` keeps the last colour. The handle's position is in its parent's
// space while the size is the bar's, so the slide area has to be centred on the bar and match its
// size.
void ColorPicker::PickNow() {
  const engine::UiImage* bar = bar_.get();
  const engine::Scrollbar* scroller = ReferenceContainer::_colorScroller.get();
  if (!bar || !scroller || !bar->sprite || !bar->sprite->texture) return;
  engine::Transform* area = scroller->transform().child(0);
  engine::Transform* handle = area ? area->child(0) : nullptr;
  if (!handle) return;
  const engine::Vec3 at = handle->local_position();
  const engine::Rect r = engine::RectTransform::of(bar->object()).rect();
  output = Pick(*bar->sprite->texture, {at.x, at.y}, {r.width, r.height});
}

void ColorPicker::update() {
  PickNow();
  // Alpha is set to 1 because Flickerer stores its glow's alpha in output.a, which would otherwise
  // make the particles flicker too.
  const engine::Color c(output.r, output.g, output.b, 1);
  if (engine::ParticleSystem* m = magic.get()) m->start_color = c;
  for (const auto& p : particles)
    if (engine::ParticleSystem* s = p.get()) s->start_color = c;
}

void ColorPicker::ResetColorToWhite() {
  output = engine::Color(1.0f);
  if (engine::ParticleSystem* m = magic.get()) m->start_color = output;
  for (const auto& p : particles)
    if (engine::ParticleSystem* s = p.get()) s->start_color = output;
}

// --- Flickerer ---

void Flickerer::on_enable() {
  img = get_component<engine::UiImage>();
}

void Flickerer::update() {
  ColorPicker* picker = cp.get();
  engine::UiImage* i = img.get();
  if (!picker || !i) return;
  // Taking the image's own alpha first means the assignment below changes just its red, green and
  // blue. It also alters the picker's shared colour.
  picker->output.a = i->color.a;
  i->color = picker->output;
}

// --- ParallelEffectMeshRenderer ---

void ParallelEffectMeshRenderer::awake() {
  rend = get_component<engine::MeshRenderer>();
}

void ParallelEffectMeshRenderer::update() {
  engine::MeshRenderer* r = rend.get();
  if (!r || r->materials.empty() || !r->materials[0]) return;
  // Computed from total time rather than summed per frame, so the frame rate doesn't matter: at a
  // Speed of 0.05 the offset is 0.5 after ten seconds.
  r->materials[0]->texture_offset = {0, float(engine().time().time()) * Speed};
}

// --- ReferenceContainer ---

ReferenceContainer::ReferenceContainer() : items_(kTaserPrefix) {}

void ReferenceContainer::awake() {
  _objAudioManager = objAudioManager;
  _gameplayContainer = gameplayContainer;
  _colorScroller = colorScroller;
  _flickerer = flickerer;
  _gpController = gpController;
  _items = items;
  _colorScrollerObj = colorScrollerObj;
  std::vector<engine::Object*> buttons;
  for (const auto& b : taserBtn) buttons.push_back(b.get());
  items_.set_buttons(buttons);
  // A choice made in the collection comes back through show(), which swaps the models and saves
  // the index.
  items_.set_selector([this](int num) { show(num); });
  // Models 0 and 1 are free.
  items_.SetUp(engine());
}

// currentItem may hold a number from an earlier visit. It is replaced by the model active in the
// scene, and kept if none is.
void ReferenceContainer::start() {
  items_.ShowBadges(engine());
  // The arc follows the model the scene shows.
  if (const int shown = shown_index(); shown >= 0) TaserPreferenceManager::SetCurrentItemInd(engine(), shown);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// The number is remembered because OnReward takes no argument and has to give the collection the
// same item.
void ReferenceContainer::selTaser(int num) {
  selectindex = num;
  items_.Select(engine(), num);
}

void ReferenceContainer::OnReward() {
  items_.set_selected_index(selectindex);
  items_.Rewarded(engine());
}

// Hiding covers the models that have a button: with 5 buttons and 6 models, model 5 isn't touched.
// It precedes the range check, so a number out of range hides those models and leaves currentItem
// unchanged.
void ReferenceContainer::show(int num) {
  for (size_t i = 0; i < taserBtn.size() && i < taser.size(); ++i) set_active(taser[i], false);
  if (num < 0 || num >= int(taser.size())) return;
  set_active(taser[size_t(num)], true);
  TaserPreferenceManager::SetCurrentItemInd(engine(), num);
}

int ReferenceContainer::shown_index() const {
  for (size_t i = 0; i < taser.size(); ++i)
    if (const engine::Object* o = taser[i].get(); o && o->active_self()) return int(i);
  return -1;
}

}  // namespace toys
