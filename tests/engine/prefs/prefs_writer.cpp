// prefs_writer DIR STEPS: opens the store in DIR, carries on from its "count" and runs STEPS
// steps (forever when STEPS is 0), saving after each and then printing the step number.
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/writer_values.h"

int main(int argc, char** argv) {
  using namespace engine;
  if (argc != 3) {
    std::fprintf(stderr, "usage: prefs_writer DIR STEPS\n");
    return 64;
  }
  const long steps = std::strtol(argv[2], nullptr, 10);
  PrefStore store;
  if (store.open(argv[1]) == PrefStore::OpenResult::damaged) return 3;
  for (long n = 0; steps == 0 || n < steps; ++n) {
    const int k = store.get_int("count");
    store.set_int(test::slot_key(k, 'i'), k);
    store.set_float(test::slot_key(k, 'f'), test::float_for(k));
    store.set_string(test::slot_key(k, 's'), test::string_for(k));
    store.set_int("count", k + 1);
    if (!store.save()) return 2;
    std::printf("%d\n", k);
    std::fflush(stdout);
  }
  return 0;
}
