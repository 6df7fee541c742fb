#pragma once
// What prefs_writer stores at step k, so the tests can check a store left by a killed writer.
// Step k writes the three keys of slot k % slot_count and then sets "count" to k + 1, all in
// one save, so a complete store holds, for each slot, the values of its latest step below count.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine::test {

constexpr int slot_count = 8;

inline std::string slot_key(int k, char type) {
  return "slot" + std::to_string(k % slot_count) + "." + type;
}

// Float bit patterns from all over the range (denormals, huge, negative); NaN payloads are not
// kept by the store, so those become plain values.
inline float float_for(int k) {
  uint32_t bits = static_cast<uint32_t>(k) * 2654435761u ^ 0x5bd1e995u;
  float f = std::bit_cast<float>(bits);
  return std::isnan(f) ? static_cast<float>(k) : f;
}

inline std::string string_for(int k) {
  return "step " + std::to_string(k) + " \"quoted\" \\ back\nslash \xc3\xa9\xe2\x9c\x93 " + std::string(1, '\0') +
         "end";
}

}  // namespace engine::test
