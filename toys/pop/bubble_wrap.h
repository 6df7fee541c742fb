#pragma once
// The bubble wrap toy: a sheet of bubbles that pop under a touching or
// sliding finger. Every pop counts up a counter that runs over the whole
// visit; once every bubble of the sheet is popped a chime plays and the sheet
// comes back fresh.
//
// The bubbles are plain sprites with 2D colliders tagged "Pop", the children
// of the sheet. A bubble is popped exactly when its sprite is the popped one.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace toys {

// The collider tag of a bubble.
inline constexpr const char* kPopTag = "Pop";

// The renewal, in seconds after the pop that finished a sheet.
inline constexpr float kSuccessClipDelay = 0.2f;
inline constexpr float kFreshSheetDelay = 1.2f;
inline constexpr float kControlBackDelay = 1.4f;

class BubbleWrapPopController : public engine::Cloneable<BubbleWrapPopController> {
 public:
  // --- Editor-set ---
  engine::Handle<engine::Object> bg_sp;          // scaled to the screen at start
  engine::Handle<engine::Transform> popPanrent;  // the sheet: one bubble per child
  engine::Handle<engine::Text> popcounttxt;
  std::vector<engine::SpritePtr> unpopped_sp;  // the looks of a whole bubble
  engine::SpritePtr popped_sp;
  engine::ClipPtr popclip, success_Clip;
  engine::Handle<engine::AudioSource> audiosource;
  // The air a pop lets go, moved to each popped bubble (none: no burst).
  engine::Handle<engine::ParticleSystem> airParticles;
  int airParticleCount = 14;
  // How far a pop's pitch may wander either way, so a run of pops never sounds alike.
  float popPitchVariation = 0.05f;
  // A popped bubble spreads flat by this fraction at once and springs back (0: it stays still).
  float popSquash = 0.12f;

  // --- State ---
  int popCount = 0;  // bubbles on the sheet
  int index = 0;     // bubbles popped since the scene started, over all sheets
  std::vector<engine::Handle<engine::SpriteRenderer>> bubble_sp;  // in child order
  bool IsControlled = false;

  // Pops the bubble unless it is popped already; the sheet's last one starts the renewal.
  void PopBubble(engine::SpriteRenderer& bubble);
  [[nodiscard]] bool IsPopped(const engine::SpriteRenderer& bubble) const;
  // The counter as shown: a leading "0" up to 9.
  [[nodiscard]] static std::string CounterText(int count);

 protected:
  void start() override;
  void update() override;

 private:
  void ScaleBackground();
  void GiveFreshLooks();
  void StartRenewal();
  void PlayPop();
  void BurstAir(const engine::SpriteRenderer& bubble);
  void Squash(engine::SpriteRenderer& bubble);
};

}  // namespace toys
