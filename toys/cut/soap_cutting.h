#pragma once
// The soap cutting toy: the player slides a knife back and forth through a bar
// of soap made of small pieces. Every piece the blade touches breaks loose
// with a push, a cutting sound and a pulse. Each push through the bar and
// return lowers the knife one layer; the third push finishes the bar, and the
// next unlocked kind is placed on the other of two stands while the camera
// swings over to it. A row of buttons chooses the kind; two are free, the
// others come with a rewarded ad.
//
// The camera's animator calls CamMoving(1) as a swing starts, KnifePos on the
// way and CamMoving(0) and checkbtns as it ends (its animation events).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/collider_pointer_events.h"
#include "engine/physics3d/contacts3d.h"
#include "shell/item_collection.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace toys {

// The tag of the blade's collider: the pieces break only for it.
inline constexpr const char* kSoapKnifeTag = "Keys";
// Knife height of a fresh bar, and how much each completed pass lowers it.
inline constexpr float kSoapTopLayer = 0.3f;
inline constexpr float kSoapLayerStep = 0.1f;
// The knife's travel along z.
inline constexpr float kSoapKnifeMinZ = 0.1f;
inline constexpr float kSoapKnifeMaxZ = 2.271f;
inline constexpr int kSoapPasses = 3;

class Soap;

// One cuttable piece of a bar: kinematic until the blade touches it.
class EachSoapPiece : public engine::Cloneable<EachSoapPiece>, public engine::ContactListener3D {
 public:
  engine::Handle<engine::Rigidbody> _rigid;
  engine::Handle<engine::Collider> _col;
  bool isCollided = false;
  // A solid shape switched on when the piece is cut, so the loose piece lands
  // on what lies below it; a whole piece is only its trigger (may be empty).
  engine::Handle<engine::Collider> solid;

  void on_trigger_enter(engine::Collider& other) override;
};

// On each soap template: its pieces (its direct children) and where the knife
// counts as through and back. A piece's trigger sits on the piece or on one of
// its children.
class Soap : public engine::Cloneable<Soap> {
 public:
  std::vector<engine::Handle<EachSoapPiece>> _eachSoapPiece;
  float minPos = 0.3f;  // a push at or below this knife z is through the bar
  float maxPos = 2.1f;  // a return at or above it is back

 protected:
  void awake() override;
};

// On each soap template: a static box under the knife's layer. The layers
// below it are still whole (their pieces are triggers alone), and loose
// pieces rest on it.
class SoapSupport : public engine::Cloneable<SoapSupport> {
 public:
  float bottom = 0;              // the bar's underside, in the bar's space
  engine::Vec2 footprint{0.0f};  // across x, along z
  float mid_z = 0;               // the bar's middle along z, in the bar's space

 protected:
  void update() override;

 private:
  float shown_top_ = -1;
};

// The empty marker on the knife.
class KnifeForSoap : public engine::Cloneable<KnifeForSoap> {};

class SoapCuttingController : public engine::Behaviour {
 public:
  static inline engine::Handle<SoapCuttingController> instance;

  // --- Editor-set ---
  engine::Handle<engine::Object> _knife;
  std::vector<engine::Handle<engine::Object>> _knifePos;  // knife anchor per stand
  std::vector<engine::Handle<engine::Object>> soaps;      // one template per kind
  std::vector<engine::Handle<engine::Object>> _soapPos;   // the two stands
  float Ypos = kSoapTopLayer;
  engine::Handle<engine::Animator> cam_anim;
  engine::Handle<engine::AudioSource> _audioSource;
  std::vector<engine::ClipPtr> _cutSfx;
  engine::ClipPtr clickfx;
  std::vector<engine::Handle<engine::Object>> _selectionBtns;  // child 0: the lock badge
  // Soap crumbs burst where a piece breaks (may be empty).
  engine::Handle<engine::ParticleSystem> crumbs;

  // --- State ---
  bool isPause = false;
  engine::Handle<Soap> _soap;
  bool isCamMove = false;
  engine::Handle<engine::Object> obj;
  engine::Handle<engine::Object> _lastSoap;
  int knifeIndex = 0;
  int currentIndex = 0;
  int selectionindex = 0;
  bool isLoop = false;

  SoapCuttingController();
  ~SoapCuttingController() override;

  void SpawnNewSoap(int index);
  void StartSpawn(int index);
  void Selection(int index);
  void UnlockNewFan();
  void Next();
  void KnifePos();
  void CamMoving(int index);
  void checkbtns();
  void SoundFx(const engine::ClipPtr& clip);
  void Vibration();

  // The item row ("Soap" followed by the index).
  [[nodiscard]] shell::ItemCollection& items() { return items_; }
  // A cut piece's burst of crumbs.
  void Crumbs(const engine::Vec3& at);

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  void place_new_bar();
  void set_buttons_enabled(bool on);
  engine::Routine _canMOve();

  shell::ItemCollection items_{"Soap"};
};

// On the knife's grab collider: the press, drag and release of the knife.
class KnifeDrag : public engine::Cloneable<KnifeDrag>, public engine::PointerListener {
 public:
  bool is_allowed_to_return = true;
  engine::Handle<engine::Object> obj;   // the knife that moves
  engine::Handle<engine::Object> main;  // shown on the return stroke
  engine::Handle<SoapCuttingController> _soapCuttingController;
  float savedValue = 0;
  bool isback = false;
  int index = 0;
  bool ismove = false;

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

  // One drag step to the screen point (pixels); the drag events call it.
  void DragTo(engine::Vec2 screen);

 private:
  engine::Routine _spawnAgain();
};

}  // namespace toys
