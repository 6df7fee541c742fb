#include "frame_stats.h"

#include <algorithm>
#include <cmath>

namespace bench {

FrameStats summarise(std::vector<double> s) {
  FrameStats out;
  if (s.empty()) return out;
  std::sort(s.begin(), s.end());
  const size_t n = s.size();
  out.median_ms = n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
  // Nearest rank: the smallest sample with at least 99% of the samples at or below it.
  const size_t rank = size_t(std::ceil(0.99 * double(n)));
  out.p99_ms = s[std::max<size_t>(rank, 1) - 1];
  out.max_ms = s.back();
  return out;
}

}  // namespace bench
