#pragma once
// The UI event system: each frame, right after input is sampled, it tests
// every pointer against the live canvases' raycast-target graphics (top-most
// first) and sends pointer enter, exit, down, up, click, begin drag, drag,
// end drag and scroll to the handlers found from the hit object upwards.
//
// UI before colliders: a pointer over a UI graphic, or one whose press began
// on the UI, is marked consumed in the Input service for that frame
// (Input::set_consumed(finger, true)); world picking must skip consumed
// fingers. A press that lands on the UI is also claimed (Input::claim) for
// the finger's whole life, so the world never sees it. It runs in
// Stage::input at input_order, so anything that reads
// Input::is_consumed must run later (a later order in Stage::input, or any
// later stage). The mouse, read when no finger is down, is pointer
// mouse_pointer_id; it also reads consumed while the finger that drives it is.
//
// A click needs the press and the release on the same handler, and no drag
// taken by another handler in between.
#include <map>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Engine;
class Input;

class EventSystem {
 public:
  static constexpr int input_order = -50;  // after Input samples (-100)

  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  bool enabled = true;
  float drag_threshold = 10.0f;  // screen pixels a press moves before it becomes a drag
  float multi_click_time = 0.3f;

  // The top-most raycast target under the pointer this frame (null: none).
  [[nodiscard]] Object* hovered(int pointer_id) const;
  [[nodiscard]] bool is_pointer_over_ui(int pointer_id) const { return hovered(pointer_id) != nullptr; }
  [[nodiscard]] bool any_pointer_over_ui() const;

  // The object that takes typed text (a focused input field), if any.
  [[nodiscard]] Object* selected() const { return selected_.get(); }
  void set_selected(Object* o);

  // Platform feeds, delivered at the next pass: a wheel turn at a point (y > 0
  // turns up), typed text and editing keys for the selected input field.
  void feed_scroll(Vec2 position, Vec2 delta);
  void feed_text(std::string utf8);
  void feed_key(UiKey key);

  // One pass over the pointers; the input stage runs it each frame.
  void process();

 private:
  enum class Phase { began, held, ended, canceled, hover };
  struct Pointer {
    PointerEventData data;
    std::vector<Handle<Object>> entered;  // the hovered object and its parents
    bool down = false;
    bool press_on_ui = false;
    bool seen = false;
    double last_click_time = -1e9;
    Handle<Object> last_click_target;
  };
  struct Feed {
    enum class Kind { scroll, text, key } kind;
    Vec2 position{0.0f}, delta{0.0f};
    std::string text;
    UiKey key = UiKey::enter;
  };

  // The pointer of that id, a fresh one when it is new.
  Pointer& pointer(int id);
  void process_pointer(int id, Vec2 position, Vec2 delta, Phase phase);
  void release(Pointer& p, Object* hit, bool canceled, bool keep_hover);
  void process_drag(Pointer& p);
  void update_hover(Pointer& p, Object* target);
  void deliver_feeds();

  Engine& engine_;
  Input& input_;
  int stage_token_ = 0;
  std::map<int, Pointer> pointers_;
  // Entries of lifted fingers, kept for the next new finger, so that a tap
  // does not allocate a map node (main thread only).
  std::vector<std::map<int, Pointer>::node_type> spare_pointers_;
  std::vector<std::pair<int, Handle<Object>>> hovered_;  // by pointer id, few: a flat list
  std::vector<UiHit> hits_;                              // reused by every pointer's raycast
  std::vector<Object*> hover_chain_;                     // update_hover's scratch
  std::vector<Handle<Object>> hover_left_;
  Handle<Object> selected_;
  std::vector<Feed> feeds_;
  Vec2 last_mouse_{0.0f};
  int mouse_driver_ = mouse_pointer_id - 1;  // the finger that drives the mouse this frame
  // Where fingers last left the mouse: a mouse that only followed them does
  // not hover there once they lift (until it moves or clicks by itself).
  bool mouse_from_touch_ = false;
  Vec2 mouse_left_at_{0.0f};
};

}  // namespace engine
