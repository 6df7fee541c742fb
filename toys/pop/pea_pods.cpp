/*
 * Turns a finger held on the screen into taken peas, at most one per frame. The update step finds
 * a pea under the touch and passes it to TakePea, which swaps the pictures, starts the hop and
 * counts; the fifth count starts a drop tween, and that tween's end callback fills the slot with a
 * new pod. The left and right handles tie the steps together: they decide whether a pea can be
 * taken, which way it flies and which counter it feeds.
 */
#include "toys/pop/pea_pods.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// The hop of a taken pea: how high and how many bounces on its way out.
constexpr float kHopHeight = 0.7f;  // in the pods' parent space
// How far below its seat the pea lands, in the same space as the hop height.
constexpr float kHopFall = 0.6f;
constexpr int kHops = 1;

}  // namespace

void PeasPopScript::start() {
  left = MakePod(true, kRestY);
  right = MakePod(false, kRestY);
  if (engine::Text* t = countText.get()) t->text = std::to_string(countPeas);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// Returns null when that side's template is unset; the slot then stays empty and the other side
// plays on.
engine::Object* PeasPopScript::MakePod(bool is_left, float y) {
  const engine::Object* tmpl = (is_left ? leftPeas : rightPeas).get();
  if (!tmpl) return nullptr;
  engine::Object* under = parent.get();
  engine::Object* pod = engine().instantiate(*tmpl, under ? &under->transform() : nullptr);
  pod->transform().set_local_position({is_left ? kLeftX : kRightX, y, 0});
  pod->set_active(true);
  return pod;
}

void PeasPopScript::update() {
  if (ad_panel_open()) return;
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  // Touch 0 alone is read below, so a second finger takes nothing while the first is down.
  if (input.touch_count() == 0) return;
  // Held down: landing, sliding or resting all count; a lift does not.
  const engine::Touch& touch = input.get_touch(0);
  if (touch.phase == engine::TouchPhase::ended || touch.phase == engine::TouchPhase::canceled) return;
  PeaOpen* pea = PeaAt(touch.position);
  if (!pea) return;
  // Not null here: PeaAt returns a pea only if its parent is the left or right pod.
  engine::Transform* pod = pea->transform().parent();
  TakePea(*pea, pod->object());
  if (engine::Text* t = countText.get()) t->text = std::to_string(countPeas);
}

PeaOpen* PeasPopScript::PeaAt(engine::Vec2 screen) {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return nullptr;
  const engine::Vec3 world = cam->screen_to_world(engine::Vec3(screen, 0));
  // Anything else under the finger (a pod's own shape, a backdrop) is no pea.
  for (engine::Collider2D* hit : engine().service<engine::Physics2D>().overlap_point_all(engine::Vec2(world))) {
    // A taken pea's collider is disabled, so a finger resting on its empty place finds nothing
    // there.
    PeaOpen* pea = hit && hit->enabled() ? hit->object().get_component<PeaOpen>() : nullptr;
    engine::Transform* pod = pea ? pea->transform().parent() : nullptr;
    if (pod && (&pod->object() == left.get() || &pod->object() == right.get())) return pea;
  }
  return nullptr;
}

void PeasPopScript::TakePea(PeaOpen& pea, engine::Object& pod) {
  engine::Engine& e = engine();
  if (auto* place = pea.get_component<engine::SpriteRenderer>()) place->enabled = true;
  if (pea.transform().child_count() > 0) {
    engine::Object& flyer = pea.transform().child(0)->object();
    flyer.set_active(true);
    // Must come before the position is read, because the hop's target is in the pods' parent
    // space. It also frees the flyer from its pod: after a fifth pea the pod is destroyed at 0.5
    // s, while the hop lasts 1 s.
    flyer.transform().set_parent(parent ? &parent->transform() : nullptr);
    // Each pod's peas hop outward, away from the other pod.
    const bool is_left = &pod == left.get();
    const engine::Vec3 at = flyer.transform().local_position();
    const engine::Vec3 to(at.x + (is_left ? -kFlyDistance : kFlyDistance), at.y - kHopFall, at.z);
    engine::Object* fly = &flyer;
    e.service<engine::Tweens>()
        .local_jump(fly, to, kHopHeight, kHops, kFlySeconds)
        .set_ease(engine::Ease::Linear)
        .set_target(fly)
        .on_complete([&e, fly] { e.destroy(fly); });
  }
  if (auto* collider = pea.get_component<engine::Collider2D>()) collider->set_enabled(false);
  // The pod gives a little as the pea squeezes out, then springs back.
  pod.transform().set_local_scale({1.06f, 0.97f, 1});
  e.service<engine::Tweens>().scale(&pod, 1.0f, 0.25f).set_ease(engine::Ease::OutBack).set_target(&pod);
  if (engine::AudioSource* source = audioSource.get(); source && AudioClip && shell::sound_on(e))
    source->play_one_shot(AudioClip);
  shell::vibrate_if_on(e);
  if (&pod == left.get()) CountTap(true);
  else if (&pod == right.get()) CountTap(false);
}

void PeasPopScript::CountTap(bool is_left) {
  int& taps = is_left ? countLefttap : countRighttap;
  // With five peas, counts 1 to 4 return here and the fifth goes on. The counter is cleared at
  // once so the next pod on this side starts from zero.
  if (++taps < kPeasPerPod) return;
  taps = 0;
  ++countPeas;
  Drop(is_left);
}

void PeasPopScript::Drop(bool is_left) {
  engine::Object* pod = (is_left ? left : right).get();
  if (!pod) return;
  // The callback runs half a second later, so it holds a handle and does nothing if the script has
  // gone by then.
  const engine::Handle<PeasPopScript> self(this);
  engine().service<engine::Tweens>()
      .local_move_y(pod, kDropY, kDropSeconds)
      .set_ease(engine::Ease::InQuad)
      .set_target(pod)
      .on_complete([self, is_left] {
        if (PeasPopScript* s = self.get()) s->Replace(is_left);
      });
}

void PeasPopScript::Replace(bool is_left) {
  engine::Handle<engine::Object>& slot = is_left ? left : right;
  if (engine::Object* old = slot.get()) engine().destroy(old);
  engine::Object* pod = MakePod(is_left, kEnterY);
  // The slot is set before the fall begins, so the new pod's peas can be taken while it is still
  // coming in.
  slot = pod;
  if (pod)
    engine().service<engine::Tweens>()
        .local_move_y(pod, kRestY, kEnterSeconds)
        .set_ease(engine::Ease::OutBounce)
        .set_target(pod);
}

}  // namespace toys
