/*
 * Runs the slime toy's panels and turns touches into presses on the VectorGrid sheet. UISplash
 * loads the catalogue and has UIMain show the simulator; from then on UIMain switches panels by
 * UI_STATE and handles the fingers on each update. The card strip, the creator and the picture
 * mode write their choices into UIMain's fields and straight into the grid, so the latest choice
 * decides how the sheet looks and answers. UIMain's audio source carries the squelch, and a panel
 * switch pauses it. Slimes made in the creator go into Global's list, from which the strip builds
 * its cards.
 */
#include "toys/slime/slime_simulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "shell/gamemanager.h"
#include "shell/item_collection.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"
#include "toys/slime/vector_grid.h"

namespace toys {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// An empty handle is skipped, so callers need not check whether the scene supplied that part.
void set_active(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* p = o.get()) p->set_active(on);
}

void pulse(engine::Engine& e, engine::HapticKind kind) {
  if (shell::vibration_on(e)) e.service<engine::Haptics>().haptic(kind);
}

// The chosen thumbnail a little larger than the others.
void mark(const std::vector<engine::Handle<engine::Object>>& thumbs, int chosen) {
  // A chosen index of -1 matches no thumbnail, so all of them go back to plain size.
  for (size_t i = 0; i < thumbs.size(); ++i)
    if (engine::Object* t = thumbs[i].get()) t->transform().set_local_scale(Vec3(int(i) == chosen ? 1.2f : 1.0f));
}

void set_text(const engine::Handle<engine::Text>& t, std::string s) {
  if (engine::Text* p = t.get()) p->text = std::move(s);
}

}  // namespace

// --- UIMain ---

void UIMain::awake() {
  // The first UIMain to wake keeps the place; a later one leaves it alone.
  if (!instance) instance = this;
  m_prePos.reserve(10);  // a hand's fingers, so a new finger never allocates
  m_bDown = false;
  m_fUpDelay = 0;
}

// Only the registered UIMain clears the pointer, so a spare one going away does not cut the others
// off from the real one.
void UIMain::on_destroy() {
  if (instance.get() == this) instance = nullptr;
  m_bDown = false;
  m_fUpDelay = 0;
}

