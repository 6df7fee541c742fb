#pragma once
// How a peeled film leaves: the moment the film comes off its device, the
// curled film lifts away from where it lay, turning and fading as it flies
// off, and a glint runs across the bare screen. The book leaves the film's
// face on the screen's place once a turn is done; the flight takes it away.
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"

namespace engine {
class UiImage;
}  // namespace engine

namespace kit {
class Book1;
}  // namespace kit

namespace toys {

class FilmFlight final : public engine::Cloneable<FilmFlight> {
 public:
  // --- Editor-set ---
  engine::Handle<kit::Book1> film;
  engine::Handle<engine::UiImage> flyingFilm;  // the film's underside, hidden, sized as the film, pivot bottom left
  engine::Handle<engine::UiImage> glint;       // a band of light in a mask over the screen, hidden
  float glintTravel = 0;                       // how far it runs, left to right
  engine::Vec2 flight{-520, 760};              // where the film flies, from where it lay
  float flightTurn = 32;                       // degrees it turns on the way
  float flightSeconds = 0.6f;
  float glintSeconds = 0.45f;

  [[nodiscard]] bool flown() const { return started_; }

 protected:
  // After the frame's routines, where a turn finishes: the face never shows again.
  void late_update() override;

 private:
  void launch(kit::Book1& book);
  void fly(float dt);
  bool started_ = false;
  float time_ = 0;
  engine::Vec3 from_{0.0f};
  float from_angle_ = 0;
  engine::Vec3 glint_from_{0.0f};
};

}  // namespace toys
