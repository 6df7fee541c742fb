// The timed input script of --script, parsed and, when it is short, played to its end.
#include "app/script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::ParsedScript parsed = app::parse_script(std::string(reinterpret_cast<const char*>(data), size));
  if (parsed.error) return 0;
  app::ScriptPlayer player(std::move(parsed.actions));
  // Long scripts are the business of the script's own limits; playing them here would only
  // measure how long they are.
  if (!(player.end_time() <= 30.0)) return 0;
  std::vector<app::PointerEvent> pointer;
  std::vector<glm::vec3> tilts;
  std::vector<std::string> shots;
  for (double t = 0; !player.finished() && t <= 31.0; t += 0.5) player.advance(t, pointer, tilts, shots);
  return 0;
}