void UIMain::start() {
  // A grid or audio source wired by the scene wins; the look-up fills gaps only. It comes before
  // initGrid, which does nothing to the sheet without a grid.
  if (!m_VectorGrid)
    if (engine::Object* g = engine().find("VectorGrid")) m_VectorGrid = g->get_component<VectorGrid>();
  if (!m_audio) m_audio = object().get_component<engine::AudioSource>();
  initGrid();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// The look and feel before any card is picked. UISimulator::onClickFood later overwrites the same
// fields.
void UIMain::initGrid() {
  m_color = Color(1, 1, 1, 0);
  m_fReadyDelay = 10;
  VectorGrid* grid = m_VectorGrid.get();
  if (!grid) return;
  grid->m_RestDistanceScalar = 0.95f;
  grid->m_VelocityDamping = 0.05f;
  grid->Reset(Color(1));
  grid->ChangeTexture("1");
}

// DIALOG changes the state but leaves the panels alone, so a dialog lies over the one that opened
// it. Any other state turns off every panel but its own.
void UIMain::showUI(UI_STATE state) {
  m_state = state;
  if (state != UI_STATE::DIALOG) {
    set_active(m_uiMain, state == UI_STATE::MAIN);
    set_active(m_uiSimulator, state == UI_STATE::SIMULATOR);
    set_active(m_uiCreate, state == UI_STATE::CREATE);
    set_active(m_uiASMR, state == UI_STATE::ASMR);
    set_active(m_uiSound, state == UI_STATE::SOUND);
  }
  PauseTheSound();
}

void UIMain::setAudio(const engine::ClipPtr& clip) {
  if (!shell::sound_on(engine())) return;
  if (engine::AudioSource* a = m_audio.get()) {
    // Picking the clip already loaded returns here, so a loop in progress is not cut and
    // restarted.
    if (a->clip() == clip) return;
    // A source that was playing carries on with the new clip; a silent one stays silent until a
    // finger presses the sheet.
    const bool was = a->is_playing();
    a->stop();
    a->set_clip(clip);
    if (was) a->play();
  }
}

void UIMain::PauseTheSound() {
  engine::AudioSource* a = m_audio.get();
  if (a && shell::sound_on(engine()) && a->is_playing()) a->pause();
}

// The pick sound goes through m_fx, apart from m_audio, so it does not replace the squelch clip.
void UIMain::answerPick() {
  engine::AudioSource* fx = m_fx.get();
  if (fx && m_pickClip && shell::sound_on(engine())) fx->play_one_shot(m_pickClip);
  pulse(engine(), engine::HapticKind::selection);
}

void UIMain::onClickRateNo() {
  set_active(m_uiRate, false);
}
void UIMain::onClickRateYes() {
  set_active(m_uiRate, false);
}

// Distances are measured on a screen scaled to 1329 units tall, so the circle keeps its share of
// the height on any device. At 1080 x 1920, k is about 0.692 and the radius of 286 covers about
// 413 pixels: a pointer 300 pixels from the centre is inside, one 420 pixels away is not.
bool UIMain::isInCircle(Vec2 pointer) {
  const auto& screen = engine().service<engine::Screen>();
  // Guards the division below.
  if (screen.height <= 0) return false;
  const float k = 1329.0f / float(screen.height);
  const float dx = k * float(screen.width) * 0.5f - k * pointer.x;
  const float dy = m_localCenterY - k * pointer.y;
  return std::sqrt(dx * dx + dy * dy) < 286.0f;
}

Vec3 UIMain::sheet_point(Vec2 screen) {
  engine::Camera* cam = engine::Camera::main(engine());
  VectorGrid* grid = m_VectorGrid.get();
  if (!cam || !grid) return Vec3(0.0f);
  const engine::Ray ray = cam->screen_point_to_ray(screen);
  const float plane = grid->transform().position().z;
  // Where the ray meets the sheet's plane, so the finger presses the point it covers
  // (a fixed distance along a slanted ray would fall short of the plane).
  if (std::fabs(ray.direction.z) < 1e-6f) return ray.point_at(plane - cam->transform().position().z);
  // For a ray starting at z -10 with direction z 0.8 and a sheet at z 0, the distance is 12.5;
  // going just 10 along it would stop at z -2.
  return ray.point_at((plane - ray.origin.z) / ray.direction.z);
}

// Null means the finger has no earlier point. The pointer leads into m_prePos and holds only until
// that vector grows or is erased from.
Vec3* UIMain::previous(int finger) {
  for (auto& [id, p] : m_prePos)
    if (id == finger) return &p;
  return nullptr;
}

// Ends a press as a whole. Forgetting the earlier points keeps the next press from being dragged
// from where this one ended, and m_fUpDelay starts its countdown from the current slime's delay.
void UIMain::release() {
  PauseTheSound();
  m_bSlimeEnable = false;
  m_bDown = false;
  m_fUpDelay = m_fReadyDelay;
  m_prePos.clear();
  if (VectorGrid* g = m_VectorGrid.get()) g->ClearGridForce();
}

void UIMain::update() {
  TouchController();
}

// Works in three stages: count the fingers, decide whether a press starts or ends, then press the
// sheet with each finger that is down. A press starts only on a frame where a touch began, and it
// lasts until the last finger lifts, so lifting one of two fingers does not end it.
void UIMain::TouchController() {
  const engine::WorldInput& in = scene::touch_input(engine());
  int down = 0;
  bool began = false;
  for (const engine::Touch& t : in.touches()) {
    down += engine::is_down(t.phase);
    began = began || t.phase == engine::TouchPhase::began;
  }
  if (ad_panel_open()) {
    // The block lets go of the sheet as a lift would, and nothing presses while it is up.
    if (m_bDown || m_bSlimeEnable) release();
  } else if (!m_bDown && !m_bSlimeEnable && began && down > 0) {
    // If several touches begin in the same frame, the last of them decides.
    Vec2 pointer(0.0f);
    for (const engine::Touch& t : in.touches())
      if (t.phase == engine::TouchPhase::began) pointer = t.position;
    // In the creator a press must begin inside the circle. A finger that lands outside and slides
    // in does nothing, because no touch begins at that moment; once a press has begun inside, it
    // may wander out.
    m_bSlimeEnable = m_state != UI_STATE::CREATE || isInCircle(pointer);
    if (m_bSlimeEnable) {
      m_bDown = true;
      m_prePos.clear();
      pulse(engine(), engine::HapticKind::soft_impact);
    }
  } else if ((m_bDown || m_bSlimeEnable) && down == 0) {
    release();
  }

  if (!ad_panel_open() && down > 0 && m_bSlimeEnable) {
    const Vec2 first = in.touches().empty() ? Vec2(0.0f) : in.touches().front().position;
    // The squelch follows the first touch in the list. In the creator it falls silent when that
    // finger leaves the circle, though the sheet is still pressed; in picture mode it does not
    // play at all.
    const bool squelch = m_state == UI_STATE::SIMULATOR || (m_state == UI_STATE::CREATE && isInCircle(first));
    if (engine::AudioSource* a = m_audio.get()) {
      if (squelch && shell::sound_on(engine()) && !m_bSound && a->clip()) {
        if (!a->is_playing()) {
          a->set_loop(true);
          // A paused loop goes on from where it stopped, so short lifts do not replay its opening.
          if (a->is_paused())
            a->unpause();
          else
            a->play();
        }
      } else if (a->is_playing()) {
        a->pause();
      }
    }
    VectorGrid* grid = m_VectorGrid.get();
    for (const engine::Touch& t : in.touches()) {
      if (!engine::is_down(t.phase) || !grid) continue;
      const Vec3 p = sheet_point(t.position);
      Vec3* pre = previous(t.finger_id);
      // A finger's first point serves as its own earlier point, so its first press has no movement
      // in it. The pointer is taken again from the back because emplace_back may have moved the
      // storage.
      if (!pre) {
        m_prePos.emplace_back(t.finger_id, p);
        pre = &m_prePos.back().second;
      }
      // Picture mode adds colour at the point, while the other modes apply a force that also takes
      // the finger's earlier point. Either way the point is stored as the start of the finger's
      // next step.
      if (m_state == UI_STATE::ASMR)
        grid->AddGridColor(p, 0, 0.4f * grid->m_GridScale * 10, Color(1));
      else
        grid->AddGridForce(p, *pre, -0.5f * m_ImplosiveForce, m_ForceRadius, m_color, true);
      *pre = p;
    }
    // A finger that lifted starts afresh when it lands again.
    std::erase_if(m_prePos, [&in](const auto& e) {
      for (const engine::Touch& t : in.touches())
        if (t.finger_id == e.first && engine::is_down(t.phase)) return false;
      return true;
    });
  }
  // The last step can carry the value a little below zero, so test it with > 0 and not for
  // equality.
  if (m_fUpDelay > 0) m_fUpDelay -= engine().time().delta_time();
}

// --- UISplash ---

void UISplash::start() {
  // Loading comes first: showing the simulator makes the strip build its cards from the loaded
  // list.
  Global::loadData(engine());
  if (UIMain* m = UIMain::instance.get()) m->showUI(UI_STATE::SIMULATOR);
}

// --- Cards ---

void Cell::awake() {
  // The button has to be found before the listener can be attached to it.
  find_parts();
  if (engine::Button* b = m_button.get()) b->on_click.add_listener([this] { onClick(); });
}

// Relies on the card's layout: the first child is the face, and the face's children are the
// picture, the decoration and the badge, in that order. Handles already set are kept, so both
// awake and SetInfo can call this, whichever comes first.
void Cell::find_parts() {
  if (!m_button) m_button = object().get_component<engine::Button>();
  engine::Transform& t = transform();
  if (t.child_count() > 0) {
    engine::Transform* face = t.child(0);
    if (!m_thumb && face->child_count() > 0) m_thumb = face->child(0)->object().get_component<engine::UiImage>();
    if (!m_thumbEffect && face->child_count() > 1)
      m_thumbEffect = face->child(1)->object().get_component<engine::UiImage>();
  }
}

engine::Object* Cell::badge() const {
  // The cast is there only to reach transform() from a const method; nothing is changed through
  // it.
  auto& t = const_cast<Cell*>(this)->transform();
  if (t.child_count() == 0) return nullptr;
  engine::Transform* face = t.child(0);
  return face->child_count() > 2 ? &face->child(2)->object() : nullptr;
}

// Created cards are always open. A built-in card follows the collection, and one without a parent
// strip counts as locked.
bool Cell::unlocked() {
  if (m_info.created()) return true;
  UISimulator* parent = m_parent.get();
  return parent && parent->items().IsUnlocked(engine(), m_info.m_nId);
}

void Cell::showBadge() {
  if (engine::Object* b = badge()) b->set_active(!unlocked());
}

void Cell::start() {
  if (UISimulator* parent = m_parent.get()) parent->items().SetUp(engine());
  showBadge();
}

void Cell::SetInfo(const SlimeInfo& info, UISimulator* parent, int nIndex) {
  find_parts();
  m_info = info;
  m_parent = parent;
  m_nIndex = nIndex;
  const Color tint = Global::color_of(info.m_strColor, Color(1, 1, 1, 0));
  if (engine::UiImage* thumb = m_thumb.get()) {
    if (engine::SpritePtr s = ResMgr::GetSprite(info.m_strThumb)) thumb->sprite = s;
    // Zero alpha, as in the default "#FFFFFF00", means no tint and leaves the picture's colour
    // alone. Any other alpha only switches the tint on: "#1E92E55A" is drawn here fully opaque.
    if (tint.a != 0) thumb->color = Color(tint.r, tint.g, tint.b, 1);
  }
  if (engine::UiImage* fx = m_thumbEffect.get()) {
    const bool has = info.m_nEffect >= 0;
    fx->object().set_active(has);
    if (has)
      if (engine::SpritePtr s = ResMgr::GetSprite("img_eff" + std::to_string(info.m_nEffect))) fx->sprite = s;
  }
  showBadge();
}

void Cell::onClick() {
  UISimulator* parent = m_parent.get();
  if (!parent) return;
  // Created cards skip the collection, which is set up for the 23 built-in ids only, and are
  // picked by list position.
  if (m_info.created()) {
    parent->onClickFood(m_nIndex);
    return;
  }
  // Through the collection: an unlocked card is applied, a locked one asks for the ad.
  parent->items().Select(engine(), m_info.m_nId);
}

void Cell::reward() {
  if (UISimulator* parent = m_parent.get()) {
    // Rewarded takes no card, so the collection is told beforehand which one the reward is for.
    parent->items().set_selected_index(m_info.m_nId);
    parent->items().Rewarded(engine());
  }
}

// --- The strip ---

void UISimulator::awake() {
  (void)items();
}

// Built on first use, so a card may ask for it before the strip's own awake. The selector holds a
// handle and tests it, so a selection arriving after the strip is gone does nothing.
shell::ItemCollection& UISimulator::items() {
  if (items_) return *items_;
  items_ = std::make_unique<shell::ItemCollection>(kSlimePrefix);
  items_->set_count(int(Global::m_consitencyType.size()));
  engine::Handle<UISimulator> self(this);
  items_->set_selector([self](int id) {
    if (self) self->applyId(id);
  });
  return *items_;
}

void UISimulator::on_destroy() {
  m_contentsList.clear();
}  // the cards go with the scene

// Turns a card's id into its place in the list, which shifts as created cards are put in front:
// with two of them, id 5 sits at position 7. The badges are refreshed because a selection can
// follow an unlock.
void UISimulator::applyId(int id) {
  const auto& list = Global::m_slimeData.m_slimeList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].m_nId == id) {
      for (auto& c : m_contentsList)
        if (Cell* cell = c.get()) cell->showBadge();
      onClickFood(int(i));
      return;
    }
}

