// The mixer's cost per device buffer (512 frames, about 11.6 ms of sound at
// 44.1 kHz): what the audio thread spends, by number of voices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio_out/mixer.h"

namespace {

using namespace engine;

ClipPtr tone(int periods) {
  std::vector<float> s(44100);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * float(periods) * float(i) / 44100.0f);
  return AudioClip::from_samples("tone", 44100, 1, std::move(s));
}

void BM_MixBuffer(benchmark::State& state) {
  const int voices = int(state.range(0));
  Mixer mixer;
  MixSnapshot snap;
  for (int k = 0; k < voices; ++k)
    snap.voices.push_back({tone(200 + k), 0, 0.5f, 1.0f + 0.01f * float(k % 7), true, false, uint64_t(k)});
  mixer.update(snap);
  std::vector<float> out(2 * 512);
  mixer.render(out.data(), 512);  // warm-up: the first buffer allocates
  for (auto _ : state) {
    mixer.render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of sound mixed per second of CPU: how many times faster than the device needs.
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * 512.0 / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_UpdateSnapshot(benchmark::State& state) {
  // The once-a-frame matching of the model's voices to the mixer's.
  const int voices = int(state.range(0));
  Mixer mixer;
  MixSnapshot snap;
  const ClipPtr c = tone(220);
  for (int k = 0; k < voices; ++k) snap.voices.push_back({c, 0.01 * k, 0.5f, 1, false, true, uint64_t(k % 4)});
  mixer.update(snap);
  for (auto _ : state) mixer.update(snap);
}
BENCHMARK(BM_UpdateSnapshot)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
