// The program with a full catalogue (the real toys and stand-ins up to 75
// tiles), for timing start-up from outside: the same command line as fidgetbox.
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "bench/startup/stand_ins.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parse_options(args);
  if (parsed.error) return app::report(app::exit_bad_usage, *parsed.error);
  return app::run(parsed.options, bench::use_full_catalogue);
}