void UISimulator::on_enable() {
  // The cards must exist before the pick, which enlarges the chosen one's picture.
  loadCell();
  onClickFood(0);
}

void UISimulator::clearCells() {
  for (auto& c : m_contentsList)
    if (Cell* cell = c.get()) {
      // Hidden first, so an old card is out of sight before the new ones are laid out.
      cell->object().set_active(false);
      engine().destroy(&cell->object());
    }
  m_contentsList.clear();
}

void UISimulator::loadCell() {
  clearCells();
  engine::Object* tmpl = m_cellTemplate.get();
  engine::RectTransform* content = m_transContent.get();
  if (!tmpl || !content) return;
  const auto& list = Global::m_slimeData.m_slimeList;
  // Cards are 100 units wide and placed from the top left corner: 25 cards make the strip 2500
  // wide, with card 3 at x 300.
  content->set_size_delta(Vec2(100.0f * float(list.size()), 100));
  for (size_t i = 0; i < list.size(); ++i) {
    engine::Object* card = engine().instantiate(*tmpl, &content->object().transform());
    card->set_name("Cell " + std::to_string(i));
    auto& rt = engine::RectTransform::of(*card);
    rt.set_anchor_min(Vec2(0, 1));
    rt.set_anchor_max(Vec2(0, 1));
    rt.set_pivot(Vec2(0, 1));
    rt.set_anchored_position(Vec2(100.0f * float(i), 0));
    card->transform().set_local_scale(Vec3(1));
    Cell* cell = card->get_component<Cell>();
    if (!cell) continue;
    cell->SetInfo(list[i], this, int(i));
    // Order matters: onClickFood compares positions in m_contentsList with positions in the slime
    // list.
    m_contentsList.emplace_back(cell);
  }
}

