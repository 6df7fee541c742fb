#pragma once
// The remote configuration as the rest of the game sees it: the live manager
// and the remote values, which keep their built-in defaults until a fetch
// fills them. Until the manager is created the instance stays null.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"

namespace telemetry {

// The remote game order: entry k names the authored catalogue position of the
// tile that goes to place k.
struct LevelData {
  std::vector<int> Level;
};

class FirebaseManager : public engine::Behaviour {
 public:
  // The live manager, or null.
  static inline FirebaseManager* Instance = nullptr;

  // The menu's colour theme ("bgSel").
  static inline int64_t bgSelection = 0;
  // Whether a menu tile opens its toy behind the loading overlay ("loadpanel").
  static inline bool isLoading = false;

  // The remote game order ("jsonValue"); no record when none was fetched or it was empty.
  std::optional<LevelData> levelList = LevelData{};

 protected:
  void on_destroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace telemetry
