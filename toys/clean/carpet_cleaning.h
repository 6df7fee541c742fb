#pragma once
// Carpet cleaning: a rolled rug slides in, a swipe over the roll unrolls it,
// and four tools in turn clean its four dirt layers (each an erase mask
// worked down from full under the tool). When at most 30 % of a layer is
// left the rest goes at once, the tool goes home once the finger lifts and
// the next comes in; the fourth (the water) wets the rug as it rinses. After
// the fourth the rug sparkles and slides away, a second rug comes, and after
// the second the scene starts over.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine {
class AudioSource;
class BoxCollider2D;
class Object;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine
namespace kit {
class EraseMask;
class EraseProgress;
}  // namespace kit

namespace toys {

inline constexpr int kCarpetTools = 4;

// One rug and what belongs to it (set by the scene).
struct Carpets {
  std::string name;
  engine::Handle<engine::Object> Carp;  // slides in to local x = 0, out to -17
  std::array<engine::Handle<kit::EraseMask>, kCarpetTools> eraseMaskmanger;
  std::array<engine::Handle<kit::EraseProgress>, kCarpetTools> _EaraseProgress;
  engine::Handle<engine::SpriteRenderer> hideCover;  // shown once unrolled, hidden once the layers are filled
  engine::Handle<engine::BoxCollider2D> carpBox;     // on while a swipe may unroll the rug
  std::array<engine::Handle<engine::Object>, kCarpetTools> tools;
  std::array<engine::Vec3, kCarpetTools> toolPos{};    // working places (local)
  std::array<engine::Vec3, kCarpetTools> intialPos{};  // rest places (local)
  engine::Handle<engine::SpriteRenderer> waterSplash;  // the wet look
};

class CarpetManager : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::Object>> hand;  // hint hands, one per rug
  std::vector<Carpets> carpet;
  int selectCarpet = 0;
  int toolNum = 0;  // 0..3, 4 once the rug is finished
  engine::Handle<engine::ParticleSystem> starPlay, CarpetOpenParticle;
  engine::Handle<engine::AudioSource> AudioSourceOneShot, AudioSourceLoop;
  std::vector<engine::ClipPtr> AudioClipOneShot;  // 0 unroll, 1 rug finished
  std::vector<engine::ClipPtr> AudioClipLoop;     // work sound per tool
  float waterValue = 0;
  engine::Vec2 startPos{0.0f}, endPos{0.0f};

  void tap(engine::Vec2 pos);
  void AnimaDone();
  void InitStart();
  void PaintProgress(float progress);
  void endDone();
  void playOneClip(int num);
  void playOneLoopClip(int num);

  [[nodiscard]] Carpets& current() { return carpet[size_t(selectCarpet)]; }
  // Seconds the rug takes to slide, and what the delays wait.
  static constexpr float kSlide = 1.0f, kSlideDelay = 0.5f, kToolIn = 0.5f;

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  engine::Routine delayDone();
  void slide_in(int rug);
  bool unrolling_ = false;
};

// Forwards the end of the unrolling to the manager.
class CarpAnimEvent : public engine::Behaviour {
 public:
  engine::Handle<CarpetManager> manager;
  void done();
};

class CarpetDrag : public engine::Behaviour {
 public:
  // Follows the finger only while it is the tool in turn; every tool starts
  // not draggable and waits to be brought in.
  bool is_dragable = false;
  engine::Vec3 old_position{0.0f};
  engine::Vec3 offset{0.0f};
  bool isVibration = false;
  bool isAnim = false;
  engine::Handle<engine::Behaviour> anim;  // enabled while held
  bool isDone = false;
  engine::Vec3 startPos{0.0f};  // the rest place (world), taken at start
  engine::Handle<CarpetManager> carpMange;
  engine::Handle<engine::ParticleSystem> _particle;
  engine::Handle<engine::Object> WaterParticle, WaterHitParticle;
  engine::Handle<engine::ParticleSystem> WaterTrailParticle;
  bool isParticle = false;
  engine::Handle<engine::Object> mask;
  bool isSurfPart = false;
  engine::Handle<engine::ParticleSystem> surf, surf2;
  engine::Handle<kit::EraseMask> _eraseMask;
  float DragSpeed = 1;
  float DragAmplificationFactor = 1.5f;
  engine::Handle<engine::Object> ClampHorizontalMin, ClampHorizontalMax, ClampVerticalMin, ClampVerticalMax;
  engine::Vec3 curScreenPoint{0.0f}, curPosition{0.0f};

  // The release: effects off, and a finished tool sent home (once).
  void forUpMouse();
  [[nodiscard]] bool held() const { return held_; }
  [[nodiscard]] bool returning() const { return returning_; }

 protected:
  void start() override;
  void update() override;

 private:
  void press();
  void hold();
  void go_home();
  [[nodiscard]] engine::Vec3 pointer_world() const;
  bool held_ = false;
  bool returning_ = false;
};

}  // namespace toys