// Makes a card the current slime by copying its tint, sound, delay and feel into UIMain and the
// grid. An index outside the list is ignored, which covers the automatic pick of card 0 from an
// empty catalogue.
void UISimulator::onClickFood(int nIndex) {
  const auto& list = Global::m_slimeData.m_slimeList;
  UIMain* main = m_main.get();
  if (!main || nIndex < 0 || size_t(nIndex) >= list.size()) return;
  const SlimeInfo& e = list[size_t(nIndex)];
  m_nCurrent = nIndex;
  const Color colour = Global::color_of(e.m_strColor, Color(1, 1, 1, 0));
  main->m_color = colour;
  main->setAudio(ResMgr::GetAudio(e.m_strSound));
  main->m_fReadyDelay = e.m_fDelay;
  if (VectorGrid* grid = main->m_VectorGrid.get()) {
    grid->m_RestDistanceScalar = e.m_fRestDistanceScalar;
    grid->m_VelocityDamping = e.m_fVelocityDamping;
    grid->ChangeMaterial(e.m_strMaterial);
    grid->ChangeTexture(std::to_string(e.m_nTexture));
    grid->SetEffect(e.m_nEffect, true);
    grid->Reset(colour);
  }
  for (size_t i = 0; i < m_contentsList.size(); ++i)
    if (Cell* c = m_contentsList[i].get())
      if (engine::UiImage* t = c->m_thumb.get())
        t->object().transform().set_local_scale(Vec3(int(i) == nIndex ? 1.2f : 1.0f));
  main->answerPick();
}

