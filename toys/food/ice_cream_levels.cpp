/*
 * Reads a level's flavour plan from JSON and runs the two shared level events. Subscribers join
 * one static pair of events under a token. InvokeEvent calls them in turn, and Clear empties both
 * lists between visits of the scene.
 */
#include "toys/food/ice_cream_levels.h"

#include <algorithm>

#include "engine/resources/json_record.h"

namespace toys {

// The field names are the JSON keys, so renaming a field changes what the data files must say. A
// key left out keeps the struct's default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CreamInfo, Layer, CreamType)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelData, LevelIndex, CreamInfos)

bool parse_level_data(const std::string& text, LevelData& out) {
  LevelData read;
  std::string why;
  if (!engine::parse_json_record(text, read, why)) {
    engine::Log::warning("icecream", "level plan: " + why);
    return false;
  }
  // A flavour the game does not know asks for nothing.
  for (CreamInfo& info : read.CreamInfos)
    if (int(info.CreamType) < 0 || int(info.CreamType) > 2) info.CreamType = CreamType::NONE;
  out = std::move(read);
  return true;
}

int LevelEvent::Subscribe(Action action) {
  const int token = next_token_++;
  _levelAction.emplace_back(token, std::move(action));
  return token;
}

void LevelEvent::Unsubscribe(int token) {
  std::erase_if(_levelAction, [token](const auto& entry) { return entry.first == token; });
}

void LevelEvent::Invoke() const {
  const auto callbacks = _levelAction;
  for (const auto& [token, fn] : callbacks)
    if (fn) fn();
}

std::vector<LevelEvent> LevelEvents::_levelEvents = {LevelEvent(LevelEventType::ON_STARTED),
                                                     LevelEvent(LevelEventType::ON_FINISHED)};

// Null for a type outside the pair: subscribing then yields token 0, which no real subscription
// has since tokens start at 1.
LevelEvent* LevelEvents::find(LevelEventType type) {
  for (LevelEvent& ev : _levelEvents)
    if (ev.LevelEventType == type) return &ev;
  return nullptr;
}

int LevelEvents::SubscribeEvent(LevelEventType type, LevelEvent::Action action) {
  LevelEvent* ev = find(type);
  return ev ? ev->Subscribe(std::move(action)) : 0;
}

void LevelEvents::UnsubscribeEvent(LevelEventType type, int token) {
  if (LevelEvent* ev = find(type)) ev->Unsubscribe(token);
}

void LevelEvents::InvokeEvent(LevelEventType type) {
  if (LevelEvent* ev = find(type)) ev->Invoke();
}

size_t LevelEvents::subscriber_count(LevelEventType type) {
  const LevelEvent* ev = find(type);
  return ev ? ev->subscriber_count() : 0;
}

// The events and their token counters stay, so a token from before the clear cannot remove a newer
// subscriber.
void LevelEvents::Clear() {
  for (LevelEvent& ev : _levelEvents) ev.clear();
}

}  // namespace toys
