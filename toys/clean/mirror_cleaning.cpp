#include "toys/clean/mirror_cleaning.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

CleaningMirror::CleaningMirror() : items_(kMirrorPrefix) {}

int CleaningMirror::selectedIndex() {
  int stored = engine().service<engine::Prefs>().game().get_int(kMirrorKey, 0);
  // A store that names no mirror (or a locked one) shows the first.
  if (stored < 0 || stored >= int(mirrors.size()) || !items_.IsUnlocked(engine(), stored)) stored = 0;
  selectIndex = stored;
  return stored;
}

void CleaningMirror::set_selectedIndex(int index) {
  selectIndex = index;
  engine().service<engine::Prefs>().game().set_int(kMirrorKey, index);
}

void CleaningMirror::awake() {
  items_.set_count(int(mirrors.size()));
  items_.set_selector([this](int index) { choose(index); });
  items_.SetUp(engine());
  expose("Rewarded", [this] { Rewarded(); });
  expose("Restart", [this] { Restart(); });
}

void CleaningMirror::start() {
  if (engine::Object* bg = bg_sp.get()) {
    if (engine::Camera* cam = engine::Camera::main(engine())) {
      const auto& screen = engine().service<engine::Screen>();
      const float h = cam->orthographic_size;
      const float aspect = float(screen.width) / float(std::max(1, screen.height));
      // The background art is 10.7 by 19 world units; z stays 1 (a flat sprite).
      bg->transform().set_local_scale({2 * h * aspect / 10.7f, 2 * h / 19.0f, 1});
    }
  }
  std::vector<engine::Object*> buttons;
  if (engine::Transform* bar = btn_transform.get())
    for (size_t i = 0; i < mirrors.size() && i < bar->child_count(); ++i) buttons.push_back(&bar->child(i)->object());
  if (!buttons.empty()) items_.set_buttons(buttons);
  items_.set_count(int(mirrors.size()));
  items_.ShowBadges(engine());
  PopEnable(selectedIndex());
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void CleaningMirror::PopItsSelection(int _index) {
  // The collection compares with the mirror on show, which is the stored one.
  items_.set_selected_index(selectedIndex());
  items_.Select(engine(), _index);
}

void CleaningMirror::Rewarded() {
  items_.Rewarded(engine());
}

void CleaningMirror::choose(int index) {
  // Stored only once the mirror is free: a closed ad leaves the old choice.
  set_selectedIndex(index);
  PopEnable(index);
}

void CleaningMirror::PopEnable(int index) {
  for (size_t i = 0; i < mirrors.size(); ++i)
    if (engine::Object* m = mirrors[i].get()) m->set_active(int(i) == index);
}

void CleaningMirror::Restart() {
  engine().load_scene(engine().active_scene_name());
}

void CleaningMirror::LoopSoundFx(bool b) {
  if (!shell::sound_on(engine())) return;
  engine::AudioSource* src = bolt_fx.get();
  if (!src) return;
  // A fade writes its first volume (where the sound is) as it starts; it
  // moves the volume from the next frame on, after the ones before it.
  fades_[next_fade_] = {src->volume(), 5 * engine().time().delta_time(), b, true, frame_};
  next_fade_ = (next_fade_ + 1) % fades_.size();
}

int CleaningMirror::running_fades() const {
  return int(std::count_if(fades_.begin(), fades_.end(), [](const Fade& f) { return f.running; }));
}

void CleaningMirror::update() {
  ++frame_;
  wiping_sound();
  run_fades(engine().time().delta_time());
}

void CleaningMirror::wiping_sound() {
  if (ad_panel_open()) {
    LoopSoundFx(false);
    return;
  }
  const engine::WorldInput& in = scene::touch_input(engine());
  if (in.touch_count() == 0) return;
  const engine::Touch& t = in.get_touch(0);
  if (t.phase == engine::TouchPhase::began || t.phase == engine::TouchPhase::moved) {
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) return;
    const engine::Ray ray = cam->screen_point_to_ray(t.position);
    const auto hit = engine().service<engine::Physics2D>().raycast(glm::vec2(ray.origin), glm::vec2(ray.direction));
    if (hit && hit->collider) LoopSoundFx(hit->collider->object().compare_tag("Mirror"));
  } else {
    LoopSoundFx(false);
  }
}

void CleaningMirror::run_fades(float dt) {
  engine::AudioSource* src = bolt_fx.get();
  if (!src) return;
  // Oldest first, so the newest fade's volume is the one that stays.
  for (size_t k = 0; k < fades_.size(); ++k) {
    Fade& f = fades_[(next_fade_ + k) % fades_.size()];
    if (!f.running || f.started == frame_) continue;
    if (f.p >= 1) {
      src->set_volume(f.up ? 1.0f : 0.0f);
      f.running = false;
      continue;
    }
    src->set_volume(f.up ? f.from + f.p * (1 - f.from) : f.from - f.p * f.from);
    f.p += 5 * dt;
  }
}

}  // namespace toys
