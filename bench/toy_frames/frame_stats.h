#pragma once
// Summaries of a set of frame times.
#include <vector>

namespace bench {

struct FrameStats {
  double median_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
};

// Median, 99th percentile (nearest rank) and maximum of the samples, in ms.
[[nodiscard]] FrameStats summarise(std::vector<double> samples_ms);

// The goal every toy meets: 99th percentile of a frame at most this.
inline constexpr double goal_p99_ms = 0.25;

}  // namespace bench
