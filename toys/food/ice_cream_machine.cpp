/*
 * Turns a held flavour button into cream on the cone. Holding asks the movement controller for
 * pieces and keeps it travelling; the cream controller answers with a pooled piece, a score record
 * and a progress update. A completed path leads to the next layer, and after the last one the
 * score goes to the pop-up and ON_FINISHED switches the buttons off and returns to layer 0.
 * OnInstaller must come before Initialize on the machine's parts, since Initialize uses the
 * handles set there. The curves must be collected before the first layer is picked.
 */
#include "toys/food/ice_cream_machine.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/spline/spline.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "kit/generic_singleton.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/food/ice_cream.h"

namespace toys {

namespace {

// Runs a copy of the list: a callback may add to it.
template <class... Args>
void run_all(const std::vector<std::function<void(Args...)>>& list, Args... args) {
  const auto copy = list;
  for (const auto& fn : copy)
    if (fn) fn(args...);
}

}  // namespace

// --- The target ice cream ---

engine::Spline* CreamSpline::spline() const {
  return get_component<engine::Spline>();
}

CreamSpline* CreamSplineManager::GetCreamByLayer(int layer) const {
  for (const auto& s : _iceCreamSplines)
    if (s && s->CreamInfo.Layer == layer) return s.get();
  return nullptr;
}

std::vector<CreamInfo> CreamSplineManager::GetIceCreamInfos() const {
  std::vector<CreamInfo> out;
  for (const auto& s : _iceCreamSplines)
    if (s) out.push_back(s->CreamInfo);
  return out;
}

// When a layer is listed twice the later entry wins. Curves whose layer is not listed keep their
// flavour, and entries without a curve are skipped.
void CreamSplineManager::UpdateCreamInfos(const std::vector<CreamInfo>& creamInfos) {
  for (const CreamInfo& info : creamInfos)
    if (CreamSpline* s = GetCreamByLayer(info.Layer)) s->CreamInfo.CreamType = info.CreamType;
}

void IceCreamBase::Initialize() {
  // CreamSplineManager is the member here, not the class. Clearing first keeps a second call from
  // listing the curves twice.
  CreamSplineManager._iceCreamSplines.clear();
  for (CreamSpline* s : object().get_components_in_children<CreamSpline>())
    CreamSplineManager._iceCreamSplines.emplace_back(s);
}

// --- The pieces and their pool ---

void CreamPiece::Activate() {
  IsActive = true;
  object().set_active(true);
  ++shell::Gamemanager::countCream;
}

// countCream is not lowered: it counts showings, not the pieces now on show.
void CreamPiece::Deactivate() {
  IsActive = false;
  object().set_active(false);
}

// The start pose is read here, so place the piece before calling. A call during a flight starts a
// new one from wherever the piece is. Enabling the component is what makes update step the flight.
void CreamPiece::FlyTo(const engine::Vec3& to, const engine::Quat& facing, float seconds) {
  from_ = transform().position();
  from_rotation_ = transform().rotation();
  to_ = to;
  to_rotation_ = facing;
  seconds_ = seconds;
  elapsed_ = 0;
  set_enabled(true);
}

void CreamPiece::update() {
  // A piece activated without ever being sent anywhere has seconds_ at 0; resting here also keeps
  // the division below off zero.
  if (seconds_ <= 0) {  // shown with nowhere to go
    set_enabled(false);
    return;
  }
  elapsed_ += engine().time().delta_time();
  const float f = std::min(1.0f, elapsed_ / seconds_);
  // Halfway through a 3-second flight f is 0.5 and k is 1 - 0.5 * 0.5 = 0.75, so three quarters of
  // the way is done. The cap on f keeps a long last frame from overshooting.
  const float k = engine::ease(engine::Ease::OutQuad, f);  // the tweens' default ease
  transform().set_position(glm::mix(from_, to_, k));
  transform().set_rotation(glm::slerp(from_rotation_, to_rotation_, k));
  if (f >= 1) set_enabled(false);
}

void CreamPiecePoolManager::Initialize() {
  _creamPieces.clear();
  for (CreamPiece* p : object().get_components_in_children<CreamPiece>(true)) _creamPieces.emplace_back(p);
}

// Takes the first piece whose own IsActive flag is off, whatever flavour it had. When all are out
// the pool grows by one copy of the template; without a template the result is null.
CreamPiece* CreamPiecePoolManager::GetCreamAvailableCream(toys::CreamType creamType) {
  CreamPiece* piece = nullptr;
  for (const auto& p : _creamPieces)
    if (p && !p->IsActive) {
      piece = p.get();
      break;
    }
  if (!piece) {
    engine::Object* tmpl = _creamPiece.get();
    if (!tmpl) return nullptr;
    engine::Object* made = engine().instantiate(*tmpl, &transform());
    made->set_active(false);
    piece = made->get_component<CreamPiece>();
    if (!piece) piece = made->add_component<CreamPiece>();
    piece->CreamType = creamType;
    _creamPieces.emplace_back(piece);
  }
  if (auto* r = piece->get_component<engine::MeshRenderer>()) {
    // Any flavour but CHOCOLATE gets the vanilla material, and an unset material leaves the piece
    // with the one it has.
    const engine::MaterialPtr& m = creamType == toys::CreamType::CHOCOLATE ? _chocolateMaterial : _vanillaMaterial;
    if (m) r->materials = {m};
  }
  piece->CreamType = creamType;
  piece->Activate();
  return piece;
}

// --- The flavour buttons ---

void CreamButton::on_pointer_down(engine::PointerEventData&) {
  _isHolding = check = true;
  play_cone();
}

void CreamButton::on_pointer_up(engine::PointerEventData&) {
  _isHolding = check = false;
  run_all(OnButtonReleased);
  stop_cone();
}

// check follows the finger, _isHolding the dispensing. The inactive and ad panel branches leave
// check alone, so a finger that stays down dispenses again once they end.
void CreamButton::update() {
  if (!IsActive) {
    // A finished level holds the buttons dead: the dispenser falls silent until they come back.
    if (_isHolding) {
      _isHolding = false;
      stop_cone();
    }
    return;
  }
  if (ad_panel_open()) {
    // This runs on every frame the panel is open, even for a button nobody holds, so release
    // callbacks must bear repeating.
    release();
    return;
  }
  if (check) {
    _isHolding = true;
    run_all(OnButtonHolding);
    // Dispensing again after a block or a finished level sounds again.
    play_cone();
  } else {
    _isHolding = false;
  }
}

void CreamButton::on_disable() {
  // The test spares an idle button the release callbacks. Clearing check keeps the button from
  // dispensing by itself when it is shown again.
  if (check || _isHolding) {
    check = false;
    release();
  }
}

void CreamButton::release() {
  _isHolding = false;
  run_all(OnButtonReleased);
  stop_cone();
}

// update calls this on every frame of a hold; the is_playing test keeps the sound from being
// started over each time.
void CreamButton::play_cone() {
  engine::AudioSource* source = cone.get();
  if (source && !source->is_playing()) shell::play_if_sound_on(engine(), source);
}

void CreamButton::stop_cone() {
  if (engine::AudioSource* source = cone.get()) source->stop();
}

// The tokens are not kept, so these subscriptions last until LevelEvents::Clear; the handle test
// covers a controller that is gone before then.
void PlayerInputController::Initialize() {
  const engine::Handle<PlayerInputController> self(this);
  LevelEvents::SubscribeEvent(LevelEventType::ON_STARTED, [self] {
    if (self) self->ChangeButtonStatus(true);
  });
  LevelEvents::SubscribeEvent(LevelEventType::ON_FINISHED, [self] {
    if (self) self->ChangeButtonStatus(false);
  });
}

void PlayerInputController::ChangeButtonStatus(bool status) {
  for (const auto& b : _creamButtons)
    if (b) b->IsActive = status;
}

// Holding subscriptions are made whatever the input block says now: the
// buttons themselves ignore holding for as long as a block lasts.
void PlayerInputController::SubscribeHoldingEvent(std::function<void()> action) {
  // The action is copied onto the buttons listed now, so _creamButtons must be filled before
  // anything subscribes.
  for (const auto& b : _creamButtons)
    if (b) b->OnButtonHolding.push_back(action);
}

void PlayerInputController::SubscribeReleasingEvent(std::function<void()> action) {
  for (const auto& b : _creamButtons)
    if (b) b->OnButtonReleased.push_back(action);
}

void PlayerInputController::SubscribeHoldingEvent(toys::CreamType creamType, std::function<void()> action) {
  if (CreamButton* b = first_of(creamType)) b->OnButtonHolding.push_back(std::move(action));
}

void PlayerInputController::SubscribeReleasingEvent(toys::CreamType creamType, std::function<void()> action) {
  if (CreamButton* b = first_of(creamType)) b->OnButtonReleased.push_back(std::move(action));
}

CreamButton* PlayerInputController::first_of(toys::CreamType creamType) const {
  for (const auto& b : _creamButtons)
    if (b && b->CreamType == creamType) return b.get();
  return nullptr;
}

// --- The machine ---

void CreamMachineBase::OnInstaller(PlayerInputController& playerInputController) {
  _playerInputController = &playerInputController;
  _creamMachineMovementController = get_component<CreamMachineMovementController>();
  _creamMachineCreamController = get_component<CreamMachineCreamController>();
  if (engine::Transform* t = transform().find("ChocolateStick")) _chocolateStick = &t->object();
  if (engine::Transform* t = transform().find("VanillaStick")) _vanillaStick = &t->object();
}

// Movement goes before cream, because the cream controller's Initialize picks the first layer and
// gives the walker its curve.
void CreamMachineBase::Initialize() {
  if (_playerInputController) _playerInputController->Initialize();
  CreamMachineMovementController* movement = _creamMachineMovementController.get();
  if (movement) movement->Initialize();
  if (CreamMachineCreamController* cream = _creamMachineCreamController.get(); cream && movement)
    cream->Initialize(*movement);
  InputEventsSubscriptions();
}

void CreamMachineBase::InputEventsSubscriptions() {
  PlayerInputController* input = _playerInputController.get();
  if (!input) return;
  // The stick's handle is copied into the callback, so OnInstaller must have found the sticks by
  // now. An empty handle makes the callback do nothing.
  const auto lever = [](engine::Handle<engine::Object> stick, float angle) {
    return [stick, angle] {
      // A new turn every frame the button is held; the newest steers the lever, so the older ones go.
      engine::Tweens* tw = engine::Tweens::current();
      if (!stick || !tw) return;
      tw->kill_target(stick.get());
      tw->local_rotate(stick.get(), engine::Vec3(0, 0, angle), 1);
    };
  };
  input->SubscribeHoldingEvent(toys::CreamType::CHOCOLATE, lever(_chocolateStick, 45));
  input->SubscribeReleasingEvent(toys::CreamType::CHOCOLATE, lever(_chocolateStick, 0));
  input->SubscribeHoldingEvent(toys::CreamType::VANILLA, lever(_vanillaStick, 45));
  input->SubscribeReleasingEvent(toys::CreamType::VANILLA, lever(_vanillaStick, 0));
}

void CreamMachineMovementController::OnInstaller(PlayerInputController& playerInputController) {
  _playerInputController = &playerInputController;
  const engine::Handle<CreamMachineMovementController> self(this);
  for (toys::CreamType type : {toys::CreamType::CHOCOLATE, toys::CreamType::VANILLA})
    playerInputController.SubscribeHoldingEvent(type, [self, type] {
      if (self) self->GenerateCream(type);
    });
  playerInputController.SubscribeHoldingEvent([self] {
    if (self) self->MoveAroundCurve();
  });
  playerInputController.SubscribeReleasingEvent([self] {
    if (self) self->Stop();
  });
  LevelEvents::SubscribeEvent(LevelEventType::ON_FINISHED, [self] {
    if (self) self->_isActive = false;
  });
}

void CreamMachineMovementController::Initialize() {
  _firstPosition = transform().position();
  // The height held during travel is taken from where the machine stands now, so it must be in
  // place before this call.
  _yPosition = _firstPosition.y;
  if (engine::Transform* t = transform().find("IceCreamFilter")) _iceCreamFilter = &t->object();
  _pieceChecker = 0;
  look = engine::LookMode::none;
  speed = IceCreamGameConfig::MACHINE_SPEED;
}

void CreamMachineMovementController::SetBezierSpline(engine::Spline* bezierSpline) {
  set_spline(bezierSpline);
}

void CreamMachineMovementController::GenerateCream(toys::CreamType creamType) {
  // Holding calls this every frame, but travel time sets the pace. At the default 0.15, frames of
  // 0.02 seconds reach 0.14 after seven and 0.16 after eight, so the piece drops then. The count
  // restarts at 0 and the extra 0.01 is not carried over.
  if (_pieceChecker <= IceCreamGameConfig::SMOOTHNESS) return;
  _pieceChecker = 0;
  engine::Object* nozzle = _iceCreamFilter.get();
  run_all(OnCreamGenerated, creamType, spline(), nozzle ? &nozzle->transform() : &transform());
}

void CreamMachineMovementController::UpdateHeightPosition() {
  engine::Vec3 p = transform().position();
  p.y = _yPosition;
  transform().set_position(p);
}

void CreamMachineMovementController::update() {
  if (!_isActive || !spline()) return;
  const float dt = engine().time().delta_time();
  walk(dt);
  // The walk may have finished the level and so stopped the machine: its height holds all the same.
  _pieceChecker += dt;
  UpdateHeightPosition();
}

// --- Scoring and the layers ---

float CreamPercentageManager::CalculatePercentage(const std::vector<CreamInfo>& level) {
  // Each match is worth 100 / n; counted first and scaled once, so a level
  // whose every piece matched reads exactly 100 rather than a hair under it.
  const size_t n = _creamInfos.size();
  // With 4 pieces recorded and 3 in their layer's flavour the result is 100 * 3 / 4 = 75; with
  // none recorded it is 0. A piece counts once as long as the level has one entry per layer.
  size_t matches = 0;
  for (const CreamInfo& layer : level)
    for (const CreamInfo& piece : _creamInfos)
      if (piece.Layer == layer.Layer && piece.CreamType == layer.CreamType) ++matches;
  _creamInfos.clear();
  return n > 0 ? float(100.0 * double(matches) / double(n)) : 0.0f;
}

void CreamMachineCreamController::OnInstaller(IceCreamBase& iceBase, PlayerView& playerView,
                                              GameFinishedPopUp& gameFinishedPopUp) {
  _currentIceCream = &iceBase;
  _playerView = &playerView;
  _gameFinishedPopUp = &gameFinishedPopUp;
  _creamPercentageManager = {};
  const engine::Handle<CreamMachineCreamController> self(this);
  LevelEvents::SubscribeEvent(LevelEventType::ON_FINISHED, [self] {
    if (!self) return;
    self->_currentLayer = 0;
    self->UpdateLayer();
  });
}

// Call once per movement controller: a second call would add the callbacks again, and one finished
// path would then advance two layers.
void CreamMachineCreamController::Initialize(CreamMachineMovementController& movement) {
  _creamMachineMovementController = &movement;
  _currentLayer = 0;
  const engine::Handle<CreamMachineCreamController> self(this);
  movement.OnPathCompleted.push_back([self] {
    if (self) self->UpdateLayer();
  });
  movement.OnCreamGenerated.push_back([self](toys::CreamType type, engine::Spline* bezier, engine::Transform* filter) {
    if (self) self->GeneratedCream(type, bezier, filter);
  });
  UpdateLayer();
}

void CreamMachineCreamController::UpdateLayer() {
  IceCreamBase* base = _currentIceCream.get();
  if (!base) return;
  const int layer = _currentLayer;
  // From here _currentLayer is one past the layer being filled, which is why GeneratedCream
  // subtracts 1.
  ++_currentLayer;
  CreamSpline* cream = base->CreamSplineManager.GetCreamByLayer(layer);
  // When layer 10 completes, layer is 11 and this raises ON_FINISHED, whose subscriber resets
  // _currentLayer and calls UpdateLayer again. That inner call puts the walker on layer 0's curve;
  // with no curve for layer 11, the outer call leaves it there.
  CheckLevelStatus();
  CreamMachineMovementController* walker = _creamMachineMovementController.get();
  if (cream && walker && cream->spline()) {
    walker->set_t(0);
    walker->SetBezierSpline(cream->spline());
  }
}

void CreamMachineCreamController::CheckLevelStatus() {
  // While layer 10 fills, _currentLayer is 11 and the level goes on; only the step to 12 ends it.
  if (_currentLayer <= kIceCreamLayers) return;
  // The score is set before the event goes out, so subscribers find it ready on the pop-up.
  // Working it out also empties the records for the next level.
  if (GameFinishedPopUp* popup = _gameFinishedPopUp.get()) {
    const IceCreamBase* base = _currentIceCream.get();
    popup->CurrentPercentage = _creamPercentageManager.CalculatePercentage(
        base ? base->CreamSplineManager.GetIceCreamInfos() : std::vector<CreamInfo>{});
  }
  LevelEvents::InvokeEvent(LevelEventType::ON_FINISHED);
}

void CreamMachineCreamController::GeneratedCream(toys::CreamType creamType, engine::Spline* bezier,
                                                 engine::Transform* iceCreamFilter) {
  CreamPiecePoolManager* pool = kit::GenericSingleton<CreamPiecePoolManager>::Instance();
  CreamPiece* piece = pool ? pool->GetCreamAvailableCream(creamType) : nullptr;
  const CreamMachineMovementController* walker = _creamMachineMovementController.get();
  const float t = walker ? walker->t() : 0;
  if (piece) {
    engine::Transform& pt = piece->transform();
    pt.set_euler_angles({-90, 0, 0});
    if (iceCreamFilter) pt.set_position(iceCreamFilter->position());
    // The target is the curve point at the moment of the drop; the machine travels on while the
    // piece is in the air. Without a valid curve the piece gets no flight.
    if (bezier && bezier->valid()) piece->FlyTo(bezier->point(t), engine::Spline::look_rotation(bezier->tangent(t)), 3);
  }
  // Recorded even when the pool gave no piece, so the score does not depend on what could be
  // shown.
  _creamPercentageManager.AddCurrent(CreamInfo{_currentLayer - 1, creamType});
  if (PlayerView* view = _playerView.get()) view->UpdateProgressBar(t * IceCreamGameConfig::SMOOTHNESS);
}

}  // namespace toys
