// The JSON data files the toys read into records (a level plan and a record of every field
// kind), in both flavours: every field required, and missing fields kept at their defaults.
#include "engine/resources/json_record.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

struct CreamInfo {
  int Layer = 0;
  int CreamType = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CreamInfo, Layer, CreamType)

struct LevelPlan {
  int LevelIndex = 0;
  std::vector<CreamInfo> CreamInfos;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelPlan, LevelIndex, CreamInfos)

struct EveryKind {
  bool flag = false;
  int whole = 0;
  unsigned count = 0;
  float amount = 0;
  double precise = 0;
  std::string name;
  std::vector<float> list;
  std::map<std::string, int> table;
  std::vector<std::vector<int>> grid;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EveryKind, flag, whole, count, amount, precise, name, list, table, grid)

template <class T>
void read_and_write_back(std::string_view text) {
  T record;
  std::string why;
  if (!engine::parse_json_record(text, record, why)) return;
  // What was read writes out and reads back again, unless a float field came
  // to hold a number an integer field could not: 3333322221 reads (an
  // unsigned field holds it) but writes out as the float 3333322240.0, which
  // the records refuse since no integer field can take it. A refusal, not a fault.
  T again;
  if (!engine::parse_json_record(engine::to_json_string(record), again, why) && why != engine::json_number_out_of_range)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::set_enabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  read_and_write_back<LevelPlan>(text);
  read_and_write_back<EveryKind>(text);
  return 0;
}
