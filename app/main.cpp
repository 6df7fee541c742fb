// fidgetbox: the desktop program. See app/options.h for the command line.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parse_options(args);
  if (parsed.error) return app::report(app::exit_bad_usage, *parsed.error + " (see --help)");
  if (parsed.options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  return app::run(parsed.options);
}
