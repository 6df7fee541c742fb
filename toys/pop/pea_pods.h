#pragma once
// The pea pods toy: two open pods side by side, five peas in each. A finger
// held on the pods takes every pea it touches: the pea's place shows empty
// and the pea hops off sideways with a squeak. A pod emptied drops off the
// bottom and a fresh one drops in from the top; the counter shows the pods
// emptied this visit.
#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace toys {

// Marks a pea: its collider, its empty-place sprite, and as child 0 the pea
// picture that flies off. Only colliders carrying it are taken.
class PeaOpen : public engine::Cloneable<PeaOpen> {};

// The scene's controller.
class PeasPopScript : public engine::Behaviour {
 public:
  static constexpr int kPeasPerPod = 5;
  // Where the pods rest and where they come from and go, in their parent's space.
  static constexpr float kLeftX = -0.72f, kRightX = 0.91f;
  static constexpr float kRestY = 0.93f, kEnterY = 10.1f, kDropY = -10;
  static constexpr float kDropSeconds = 0.5f, kEnterSeconds = 1, kFlySeconds = 1;
  // How far sideways a taken pea hops, from where it sat: off the screen.
  static constexpr float kFlyDistance = 1.0f;

  // --- Editor-set ---
  engine::Handle<engine::AudioSource> audioSource;
  engine::ClipPtr AudioClip;
  engine::Handle<engine::Object> leftPeas, rightPeas;  // the pod templates
  engine::Handle<engine::Object> parent;               // the pods are made under it
  engine::Handle<engine::Text> countText;

  // --- State ---
  engine::Handle<engine::Object> left, right;
  int countPeas = 0;
  int countLefttap = 0, countRighttap = 0;

 protected:
  void start() override;
  void update() override;

 private:
  // The pea under the screen point, if one of the pods in play still holds it.
  [[nodiscard]] PeaOpen* PeaAt(glm::vec2 screen);
  void TakePea(PeaOpen& pea, engine::Object& pod);
  // Counts a pea of the pod on one side; the fifth sends the pod off.
  void CountTap(bool is_left);
  void Drop(bool is_left);
  void Replace(bool is_left);
  [[nodiscard]] engine::Object* MakePod(bool is_left, float y);
};

}  // namespace toys