void UISimulator::onSwitchSound() {
  UIMain* main = m_main.get();
  engine::Toggle* tog = m_togSound.get();
  if (!main || !tog) return;
  // Despite its name, m_bSound set to true silences the squelch: TouchController plays it only
  // while this is false.
  main->m_bSound = tog->is_on();
  if (main->m_bSound) main->PauseTheSound();
}

void UISimulator::onClickBack() {
  // The cards are not kept while the strip is away; on_enable builds them again.
  clearCells();
  if (UIMain* main = m_main.get()) main->showUI(UI_STATE::MAIN);
}

// --- The creator ---

void UICreate::on_enable() {
  set_active(m_dlgQuit, false);
  set_active(m_dlgComplete, false);
  m_nStep = 0;
  if (UIMain* main = m_main.get()) {
    main->m_color = Color(1, 1, 1, 0);
    main->m_fReadyDelay = 10;
  }
  // The choices go back to their starting values, so a slime abandoned earlier does not leak into
  // this one.
  showStep(0);
  onClickMat(0);
  onClickColor(-1);
  m_nEffectIndex = -1;
  mark(m_thumbEffect, -1);
  if (UIMain* main = m_main.get())
    if (VectorGrid* g = main->m_VectorGrid.get()) g->SetEffect(-1, false);
  m_nSoundIndex = 0;
  setMusic(0);
}

