#pragma once
// The slime toy: a ball of slime in a net, made of soft parts that swell.
// A press on the slime squelches and swells every part but the one under the
// finger for as long as the finger stays; sliding off the slime onto the spin
// handle around it spins the ball with the finger, and sliding over the
// parts buzzes the phone. A row of colour buttons recolours the goo (the
// first three colours are free, the others come with a rewarded ad: the
// "color" item collection), and the spin button lets the ball turn by itself.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "kit/rotate_blend.h"
#include "shell/item_collection.h"

namespace engine {
class AudioSource;
}

namespace toys {

// The key prefix of the colours' unlocks ("color0", "color1", ...) and the
// switch of the automatic turn.
inline constexpr const char* kSlimeColorPrefix = "color";
inline constexpr const char* kRotaterKey = "Rotater";
// The tags of the soft parts and of the spin handle.
inline constexpr const char* kSlimePartTag = "Rotate_BlendShape";
inline constexpr const char* kSpinHandleTag = "Cube";
// The backdrop's size in world units at its unit scale, which the start
// scales to the camera's view.
inline constexpr float kSlimeBackdropWidth = 10.7f, kSlimeBackdropHeight = 17;

class SlimeWireController : public engine::Behaviour {
 public:
  // How far a press reaches into the scene from the camera.
  static constexpr float kReach = 15;
  // The automatic turn about the world's vertical axis, while "Rotater" reads
  // 1: half a turn in six seconds, whatever the frame rate.
  static constexpr float kAutoTurnDegreesPerSecond = 30;

  SlimeWireController();

  // --- Editor-set ---
  engine::Handle<engine::Object> bg_sp;                               // the backdrop, scaled to the screen at start
  engine::Handle<engine::Object> Rotater_obj;                         // what turns
  engine::MaterialPtr _m;                                             // the goo; its colour is the slime's
  std::vector<engine::Color> _colors;                                 // the colour items, in button order
  std::vector<engine::Handle<kit::Rotate_Blend>> _rotate_blendShape;  // every soft part
  // Child i is colour i's button; its child 0 is the lock badge.
  engine::Handle<engine::Object> btn_transform;
  engine::ClipPtr slimefx;
  engine::Handle<engine::AudioSource> audiosource;
  float rotationSpeed = 6;  // degrees per unit of pointer axis
  int selectedIndex = 0;    // the colour asked for last

  // --- State ---
  float xrot = 0;  // the automatic turn's step this frame, in degrees
  engine::Vec3 mouseDelta{0.0f}, lastMousePosition{0.0f};
  bool isRotate = false;                         // the finger spins the ball
  bool isblend = false;                          // the slime is squeezed
  engine::Handle<engine::Object> obj, startObj;  // what the press hit

  // --- Operations ---
  // Colour button _index.
  void PopItsSelection(int _index);
  // The rewarded callback.
  void Rewarded();
  // The spin button: the automatic turn on or off.
  void StartRot();
  // Swells every part but those named as `pressed`.
  void BlendAll(const engine::Object* pressed);
  // Lets every part sink back.
  void BlendAllDecrease();
  // Plays `clip` once when the sound is on.
  void SoundFx(const engine::ClipPtr& clip);

  // The colour the goo shows (-1 before the start).
  [[nodiscard]] int shownIndex() const { return shown_; }
  [[nodiscard]] const shell::ItemCollection& items() const { return items_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  // Lets go of the slime: no spin, no squeeze, every part sinking back.
  void Release();
  void ApplyColor(int index);
  void Spin(engine::Vec2 pointer, engine::Vec2 moved);

  shell::ItemCollection items_;
  int shown_ = -1;
};

}  // namespace toys
