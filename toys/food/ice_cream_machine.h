#pragma once
// The soft-serve machine: the target ice cream as a stack of spiral layer
// curves, each asking for a flavour; two flavour buttons held to dispense;
// the machine head travelling the current layer's curve and dropping cream
// pieces onto it from a pool; and the scoring of a finished level by the
// share of pieces that had their layer's flavour.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/spline/spline_walker.h"
#include "engine/ui/pointer_events.h"
#include "toys/food/ice_cream_levels.h"

namespace engine {
class AudioSource;
class Spline;
}  // namespace engine

namespace toys {

class PlayerView;
class GameFinishedPopUp;

// On each layer curve, beside its spline: the layer number and the flavour it asks for.
class CreamSpline : public engine::Cloneable<CreamSpline> {
 public:
  toys::CreamInfo CreamInfo;
  [[nodiscard]] engine::Spline* spline() const;
};

class CreamSplineManager {
 public:
  std::vector<engine::Handle<CreamSpline>> _iceCreamSplines;

  // The first curve of that layer, or null.
  [[nodiscard]] CreamSpline* GetCreamByLayer(int layer) const;
  // Every curve's record, in curve order.
  [[nodiscard]] std::vector<CreamInfo> GetIceCreamInfos() const;
  // For each entry, the first curve of its layer takes its flavour.
  void UpdateCreamInfos(const std::vector<CreamInfo>& creamInfos);
};

// The target ice cream: the cone and its layer curves.
class IceCreamBase : public engine::Cloneable<IceCreamBase> {
 public:
  toys::CreamSplineManager CreamSplineManager;
  // Collects the layer curves among the active children, in child order.
  void Initialize();
};

class CreamPiece : public engine::Cloneable<CreamPiece> {
 public:
  bool IsActive = false;
  toys::CreamType CreamType = toys::CreamType::NONE;
  // Shows the piece and counts it towards the run's end.
  void Activate();
  void Deactivate();

  // Flies from where it is to `to`, turning to `facing`, easing out over
  // `seconds`. The piece steps its own flight, so a cone full of cream in the
  // air costs no tweens; it rests once it has landed.
  void FlyTo(const engine::Vec3& to, const engine::Quat& facing, float seconds);
  [[nodiscard]] bool flying() const { return enabled(); }

 protected:
  void update() override;

 private:
  engine::Vec3 from_{0.0f}, to_{0.0f};
  engine::Quat from_rotation_{1, 0, 0, 0}, to_rotation_{1, 0, 0, 0};
  float seconds_ = 0, elapsed_ = 0;
};

// The pool of cream pieces: the pre-placed ones among its children and copies
// of the template when they run out. Pieces stay out until the scene goes.
class CreamPiecePoolManager : public engine::Cloneable<CreamPiecePoolManager> {
 public:
  static constexpr const char* CREAM_PATH = "CreamPiece";
  engine::MaterialPtr _chocolateMaterial, _vanillaMaterial;
  std::vector<engine::Handle<CreamPiece>> _creamPieces;
  engine::Handle<engine::Object> _creamPiece;  // the template

  void Initialize();
  [[nodiscard]] CreamPiece* GetCreamAvailableCream(toys::CreamType creamType);
  void DeactivateWholePool() {}
};

// One flavour button: held, it calls its holding callbacks every frame and
// sounds the dispenser; a block of input lets go of it until the block ends.
class CreamButton : public engine::Cloneable<CreamButton>,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler {
 public:
  toys::CreamType CreamType = toys::CreamType::NONE;
  std::vector<std::function<void()>> OnButtonHolding;
  std::vector<std::function<void()>> OnButtonReleased;
  bool IsActive = true;
  bool _isHolding = false;
  bool check = false;  // a finger is down on the button
  engine::Handle<engine::AudioSource> cone;

  void on_pointer_down(engine::PointerEventData& data) override;
  void on_pointer_up(engine::PointerEventData& data) override;