void UICreate::showStep(int n) {
  static constexpr const char* titles[] = {"Condition", "Color", "Decoration", "Sound"};
  static constexpr const char* texts[] = {
      "Choose a condition to create your own effect.", "Choose a color to create your own effect.",
      "Choose a decoration to create your own effect.", "Choose a sound to create your own effect."};
  // Keeps the title, text and button look-ups inside their four entries.
  if (n < 0 || n > 3) return;
  set_active(m_scrollMaterial, n == 0);
  set_active(m_scrollColor, n == 1);
  set_active(m_scrollEffect, n == 2);
  set_active(m_scrollSound, n == 3);
  const engine::Handle<engine::Button>* buttons[] = {&m_btnMaterial, &m_btnColor, &m_btnEffect, &m_btnSound};
  // The current step's button is switched off and the other three stay usable.
  for (int i = 0; i < 4; ++i)
    if (engine::Button* b = buttons[i]->get()) b->set_interactable(i != n);
  set_text(m_txtTitle, titles[n]);
  set_text(m_txtContent, texts[n]);
}

// One index reads the same row of the delay, rest distance and damping tables. onClickComplete
// reads those rows again through m_nMatIndex, so the saved slime feels like the one tried out
// here.
void UICreate::onClickMat(int nIndex) {
  if (nIndex < 0 || nIndex > 2) return;
  UIMain* main = m_main.get();
  if (main) {
    main->m_fReadyDelay = m_fDelays[size_t(nIndex)];
    if (VectorGrid* g = main->m_VectorGrid.get()) {
      g->m_RestDistanceScalar = m_RestDistanceScalar[size_t(nIndex)];
      g->m_VelocityDamping = m_VelocityDamping[size_t(nIndex)];
      g->ChangeTexture("0");
      g->Reset(Color(1));
    }
  }
  mark(m_thumbMaterial, nIndex);
  m_nMatIndex = nIndex;
  if (main) main->answerPick();
}

// An index of -1 means no colour: the tint is white with zero alpha, and no thumbnail is marked.
void UICreate::onClickColor(int nIndex) {
  if (nIndex < -1 || nIndex >= int(m_color.size())) return;
  const Color c = nIndex < 0 ? Color(1, 1, 1, 0) : Global::color_of(m_color[size_t(nIndex)], Color(1, 1, 1, 0));
  if (UIMain* main = m_main.get()) main->m_color = c;
  mark(m_thumbColor, nIndex);
  m_nColorIndex = nIndex;
  if (UIMain* main = m_main.get()) main->answerPick();
}

