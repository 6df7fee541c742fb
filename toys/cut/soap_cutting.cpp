/*
 * Turns pointer drags into knife strokes, cuts the pieces the blade meets and replaces a finished
 * bar. KnifeDrag::DragTo moves the knife and counts strokes, while the trigger callbacks on the
 * pieces do the cutting and reach the controller through its static instance. The controller's
 * Ypos is the shared layer height: DragTo lowers it, the knife follows it, and SoapSupport resizes
 * its box from it. After the last push, _spawnAgain resets the height and calls Next, which goes
 * through SpawnNewSoap and place_new_bar and toggles the camera's parameter. Dragging does nothing
 * while isPause or isCamMove is set, or while obj is empty.
 */
#include "toys/cut/soap_cutting.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/colliders3d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "shell/facade_calls.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/drag_home.h"

namespace toys {

namespace {

constexpr std::string_view log_tag = "soap";
constexpr const char* kCameraParam = "Camera";
// The push a cut piece gets along its forward, per second of the frame.
constexpr float kCutPush = 100;
constexpr float kKnifeDrop = 0.5f;  // seconds the knife takes down to the next layer

void place_at(engine::Object& o, const engine::Object& anchor) {
  o.transform().set_position(anchor.transform().position());
  o.transform().set_rotation(anchor.transform().rotation());
}

}  // namespace

// --- Pieces ---

void EachSoapPiece::on_trigger_enter(engine::Collider& other) {
  // isCollided makes the cut happen once per piece, however often the blade enters its trigger
  // again.
  if (isCollided || !other.object().compare_tag(kSoapKnifeTag)) return;
  SoapCuttingController* controller = SoapCuttingController::instance.get();
  if (controller) {
    if (!controller->_cutSfx.empty()) controller->SoundFx(controller->_cutSfx[0]);
    controller->Vibration();
  }
  isCollided = true;
  if (engine::Collider* shape = solid.get()) shape->set_enabled(true);
  // A cut piece is done with the blade: its edge stops riding along as it falls and piles up.
  if (engine::Collider* edge = _col.get()) edge->set_enabled(false);
  engine::Rigidbody* body = _rigid.get();
  if (body) {
    // Kinematic goes off before the push, because forces do not move a kinematic body.
    body->set_is_kinematic(false);
    body->add_force(transform().forward() * kCutPush * engine().time().delta_time(), engine::ForceMode::impulse);
  }
  if (controller) controller->Crumbs(transform().position());
}

void Soap::awake() {
  _eachSoapPiece.clear();
  for (engine::Transform* child : transform().children()) {
    auto* piece = child->object().get_component<EachSoapPiece>();
    if (!piece) continue;
    // The links are found afresh here, so values set earlier on a piece's _rigid and _col are
    // replaced. Of several triggers under one piece, only the first found becomes its cutting
    // edge.
    piece->_rigid = child->object().get_component<engine::Rigidbody>();
    piece->_col = nullptr;
    for (engine::Collider* col : child->object().get_components_in_children<engine::Collider>(true))
      if (col->is_trigger()) {
        piece->_col = col;
        break;
      }
    _eachSoapPiece.emplace_back(piece);
  }
}

void SoapSupport::update() {
  const SoapCuttingController* c = SoapCuttingController::instance.get();
  auto* box = get_component<engine::BoxCollider>();
  if (!c || !box) return;
  // The knife's layer's underside, in the bar's space (the stands stand at height 0).
  const float top = c->Ypos - kSoapLayerStep * 0.5f;
  // Resizes the box only when the knife's layer has changed. The starting value of -1 lies below
  // the first layer's 0.25, so the first update does the sizing.
  if (std::abs(top - shown_top_) < 1e-4f) return;
  shown_top_ = top;
  const float height = top - bottom;
  // With the bottom at 0, a fresh bar gives a top of 0.3 - 0.05 = 0.25, so the box is 0.25 high
  // and centred at 0.125. Once 0.01 or less is left, the box is switched off instead of getting a
  // flat or negative size.
  box->set_enabled(height > 0.01f);
  if (height <= 0.01f) return;
  box->set_size({footprint.x, height, footprint.y});
  box->set_center({0, bottom + height * 0.5f, mid_z});
}

// --- The controller ---

SoapCuttingController::SoapCuttingController() {
  expose("KnifePos", [this] { KnifePos(); });
  expose("checkbtns", [this] { checkbtns(); });
  expose("StartSpawn", [this] { StartSpawn(0); });
  // The animation event's int argument tells the start (1) from the end.
  expose("CamMoving", [this] {
    const engine::AnimEvent* ev = cam_anim ? cam_anim->current_event() : nullptr;
    CamMoving(ev ? ev->int_value : 0);
  });
}

SoapCuttingController::~SoapCuttingController() {
  // Clears the shared handle only if it still points here, so a controller that has since taken
  // over stays registered.
  if (instance == this) instance = nullptr;
}

void SoapCuttingController::awake() {
  instance = this;
  items_.set_selector([this](int index) {
    currentIndex = index;
    SpawnNewSoap(index);
  });
}

void SoapCuttingController::on_destroy() {
  if (instance == this) instance = nullptr;
}

void SoapCuttingController::start() {
  std::vector<engine::Object*> buttons;
  for (const auto& b : _selectionBtns) buttons.push_back(b.get());
  items_.set_buttons(buttons);
  items_.SetUp(engine());
  items_.ShowBadges(engine());
  currentIndex = 0;
  SpawnNewSoap(0);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  _lastSoap = obj;
}

void SoapCuttingController::place_new_bar() {
  if (soaps.empty() || _soapPos.empty()) return;
  // An index outside the templates falls back to kind 0, and the stand is clamped to the list.
  // When a template or stand is missing, obj and _soap keep the values they had.
  if (currentIndex < 0 || currentIndex >= int(soaps.size())) currentIndex = 0;
  const int stand = std::clamp(knifeIndex, 0, int(_soapPos.size()) - 1);
  engine::Object* tmpl = soaps[size_t(currentIndex)].get();
  engine::Object* anchor = _soapPos[size_t(stand)].get();
  if (!tmpl || !anchor) {
    engine::Log::warning(log_tag, "soap " + std::to_string(currentIndex) + " or its stand is missing");
    return;
  }
  engine::Object* made = engine().instantiate(*tmpl, anchor->transform().position(), anchor->transform().rotation());
  obj = made;
  _soap = made->get_component<Soap>();
}

// The argument is ignored: place_new_bar reads currentIndex, so callers set that first.
void SoapCuttingController::SpawnNewSoap(int /*index*/) {
  if (engine::Object* old = obj.get()) engine().destroy(old);
  obj.reset();
  place_new_bar();
  // Flipped after placing, so between spawns knifeIndex names the stand for the next bar, not the
  // one in use. KnifePos relies on this.
  knifeIndex = knifeIndex == 0 ? 1 : 0;
  if (engine::Animator* a = cam_anim.get()) a->set_bool(kCameraParam, !a->get_bool(kCameraParam));
}

void SoapCuttingController::StartSpawn(int /*index*/) {
  // Unlike SpawnNewSoap, this neither destroys the current bar nor switches stands.
  place_new_bar();
  if (engine::Animator* a = cam_anim.get()) a->set_bool(kCameraParam, !a->get_bool(kCameraParam));
}

void SoapCuttingController::set_buttons_enabled(bool on) {
  for (const auto& b : _selectionBtns)
    if (engine::Object* o = b.get())
      if (auto* button = o->get_component<engine::Button>()) button->set_enabled(on);
}

void SoapCuttingController::Selection(int index) {
  if (index < 0 || index >= items_.count()) {
    engine::Log::warning(log_tag, "no soap " + std::to_string(index));
    return;
  }
  // Off until checkbtns runs, so a second choice can't start during an ad or a camera swing.
  set_buttons_enabled(false);
  SoundFx(clickfx);
  // Kept in a member because the reward arrives later, when UnlockNewFan needs the index again.
  selectionindex = index;
  items_.set_selected_index(index);
  if (items_.IsUnlocked(engine(), index)) {
    currentIndex = index;
    SpawnNewSoap(index);
    return;
  }
  // The buttons come back when the ad ends without a reward; after a reward
  // the new bar's camera swing brings them back.
  const engine::Handle<SoapCuttingController> self(this);
  try {
    shell::RequestRewardedAd(
        engine(),
        [self] {
          if (self) self->UnlockNewFan();
        },
        [self] {
          if (self) self->checkbtns();
        });
  } catch (const std::exception& failure) {
    engine::Log::warning(log_tag, std::string("rewarded request failed: ") + failure.what());
    // A request that throws may never call back, so the buttons are restored here.
    checkbtns();
  } catch (...) {
    engine::Log::warning(log_tag, "rewarded request failed");
    checkbtns();
  }
}

void SoapCuttingController::UnlockNewFan() {
  items_.set_selected_index(selectionindex);
  items_.Rewarded(engine());
}

void SoapCuttingController::Next() {
  const int count = int(soaps.size());
  if (count == 0) return;
  isLoop = true;
  // With four kinds, 0 and 1 unlocked and 1 just finished, this steps to 2, then the loop passes 3
  // and wraps to 0.
  currentIndex = (currentIndex + 1) % count;
  // Items 0 and 1 are unlocked from the start, so the search ends within one round.
  for (int tries = 0; tries < count && !items_.IsUnlocked(engine(), currentIndex); ++tries)
    currentIndex = (currentIndex + 1) % count;
  SpawnNewSoap(currentIndex);
  isLoop = false;
}

void SoapCuttingController::KnifePos() {
  const int stands = int(_soapPos.size());
  // The current bar stands one before knifeIndex. With two stands, 1 gives stand 0, and 0 gives
  // -1, which wraps to stand 1.
  int k = knifeIndex - 1;
  if (k < 0) k = stands - 1;
  if (k > stands - 1) k = 0;
  engine::Object* knife = _knife.get();
  if (knife && k >= 0 && k < int(_knifePos.size()))
    if (engine::Object* anchor = _knifePos[size_t(k)].get()) place_at(*knife, *anchor);
  if (engine::Object* last = _lastSoap.get()) engine().destroy(last);
  _lastSoap = obj;
}

void SoapCuttingController::CamMoving(int index) {
  if (index == 1) {
    isCamMove = true;
    return;
  }
  // The knife stays locked for another half second after the swing ends.
  start_routine(_canMOve());
}

engine::Routine SoapCuttingController::_canMOve() {
  co_await engine::WaitSeconds{0.5f};
  isCamMove = false;
}

void SoapCuttingController::checkbtns() {
  set_buttons_enabled(true);
}

void SoapCuttingController::SoundFx(const engine::ClipPtr& clip) {
  engine::AudioSource* source = _audioSource.get();
  // A clip is dropped while another is playing, so a run of quick cuts does not restart the sound
  // at each piece.
  if (!clip || !source || source->is_playing() || !shell::sound_on(engine())) return;
  source->set_clip(clip);
  source->set_pitch(engine::Random::range(0.95f, 1.05f));
  source->play();
}

void SoapCuttingController::Vibration() {
  shell::vibrate_if_on(engine());
}

void SoapCuttingController::Crumbs(const engine::Vec3& at) {
  engine::ParticleSystem* ps = crumbs.get();
  if (!ps) return;
  ps->transform().set_position(at);
  ps->emit(6);
}

// --- The knife ---

void KnifeDrag::on_pointer_down(const engine::PointerEvent& /*e*/) {
  SoapCuttingController* c = _soapCuttingController.get();
  if (ad_panel_open() || (c && c->isCamMove)) return;
  ismove = true;
}

void KnifeDrag::on_pointer_drag(const engine::PointerEvent& e) {
  DragTo(e.screen_position);
}

void KnifeDrag::on_pointer_up(const engine::PointerEvent& /*e*/) {
  SoapCuttingController* c = _soapCuttingController.get();
  if ((c && c->isCamMove) || !is_allowed_to_return) return;
  ismove = false;
}

void KnifeDrag::DragTo(engine::Vec2 screen) {
  SoapCuttingController* c = _soapCuttingController.get();
  engine::Object* knife = obj.get();
  if (!c || !knife || ad_panel_open() || c->isCamMove || c->isPause || !c->obj || !ismove) return;
  if (!engine::Camera::main(engine())) return;
  const engine::Vec3 w = scene::pointer_on_plane(engine(), screen, transform().position());
  // The clamp range must reach past each bar's minPos and maxPos, or a stroke could never count.
  // The defaults 0.3 and 2.1 lie inside 0.1 to 2.271.
  const float z = std::clamp(w.z, kSoapKnifeMinZ, kSoapKnifeMaxZ);

  // Compared before savedValue is updated: a growing z means the knife is on its return stroke.
  if (engine::Object* m = main.get()) m->set_active(savedValue < z);
  savedValue = z;
  const engine::Vec3 at = knife->transform().position();
  knife->transform().set_position({at.x, c->Ypos, z});

  Soap* soap = c->_soap.get();
  if (!soap) return;
  // isback lets each push count once, however long the knife lingers near the end; it must travel
  // back to maxPos before another push counts. Three pushes have two returns between them, so Ypos
  // goes 0.3, 0.2, 0.1 before the bar is done.
  if (z <= soap->minPos && !isback) {
    isback = true;
    ++index;
    if (index >= kSoapPasses) {
      c->isPause = true;
      start_routine(_spawnAgain());
    }
  } else if (z >= soap->maxPos && isback) {
    isback = false;
    c->Ypos -= kSoapLayerStep;
    engine().service<engine::Tweens>().move_y(knife, c->Ypos, kKnifeDrop);
  }
}

engine::Routine KnifeDrag::_spawnAgain() {
  // Ends the drag in progress, so the player has to press again to move the knife over the new
  // bar.
  ismove = false;
  co_await engine::WaitSeconds{0.5f};
  // The controller is looked up again after each wait, since it may have been destroyed meanwhile.
  if (SoapCuttingController* c = _soapCuttingController.get()) {
    c->_lastSoap = c->obj;
    c->Ypos = kSoapTopLayer;
    c->Next();
  }
  co_await engine::WaitSeconds{0.5f};
  if (SoapCuttingController* c = _soapCuttingController.get()) c->isPause = false;
  // The stroke state is cleared in the same step that lifts the pause, so the new bar's first drag
  // starts counting from zero.
  index = 0;
  isback = false;
}

}  // namespace toys
