#pragma once
// The erase mask's inner loops: one brush row saturated into one coverage
// row, and one coverage row composited into the picture's alpha. A 500-pixel
// swipe at full resolution stamps the brush 500 times in one frame, so these
// run sixteen texels at a time where the machine has SSE2.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

// a * b / 255, rounded.
[[nodiscard]] inline uint8_t mul255(uint8_t a, uint8_t b) {
  const unsigned v = unsigned(a) * unsigned(b) + 128u;
  return uint8_t((v + (v >> 8)) >> 8);
}

// Adds (add) or subtracts the brush row into the coverage row, saturating,
// and returns how much the counted coverage rose (negative: fell). weight,
// when given, is 0xFF for texels that count and 0 for those that do not.
[[nodiscard]] inline int64_t stamp_row(uint8_t* row, const uint8_t* brush, const uint8_t* weight, int n, bool add) {
  int64_t delta = 0;
  int i = 0;
#if defined(__SSE2__)
  __m128i rise = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi8(char(0xFF));
  for (; i + 16 <= n; i += 16) {
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(brush + i));
    const __m128i now = add ? _mm_adds_epu8(old, b) : _mm_subs_epu8(old, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), now);
    const __m128i w = weight ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + i)) : ones;
    // The change is one-signed, so its size is the sum of absolute differences.
    rise = _mm_add_epi64(rise, _mm_sad_epu8(_mm_and_si128(now, w), _mm_and_si128(old, w)));
  }
  const int64_t moved = int64_t(_mm_cvtsi128_si64(rise)) + int64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(rise, rise)));
  delta = add ? moved : -moved;
#endif
  for (; i < n; ++i) {
    const int old = row[i];
    const int now = add ? (old + brush[i] > 255 ? 255 : old + brush[i]) : (old - brush[i] < 0 ? 0 : old - brush[i]);
    row[i] = uint8_t(now);
    if (!weight || weight[i]) delta += now - old;
  }
  return delta;
}

// The picture's alpha from its art's alpha and the coverage, pixels x0..x1 of
// one row of RGBA (mask and art the same width).
inline void composite_row_same(uint8_t* out, const uint8_t* art, const uint8_t* cov, int x0, int x1) {
  for (int x = x0; x < x1; ++x) {
    const int i = x * 4 + 3;
    out[i] = mul255(art[i], cov[x]);
  }
}

}  // namespace kit
