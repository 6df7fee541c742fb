#pragma once
// The click pens toy: a retractable ballpoint pen in 3D. A tap on the pen
// clicks it: the push button sinks and the tip comes out (or the button pops
// back and the tip goes in), each with its own click, a pulse and a flash; a
// counter counts every click. While the tip is out, dragging anywhere turns
// the pen, a soft writing sound fades in and a trail follows the tip. A row of
// item buttons chooses the pen; all but the first are unlocked by a rewarded ad.
//
// Per pen object: Pen (its parts and their stops), a 3D collider tagged "Pen".
// Per scene: PenController.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "shell/item_collection.h"

namespace engine {
class AudioSource;
class Text;
class TrailRenderer;
}  // namespace engine

namespace toys {

// The key prefix of the pens' unlocks: "Pens0", "Pens1", ...
inline constexpr const char* kPensPrefix = "Pens";
// The tag of every pen's collider.
inline constexpr const char* kPenTag = "Pen";

class Pen : public engine::Behaviour {
 public:
  engine::Handle<engine::Object> penObj;  // the body that dragging turns
  engine::Handle<engine::Object> top;     // the push button
  engine::Handle<engine::Object> nib;     // the tip
  engine::Handle<engine::Object> hitfx;   // shown on a click
  engine::Handle<engine::TrailRenderer> trail;
  float top_max = 0, top_min = 0;  // local z of the button released / pressed in
  float nib_max = 0, nib_min = 0;  // local z of the tip out / retracted

 protected:
  void on_disable() override;
};

class PenController : public engine::Behaviour {
 public:
  // --- Editor-set ---
  engine::Handle<engine::Object> bg_sp;  // scaled to the screen at start
  engine::Handle<engine::Text> counttxt;
  engine::ClipPtr on_fx, off_fx;
  engine::Handle<engine::AudioSource> audioSource;            // one-shot clicks
  engine::Handle<engine::AudioSource> penWriting_fx;          // the looping writing sound
  float rotationSpeed = 60;                                   // degrees per unit of pointer movement, before the 0.5
  std::vector<engine::Handle<engine::Object>> pens;           // in item order
  std::vector<engine::Handle<engine::Object>> selectionbtns;  // child 1 of each: its lock badge

  // --- State ---
  bool ispressed = false;
  int count = 0;
  engine::Handle<Pen> currentPen;
  bool isRotation = false;
  int selectindex = 0;

  static constexpr float kClickSeconds = 0.1f;
  static constexpr float kTrailSeconds = 1.2f;
  static constexpr float kWritingLoudest = 0.25f;
  static constexpr float kWritingFade = 1.2f;  // volume per second

  PenController();

  // Bound to item button `index`.
  void SelectPen(int index);
  // The reward callback.
  void OnReward();
  // Shows pen `index` only and makes it the current pen.
  void Spawn(int index);
  // Plays `clip` once on audioSource when sound is on.
  void SoundFx(const engine::ClipPtr& clip);

  [[nodiscard]] shell::ItemCollection& items() { return items_; }
  // The item on show, or -1.
  [[nodiscard]] int shown_index() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void click(Pen& pen);
  void clicked_on();
  void clicked_off();
  // Ends the current pen's click tweens where they stand, callbacks unrun.
  void stop_clicks();
  void fade_writing();
  void show_count();

  shell::ItemCollection items_;
};

}  // namespace toys
