#pragma once
// Mirror cleaning: one dirty mirror wiped clean with a finger, a wiping sound
// that swells while the finger moves over the mirror, and a bar of mirrors
// (the first two free, the others unlocked by a rewarded ad). The dirt itself
// lives on each mirror (an erase mask with its looks); this behaviour only
// chooses the mirror and drives the sound.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "shell/item_collection.h"

namespace engine {
class AudioSource;
class Object;
class Transform;
}  // namespace engine

namespace toys {

// "mirror0", "mirror1", ...; the stored selection is "Mirror".
inline constexpr const char* kMirrorPrefix = "mirror";
inline constexpr const char* kMirrorKey = "Mirror";

class CleaningMirror : public engine::Behaviour {
 public:
  CleaningMirror();

  engine::Handle<engine::Object> bg_sp;                 // scaled to fill the screen at start
  engine::Handle<engine::AudioSource> bolt_fx;          // the looping wiping sound, volume 0..1
  std::vector<engine::Handle<engine::Object>> mirrors;  // one per item; one active
  // Child i is mirror i's button; its child 0 is the lock badge.
  engine::Handle<engine::Transform> btn_transform;
  int selectIndex = 0;

  // The stored selection ("Mirror"); an index that names no mirror reads 0.
  [[nodiscard]] int selectedIndex();
  void set_selectedIndex(int index);

  void PopItsSelection(int _index);
  void Rewarded();
  void PopEnable(int index);
  void Restart();
  // Starts one fade of the wiping sound up (true) or down (false).
  void LoopSoundFx(bool b);

  [[nodiscard]] shell::ItemCollection& items() { return items_; }
  [[nodiscard]] int running_fades() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  struct Fade {
    float from = 0;
    float p = 0;
    bool up = false;
    bool running = false;
    long long started = 0;  // the frame it began in
  };
  void wiping_sound();
  void run_fades(float dt);
  // What choosing an unlocked mirror does: stored, then shown.
  void choose(int index);

  shell::ItemCollection items_;
  // Fades run side by side, each writing the volume every frame; the newest
  // writes last. One starts at most every frame and each lasts 0.2 s.
  std::array<Fade, 24> fades_{};
  size_t next_fade_ = 0;
  long long frame_ = 0;
};

}  // namespace toys
