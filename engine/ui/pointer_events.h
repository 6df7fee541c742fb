#pragma once
// What the event system tells UI components about a pointer, and the handler
// interfaces a component implements to hear it. The event system looks for
// handlers from the object under the pointer up through its parents.
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace engine {

class Camera;

// Touches use their finger id; the mouse (when no finger is down) uses this.
inline constexpr int mouse_pointer_id = -1;

struct PointerEventData {
  int pointer_id = 0;
  Vec2 position{0.0f};  // screen pixels, origin bottom left
  Vec2 delta{0.0f};     // movement since the previous frame
  Vec2 press_position{0.0f};
  Vec2 scroll_delta{0.0f};
  int click_count = 0;
  bool dragging = false;
  bool eligible_for_click = false;
  bool use_drag_threshold = true;  // a potential-drag handler may clear it to drag at once
  Handle<Object> pointer_enter;    // the object the pointer is over (hit)
  Handle<Object> pointer_press;    // the object that took the press
  Handle<Object> raw_pointer_press;
  Handle<Object> pointer_drag;  // the object that takes the drag
  Handle<Object> press_hit;     // the object hit at the press
  // The camera of the canvas that was hit (null for overlay canvases).
  Handle<Camera> press_camera;
  Handle<Camera> enter_camera;
};

#define FB_UI_HANDLER(Name, method)                  \
  class Name {                                       \
   public:                                           \
    virtual ~Name() = default;                       \
    virtual void method(PointerEventData& data) = 0; \
  };

FB_UI_HANDLER(PointerEnterHandler, on_pointer_enter)
FB_UI_HANDLER(PointerExitHandler, on_pointer_exit)
FB_UI_HANDLER(PointerDownHandler, on_pointer_down)
FB_UI_HANDLER(PointerUpHandler, on_pointer_up)
FB_UI_HANDLER(PointerClickHandler, on_pointer_click)
FB_UI_HANDLER(InitializePotentialDragHandler, on_initialize_potential_drag)
FB_UI_HANDLER(BeginDragHandler, on_begin_drag)
FB_UI_HANDLER(DragHandler, on_drag)
FB_UI_HANDLER(EndDragHandler, on_end_drag)
FB_UI_HANDLER(ScrollHandler, on_scroll)
FB_UI_HANDLER(SelectHandler, on_select)
FB_UI_HANDLER(DeselectHandler, on_deselect)

#undef FB_UI_HANDLER

}  // namespace engine