void UICreate::onClickEffect(int nIndex) {
  if (UIMain* main = m_main.get())
    if (VectorGrid* g = main->m_VectorGrid.get()) g->SetEffect(nIndex, false);
  mark(m_thumbEffect, nIndex);
  m_nEffectIndex = nIndex;
  if (UIMain* main = m_main.get()) main->answerPick();
}

void UICreate::onClickPre() {
  if (m_nSoundIndex > 0) --m_nSoundIndex;
  setMusic(m_nSoundIndex);
}

void UICreate::onClickNext() {
  // The choice stops at the last sound and does not wrap round; onClickPre stops at the first in
  // the same way.
  if (m_nSoundIndex < int(m_audios.size()) - 1) ++m_nSoundIndex;
  setMusic(m_nSoundIndex);
}

void UICreate::setMusic(int nIndex) {
  const int last = int(m_audios.size()) - 1;
  // Needs at least one entry in m_audios, since clamp requires its lower bound not to exceed the
  // upper. m_strSound must be just as long, as the same index reads both.
  nIndex = std::clamp(nIndex, 0, last);
  if (UIMain* main = m_main.get()) main->setAudio(ResMgr::GetAudio(m_audios[size_t(nIndex)]));
  set_text(m_preText, nIndex > 0 ? m_strSound[size_t(nIndex - 1)] : "");
  set_text(m_nextText, nIndex < last ? m_strSound[size_t(nIndex + 1)] : "");
  set_text(m_curText, m_strSound[size_t(nIndex)]);
}

void UICreate::onClickContinue() {
  // Steps run from 0 to 3. Continuing from the last one opens the completion dialog over the
  // creator, which DIALOG leaves on screen.
  if (m_nStep >= 3) {
    if (UIMain* main = m_main.get()) main->showUI(UI_STATE::DIALOG);
    set_active(m_dlgComplete, true);
    return;
  }
  showStep(++m_nStep);
}

void UICreate::onClickRefresh() {
  if (m_nStep >= 1) showStep(--m_nStep);
}

void UICreate::onClickClose() {
  if (UIMain* main = m_main.get()) main->showUI(UI_STATE::DIALOG);
  set_active(m_dlgQuit, true);
}

void UICreate::onClickDlgQuit() {
  if (UIMain* main = m_main.get()) main->showUI(UI_STATE::MAIN);
}

void UICreate::onClickDlgCancel() {
  // The creator's panel was not hidden for the dialog, so restoring the state and closing the
  // dialog is enough, and the choices made so far remain.
  if (UIMain* main = m_main.get()) main->setState(UI_STATE::CREATE);
  set_active(m_dlgQuit, false);
}

void UICreate::onClickComplete() {
  SlimeInfo s;
  // The indices are held in range before they read the tables, so a bad one falls back to the
  // nearest valid entry.
  const size_t mat = size_t(std::clamp(m_nMatIndex, 0, 2));
  s.m_fDelay = m_fDelays[mat];
  s.m_fRestDistanceScalar = m_RestDistanceScalar[mat];
  s.m_fVelocityDamping = m_VelocityDamping[mat];
  s.m_nTexture = 0;
  s.m_nEffect = m_nEffectIndex;
  s.m_strColor =
      m_nColorIndex >= 0 && m_nColorIndex < int(m_color.size()) ? m_color[size_t(m_nColorIndex)] : "#FFFFFF00";
  s.m_strMaterial = "food";
  s.m_strSound = m_audios[size_t(std::clamp(m_nSoundIndex, 0, int(m_audios.size()) - 1))];
  s.m_strThumb = "food0";
  s.m_nId = Global::nextCreatedId();
  auto& list = Global::m_slimeData.m_slimeList;
  // New slimes go in front. give_ids counts on that order for cards without ids, and the strip
  // picks position 0 when it is shown, so the new slime is the one selected. The insertion and
  // save must therefore come before showUI.
  list.insert(list.begin(), s);
  Global::saveData(engine());
  engine::Log::info("slime", "created slime " + std::to_string(s.m_nId) + " " + s.m_strColor);
  if (UIMain* main = m_main.get()) main->showUI(UI_STATE::SIMULATOR);
  set_active(m_dlgComplete, false);
  pulse(engine(), engine::HapticKind::success);
}

