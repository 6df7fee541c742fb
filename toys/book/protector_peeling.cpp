/*
 * Runs the box cycle: the controller copies a template into the scene, the copy's film reports
 * when it has flipped, the box then asks the controller to pack it, and an event of the packing
 * animation brings the next copy and destroys the old one. The controller's obj handle is the
 * shared state that says which box counts, so a callback from any other box cannot move the cycle
 * on. The packing_ flag and the box's gone_ flag keep repeated requests from acting twice.
 */
#include "toys/book/protector_peeling.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/input_block.h"

namespace toys {

// --- PeelTheProtector ---

void PeelTheProtector::awake() {
  if (!instance) instance = this;
  expose("SpawnTheBox", [this] { SpawnTheBox(); });
}

void PeelTheProtector::start() {
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  invoke("SpawnTheBox", kFirstBoxDelay);
}

void PeelTheProtector::on_destroy() {
  if (instance.get() == this) instance = nullptr;
}

void PeelTheProtector::SpawnTheBox() {
  if (count < 0 || count >= int(Box.size())) return;
  const engine::Object* box = Box[size_t(count)].get();
  if (!box) return;
  obj = engine().instantiate(*box, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  packing_ = false;
}

void PeelTheProtector::SpawnTheNewGameObject() {
  if (Box.empty()) return;
  // With three templates count runs 0, 1, 2, 0; a successful spawn then clears packing_ for the
  // new box.
  count = count + 1 >= int(Box.size()) ? 0 : count + 1;
  SpawnTheBox();
}

void PeelTheProtector::BackPackOfBox() {
  engine::Object* box = obj.get();
  if (!box || packing_) return;
  if (const toys::Box* b = box->get_component<toys::Box>(); b && !b->peeled()) return;
  packing_ = true;
  if (auto* animator = box->get_component<engine::Animator>()) animator->set_trigger("Back");
}

// --- Box ---

void Box::awake() {
  expose("BoxOpenSfx", [this] { BoxOpenSfx(); });
  expose("BoxCloseSfx", [this] { BoxCloseSfx(); });
  expose("DestroyTheOwn", [this] { DestroyTheOwn(); });
}

void Box::start() {
  kit::Book1* book = film.get();
  if (!book) return;
  // The listeners hold a handle rather than this, so a call after the box is gone finds null and
  // stops.
  engine::Handle<Box> self(this);
  book->OnFlip.add_listener([self] {
    if (Box* box = self.get()) box->FilmPeeled();
  });
  // A corner held when the ad panel comes up is let go, as a lift would.
  scene::release_on_block(object(), [self] {
    Box* box = self.get();
    if (kit::Book1* f = box ? box->film.get() : nullptr) f->LetGo();
  });
}

void Box::play(const engine::ClipPtr& clip) {
  engine::AudioSource* source = audiosource.get();
  if (!source || !clip || !shell::sound_on(engine())) return;
  source->play_one_shot(clip);
}

void Box::BoxOpenSfx() {
  play(boxOpenClip);
}

void Box::BoxCloseSfx() {
  play(boxCloseClip);
}

void Box::FilmPeeled() {
  // The film is off for good: no corner of it turns again.
  if (kit::Book1* book = film.get()) book->interactable = false;
  PeelTheProtector* controller = PeelTheProtector::instance.get();
  if (controller && controller->obj.get() == &object()) controller->BackPackOfBox();
}

bool Box::peeled() const {
  const kit::Book1* book = film.get();
  return !book || book->currentPage >= book->TotalPageCount();
}

void Box::DestroyTheOwn() {
  if (gone_) return;
  gone_ = true;
  PeelTheProtector* controller = PeelTheProtector::instance.get();
  // The spawn points obj at the new copy while this box is still alive; destroying comes last.
  if (controller && controller->obj.get() == &object()) controller->SpawnTheNewGameObject();
  engine().destroy(&object());
}

// --- FilmTab ---

void FilmTab::on_pointer_down(engine::PointerEventData& d) {
  kit::Book1* book = film.get();
  if (book && !ad_panel_open()) book->OnMouseDragRightPage(d.pointer_id);
}

void FilmTab::on_pointer_up(engine::PointerEventData& d) {
  // Not gated by the ad panel, unlike the press, so a finger lifted under the panel still lets the
  // corner go.
  if (kit::Book1* book = film.get()) book->OnMouseRelease(d.pointer_id);
}

}  // namespace toys
