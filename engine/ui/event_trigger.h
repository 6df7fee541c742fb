/*
 * Receives the pointer events of one object through ten handler interfaces and passes each to the
 * listeners registered for its kind. The on_ methods hold no logic of their own: they name the
 * enum value and hand the event to fire, which walks the shared entry list. A listener is added
 * under one event type, and the token that add returns is the key for taking it out again.
 */
#pragma once
// Calls listeners for chosen pointer events on its object (and on children
// that do not handle them themselves). Note that taking drags here keeps
// them from a scroll view above.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

// One value for each handler interface EventTrigger implements; a new value also needs its
// interface and an override that fires it.
enum class EventTriggerType {
  pointer_enter,
  pointer_exit,
  pointer_down,
  pointer_up,
  pointer_click,
  initialize_potential_drag,
  begin_drag,
  drag,
  end_drag,
  scroll,
};

class EventTrigger final : public Cloneable<EventTrigger, Behaviour>,
                           public PointerEnterHandler,
                           public PointerExitHandler,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler,
                           public InitializePotentialDragHandler,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler,
                           public ScrollHandler {
 public:
  // Returns a token for remove.
  int add(EventTriggerType type, std::function<void(PointerEventData&)> fn);
  void remove(int token);
  [[nodiscard]] size_t count(EventTriggerType type) const;

  void on_pointer_enter(PointerEventData& d) override { fire(EventTriggerType::pointer_enter, d); }
  void on_pointer_exit(PointerEventData& d) override { fire(EventTriggerType::pointer_exit, d); }
  void on_pointer_down(PointerEventData& d) override { fire(EventTriggerType::pointer_down, d); }
  void on_pointer_up(PointerEventData& d) override { fire(EventTriggerType::pointer_up, d); }
  void on_pointer_click(PointerEventData& d) override { fire(EventTriggerType::pointer_click, d); }
  void on_initialize_potential_drag(PointerEventData& d) override {
    fire(EventTriggerType::initialize_potential_drag, d);
  }
  void on_begin_drag(PointerEventData& d) override { fire(EventTriggerType::begin_drag, d); }
  void on_drag(PointerEventData& d) override { fire(EventTriggerType::drag, d); }
  void on_end_drag(PointerEventData& d) override { fire(EventTriggerType::end_drag, d); }
  void on_scroll(PointerEventData& d) override { fire(EventTriggerType::scroll, d); }

 private:
  struct Entry {
    int token;
    EventTriggerType type;
    std::function<void(PointerEventData&)> fn;
  };
  void fire(EventTriggerType type, PointerEventData& d);
  // Kept in the order of add, which is also the order of the calls.
  std::vector<Entry> entries_;
  // Goes up with each add and is not wound back by remove, so tokens are not reused.
  int next_ = 1;
};

}  // namespace engine
