// The preference store's file as the game reads it at start: whatever reads must write out and
// read back to the same entries, whole this time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs/pref_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::DecodedPrefs first = engine::decode_prefs(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = engine::encode_prefs(first.values);
  const engine::DecodedPrefs again = engine::decode_prefs(text);
  // Invalid UTF-8 in a key or a string is replaced when written, so compare the written forms.
  if (!again.whole() || engine::encode_prefs(again.values) != text) __builtin_trap();
  return 0;
}
