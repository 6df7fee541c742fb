/*
 * Keeps a list of listeners tagged by token and calls those whose type matches an event.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

int EventTrigger::add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  entries_.push_back({next_, type, std::move(fn)});
  return next_++;
}

void EventTrigger::remove(int token) {
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

size_t EventTrigger::count(EventTriggerType type) const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.type == type ? 1 : 0;
  return n;
}

void EventTrigger::fire(EventTriggerType type, PointerEventData& d) {
  // A listener removed during this round is still called in it, and one added waits for the next
  // event.
  const auto copy = entries_;  // a listener may add or remove entries
  for (const Entry& e : copy)
    if (e.type == type) e.fn(d);
}

}  // namespace engine
