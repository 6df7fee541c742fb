/*
 * Waits for the book to reach its last page, then plays two timed effects once: the film flying
 * off and a glint crossing the screen. Each late update either polls the book or advances the
 * effects, never both, so motion begins the frame after launch. Start poses captured at launch are
 * the base for every later step.
 */
#include "toys/book/protector_peeling_looks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "kit/book1.h"

namespace toys {

void FilmFlight::late_update() {
  kit::Book1* book = film.get();
  if (!started_) {
    // Without the count test, an empty book at page 0 would launch at once.
    if (book && book->currentPage >= book->TotalPageCount() && book->TotalPageCount() > 0) launch(*book);
    return;
  }
  fly(engine().time().delta_time());
}

void FilmFlight::launch(kit::Book1& book) {
  started_ = true;
  time_ = 0;
  if (book.Left) book.Left->object().set_active(false);
  // The flight starts from the flap's last pose.
  if (engine::UiImage* flying = flyingFilm.get()) {
    if (book.Right) {
      engine::Transform& flap = book.Right->transform();
      flying->transform().set_position(flap.position());
      flying->transform().set_rotation(flap.rotation());
    }
    // Read after the world pose is copied, since fly() offsets from these local values; read
    // earlier, the film would jump back.
    from_ = flying->transform().local_position();
    from_angle_ = flying->transform().local_euler_angles().z;
    flying->object().set_active(true);
  }
  if (engine::UiImage* g = glint.get()) {
    glint_from_ = g->transform().local_position();
    g->object().set_active(true);
  }
}

void FilmFlight::fly(float dt) {
  // The longer effect decides when work stops; each hides its own image at t = 1.
  if (time_ >= std::max(flightSeconds, glintSeconds)) return;
  time_ += dt;
  if (engine::UiImage* flying = flyingFilm.get(); flying && flying->object().active_self()) {
    const float t = std::min(time_ / flightSeconds, 1.0f);
    const float eased = t * t;  // it lifts slowly and then is gone
    flying->transform().set_local_position(from_ + engine::Vec3(flight * eased, 0));
    flying->transform().set_local_euler_angles({0, 0, from_angle_ + flightTurn * eased});
    flying->transform().set_local_scale(engine::Vec3(1 - 0.25f * eased, 1 - 0.25f * eased, 1));
    // Opaque until t = 0.6, then fading: t = 0.8 gives 0.5.
    flying->color.a = std::clamp((1 - t) / 0.4f, 0.0f, 1.0f);
    if (t >= 1) flying->object().set_active(false);
  }
  if (engine::UiImage* g = glint.get(); g && g->object().active_self()) {
    const float t = std::min(time_ / glintSeconds, 1.0f);
    g->transform().set_local_position(glint_from_ + engine::Vec3(glintTravel * t, 0, 0));
    // Zero at both ends, capped at full from about t = 0.2 to 0.8.
    g->color.a = std::min(1.0f, 4 * t * (1 - t) * 1.6f);
    if (t >= 1) g->object().set_active(false);
  }
}

}  // namespace toys
