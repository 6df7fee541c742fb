#pragma once
// The protector peeling toy: one product box at a time stands in the scene;
// its lid lifts, the player peels the glossy film off the device by dragging
// the film's corner (the page-curl book component turns the film like a
// page), and once the film is off the box packs itself and makes way for the
// next box of the cycle.
//
// The boxes are templates. Each copy carries its own film, so a new box
// always comes with a fresh film to peel. The motions are animations on the
// box's animator: the opening plays as the box arrives; the trigger "Back"
// packs it (its events sound the lid and, at the end, hand over to the next box).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_events.h"
#include "kit/book1.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace toys {

// Seconds from the scene's start to the first box.
inline constexpr float kFirstBoxDelay = 0.25f;

class PeelTheProtector : public engine::Cloneable<PeelTheProtector> {
 public:
  // The live controller; empty once it is gone.
  static inline engine::Handle<PeelTheProtector> instance;

  // --- Editor-set ---
  std::vector<engine::Handle<engine::Object>> Box;  // the box templates, in cycle order

  // --- State ---
  int count = 0;                       // the current box's template
  engine::Handle<engine::Object> obj;  // the current box

  // Makes a copy of Box[count] at the origin, unturned, as the current box.
  void SpawnTheBox();
  // The next template of the cycle (back to the first after the last), then SpawnTheBox.
  void SpawnTheNewGameObject();
  // Packs the current box (its animator's "Back") once its film is off; once
  // per box, however often it is asked, and never a box still under its film.
  void BackPackOfBox();
  // Whether the current box has been sent back already.
  [[nodiscard]] bool packing() const { return packing_; }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  bool packing_ = false;
};

// On each box template, beside its animator.
class Box : public engine::Cloneable<Box> {
 public:
  // --- Editor-set ---
  engine::Handle<engine::AudioSource> audiosource;
  engine::ClipPtr boxOpenClip, boxCloseClip;
  engine::Handle<kit::Book1> film;  // the film on this box's device

  // Animation events.
  void BoxOpenSfx();
  void BoxCloseSfx();
  // The end of the box's sequence: the next box comes and this one goes (once).
  void DestroyTheOwn();
  // The film has come off: the box is done with and packs, if it is still the current one.
  void FilmPeeled();
  // Whether its film is off (a box without one has nothing to peel).
  [[nodiscard]] bool peeled() const;

 protected:
  void awake() override;
  void start() override;

 private:
  void play(const engine::ClipPtr& clip);
  bool gone_ = false;
};

// The film on a box's device: the page-curl book with the film's face, its
// underside and nothing under it as its pages, copied with every box.
class ProtectorFilm final : public engine::Cloneable<ProtectorFilm, kit::Book1> {};

// The film's pull tab: a press there takes the film's corner, the lift of that
// finger lets it go. Presses are refused while the ad panel is up.
class FilmTab final : public engine::Cloneable<FilmTab>,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler {
 public:
  engine::Handle<kit::Book1> film;

  void on_pointer_down(engine::PointerEventData& d) override;
  void on_pointer_up(engine::PointerEventData& d) override;
};

}  // namespace toys