 protected:
  void update() override;
  // A button that goes away (the run's end hides it) lets go of what it held.
  void on_disable() override;

 private:
  void release();
  void play_cone();
  void stop_cone();
};

class PlayerInputController : public engine::Cloneable<PlayerInputController> {
 public:
  std::vector<engine::Handle<CreamButton>> _creamButtons;

  // Buttons on at ON_STARTED, off at ON_FINISHED.
  void Initialize();
  void ChangeButtonStatus(bool status);
  void SubscribeHoldingEvent(std::function<void()> action);
  void SubscribeReleasingEvent(std::function<void()> action);
  void SubscribeHoldingEvent(toys::CreamType creamType, std::function<void()> action);
  void SubscribeReleasingEvent(toys::CreamType creamType, std::function<void()> action);

 private:
  [[nodiscard]] CreamButton* first_of(toys::CreamType creamType) const;
};

class CreamMachineMovementController;
class CreamMachineCreamController;

// On the machine: its two controllers and the two flavour levers.
class CreamMachineBase : public engine::Cloneable<CreamMachineBase> {
 public:
  engine::Handle<engine::Object> _chocolateStick, _vanillaStick;
  engine::Handle<PlayerInputController> _playerInputController;
  engine::Handle<CreamMachineMovementController> _creamMachineMovementController;
  engine::Handle<CreamMachineCreamController> _creamMachineCreamController;

  void OnInstaller(PlayerInputController& playerInputController);
  void Initialize();
  void InputEventsSubscriptions();
};

// The machine's travel along the current layer's curve while a button is
// held, at its own height, and the pace of the pieces it drops.
class CreamMachineMovementController : public engine::Cloneable<CreamMachineMovementController, engine::SplineWalker> {
 public:
  // Called with the flavour, the curve and the nozzle for every piece to drop.
  std::vector<std::function<void(toys::CreamType, engine::Spline*, engine::Transform*)>> OnCreamGenerated;
  engine::Handle<PlayerInputController> _playerInputController;
  engine::Vec3 _firstPosition{0.0f};
  engine::Handle<engine::Object> _iceCreamFilter;  // the nozzle
  float _pieceChecker = 0;                         // seconds of travel since the last piece
  float _yPosition = 0;
  bool _isActive = false;

  void OnInstaller(PlayerInputController& playerInputController);
  void Initialize();
  void SetBezierSpline(engine::Spline* bezierSpline);
  void MoveAroundCurve() { _isActive = true; }
  void Stop() { _isActive = false; }
  void GenerateCream(toys::CreamType creamType);
  void UpdateHeightPosition();

 protected:
  void update() override;
};

// One record per dropped piece, scored when the level ends.
class CreamPercentageManager {
 public:
  std::vector<CreamInfo> _creamInfos;

  void AddCurrent(const CreamInfo& creamInfo) { _creamInfos.push_back(creamInfo); }
  // The share, in percent, of the recorded pieces whose flavour matched their layer; clears the records.
  float CalculatePercentage(const std::vector<CreamInfo>& level);
};

// Drops the pieces, moves the machine from layer to layer and finishes the level.
class CreamMachineCreamController : public engine::Cloneable<CreamMachineCreamController> {
 public:
  engine::Handle<PlayerView> _playerView;
  engine::Handle<GameFinishedPopUp> _gameFinishedPopUp;
  engine::Handle<IceCreamBase> _currentIceCream;
  int _currentLayer = 0;
  engine::Handle<CreamMachineMovementController> _creamMachineMovementController;
  CreamPercentageManager _creamPercentageManager;

  void OnInstaller(IceCreamBase& iceBase, PlayerView& playerView, GameFinishedPopUp& gameFinishedPopUp);
  void Initialize(CreamMachineMovementController& creamMachineMovementController);
  void UpdateLayer();
  void GeneratedCream(toys::CreamType creamType, engine::Spline* bezier, engine::Transform* iceCreamFilter);
  void CheckLevelStatus();
};

}  // namespace toys
