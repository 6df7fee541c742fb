// What a setting change costs the frame on a large store (50 MB): the frame's own share of the
// end-of-frame flush, which hands the write to the store's thread, against writing the file on
// the frame as each change used to. "worst" is the slowest frame of the run, the hitch a
// player sees.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/prefs/pref_store.h"

namespace {

constexpr int big_entries = 400;
constexpr size_t entry_bytes = 128 * 1024;  // 400 x 128 KiB = 50 MiB

class BigStore {
 public:
  BigStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fb-bench-prefs-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    engine::PrefStore s;
    s.open(dir_);
    for (int i = 0; i < big_entries; ++i)
      s.set_string("slime" + std::to_string(i), std::string(entry_bytes, static_cast<char>('a' + i % 26)));
    (void)s.save();
  }
  ~BigStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

template <class Flush>
void frames_with_a_change(benchmark::State& state, Flush flush) {
  BigStore big;
  engine::PrefStore s;
  s.open(big.dir());
  double worst = 0;
  int frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    s.set_float("Volume", static_cast<float>(++frame % 100) / 100.f);  // a slider being dragged
    flush(s);
    worst =
        std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  s.wait_for_writes();
  state.counters["worst_ms"] = worst;
}

void BM_ChangeThenFlushOffTheFrame(benchmark::State& state) {
  frames_with_a_change(state, [](engine::PrefStore& s) { s.flush_if_dirty(); });
}
void BM_ChangeThenSaveOnTheFrame(benchmark::State& state) {
  frames_with_a_change(state, [](engine::PrefStore& s) { (void)s.save(); });
}
BENCHMARK(BM_ChangeThenFlushOffTheFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(3);
BENCHMARK(BM_ChangeThenSaveOnTheFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
