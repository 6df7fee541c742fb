/*
 * Brings the visible parts into line with the game state late in each frame. The card and button
 * looks poll the machine's objects and remember what they last showed, so pictures are touched
 * only on a change. The pop-up entrance instead runs each time it is enabled.
 */
#include "toys/food/ice_cream_looks.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "shell/switches.h"
#include "toys/food/ice_cream_art.h"
#include "toys/food/ice_cream_machine.h"

namespace toys {

void TargetCard::late_update() {
  const IceCreamBase* base = iceCream.get();
  if (!base) return;
  shown_.resize(bands.size(), -1);
  for (const auto& s : base->CreamSplineManager._iceCreamSplines) {
    if (!s) continue;
    const int layer = s->CreamInfo.Layer;
    if (layer < 0 || layer >= int(bands.size())) continue;
    const int type = int(s->CreamInfo.CreamType);
    if (shown_[size_t(layer)] == type) continue;
    shown_[size_t(layer)] = type;
    if (engine::UiImage* b = bands[size_t(layer)].get())
      b->color = s->CreamInfo.CreamType == CreamType::NONE ? engine::rgb(0xE0E0E6)
                                                           : ice_art::flavour_color(s->CreamInfo.CreamType);
  }
  const CreamMachineCreamController* c = cream.get();
  // _currentLayer is one past the layer being filled: while layer 3 fills it reads 4, so the
  // marker goes to band 3. With no controller the result is -1, which hits the range check below.
  const int layer = c ? c->_currentLayer - 1 : -1;
  if (layer == marked_ || !marker) return;
  marked_ = layer;
  if (layer < 0 || layer >= int(bands.size()) || !bands[size_t(layer)]) return;
  auto& at = engine::RectTransform::of(bands[size_t(layer)]->object());
  auto& m = engine::RectTransform::of(*marker);
  m.set_anchored_position({m.anchored_position().x, at.anchored_position().y});
}

void CreamButtonLook::late_update() {
  const CreamButton* b = button.get();
  engine::UiImage* f = face.get();
  if (!b || !f) return;
  // A finger resting on a button that has been switched off does not count as held.
  const int held = b->check && b->IsActive ? 1 : 0;
  if (held == shown_) return;
  shown_ = held;
  f->sprite = held ? down : up;
  f->object().transform().set_local_scale(engine::Vec3(held ? 0.94f : 1.0f));
}

void PopUpEntrance::on_enable() {
  if (engine::Object* c = card.get()) {
    // Shrinking first lets the pop play again on every showing; OutBack swings slightly past full
    // size before settling.
    c->transform().set_local_scale(engine::Vec3(0.6f));
    engine().service<engine::Tweens>().scale(*c, 1.0f, 0.35f).set_ease(engine::Ease::OutBack);
  }
  shell::play_if_sound_on(engine(), chime.get());
}

}  // namespace toys
