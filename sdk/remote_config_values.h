#pragma once
// How a remote value of any JSON type reads as text, a boolean or a 64-bit
// integer, as remote-configuration services convert their stored values.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

// A read and, when the value is not of the type asked, why (the read is then
// "", false or 0).
template <class T>
struct ValueRead {
  T value{};
  std::string problem;
};

// Text as is; numbers and booleans in their JSON spelling; objects and arrays
// as compact JSON text; null as "".
[[nodiscard]] ValueRead<std::string> read_as_string(const nlohmann::json& v);
// true/false; 1/0; the texts "true", "1", "yes", "on" and "false", "0", "no",
// "off", "" in any case.
[[nodiscard]] ValueRead<bool> read_as_bool(const nlohmann::json& v);
// Whole numbers in range, and decimal texts of them (optional sign, nothing else).
[[nodiscard]] ValueRead<int64_t> read_as_int64(const nlohmann::json& v);

}  // namespace sdk
