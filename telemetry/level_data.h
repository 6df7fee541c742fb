#pragma once
// The remote game order, read from JSON text such as {"Level":[2,0,1]}.
#include <vector>

namespace telemetry {

// Entry k names the authored catalogue position of the tile that goes to place k.
struct LevelData {
  std::vector<int> Level;
};

}  // namespace telemetry