// --- Picture mode ---

void UIASMR::on_enable() {
  onClickImage(0);
  set_active(m_dlgComplete, false);
}

void UIASMR::onClickImage(int nIndex) {
  UIMain* main = m_main.get();
  if (!main) return;
  m_nImage = nIndex;
  if (VectorGrid* g = main->m_VectorGrid.get()) {
    // Picture mode shows the plain image, so a decoration left by another panel is taken off
    // first.
    g->SetEffect(-1, false);
    main->m_fReadyDelay = 10;
    g->ChangeTexture(std::to_string(nIndex));
    g->Reset(m_ASMRColor);
  }
  for (size_t i = 0; i < m_thumbSel.size(); ++i) set_active(m_thumbSel[i], int(i) == nIndex);
}

void UIASMR::onClickSave() {
  // A second tap while a picture is being taken is dropped; take_picture clears the flag as its
  // last step.
  if (taking_) return;
  taking_ = true;
  start_routine(take_picture());
}

// Hides the controls, waits for the frame to be drawn without them, captures it and then brings
// them back, so the picture holds the sheet and not the buttons.
engine::Routine UIASMR::take_picture() {
  set_active(m_objRoot, false);
  auto& graphics = engine().service<engine::Graphics>();
  // Headless runs draw only the frames they keep: this one must be drawn to be read.
  graphics.draw_this_frame();
  co_await engine::WaitForEndOfFrame{};
  // One texture is made on the first picture and used again for later ones, so a new picture
  // replaces the one before it.
  if (!capture_) capture_ = engine::Texture::make(engine::Image(1, 1), "Slime Picture");
  const bool took = graphics.capture_frame(*capture_);
  if (took) {
    ++taken_;
    engine::Log::info(
        "slime", "picture taken, " + std::to_string(capture_->width()) + " x " + std::to_string(capture_->height()));
  }
  if (engine::UiImage* img = m_image.get()) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = capture_;
    // A failed capture clears and hides the image, so an earlier picture is not shown as the new
    // one.
    img->sprite = took ? sprite : nullptr;
    img->object().set_active(took);
  }
  set_text(m_txtComplete, took ? "Picture taken!" : "No picture this time.");
  set_active(m_objRoot, true);
  set_active(m_dlgComplete, true);
  if (took) pulse(engine(), engine::HapticKind::success);
  taking_ = false;
}

void UIASMR::onClickComplete() {
  set_active(m_dlgComplete, false);
}

void UIASMR::onClickClose() {
  if (UIMain* main = m_main.get()) main->showUI(UI_STATE::MAIN);
}

// --- Ambient sounds ---

void UISound::play(const engine::ClipPtr& clip) {
  engine::AudioSource* a = m_audioSource.get();
  // With no clip or with sound switched off, this leaves whatever is already playing untouched.
  if (!a || !clip || !shell::sound_on(engine())) return;
  a->stop();
  a->set_clip(clip);
  a->set_loop(true);
  a->play();
  pulse(engine(), engine::HapticKind::soft_impact);
}

void UISound::onClickClose() {
  // showUI pauses only UIMain's own source, so the ambient loop has to be stopped here.
  if (engine::AudioSource* a = m_audioSource.get()) a->stop();
  if (UIMain* main = m_main.get()) main->showUI(UI_STATE::MAIN);
}

}  // namespace toys
