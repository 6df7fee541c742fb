#pragma once
// The erase mask's inner loops: one brush row saturated into one coverage
// row, and one coverage row composited into the picture's alpha. A 500-pixel
// swipe at full resolution stamps the brush 500 times in one frame, so these
// run sixteen texels at a time where the machine has SSE2.
#include <algorithm>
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

// Adds (Add) or subtracts several brush rows into one coverage row over
// texels x0..x1, saturating, and returns how much the counted coverage rose
// (negative: fell). rows[k][x] is brush k's strength at mask texel x (zero
// outside it). Saturating sums of one sign do not depend on their order, so
// all the stamps go into a texel at once. weight, when Weighted, is 0xFF for
// texels that count and 0 for those that do not.
template <bool Add, bool Weighted>
[[nodiscard]] inline int64_t stamp_rows_sse2(uint8_t* row, const uint8_t* const* rows, int m, const uint8_t* weight,
                                             int x0, int x1) {
  int x = x0;
  int64_t moved = 0;
#if defined(__SSE2__)
  __m128i rise = _mm_setzero_si128();
  for (; x + 16 <= x1; x += 16) {
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    __m128i now = old;
    for (int k = 0; k < m; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
      now = Add ? _mm_adds_epu8(now, b) : _mm_subs_epu8(now, b);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), now);
    // The change is one-signed, so its size is the sum of absolute differences.
    if constexpr (Weighted) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + x));
      rise = _mm_add_epi64(rise, _mm_sad_epu8(_mm_and_si128(now, w), _mm_and_si128(old, w)));
    } else {
      rise = _mm_add_epi64(rise, _mm_sad_epu8(now, old));
    }
  }
  moved = int64_t(_mm_cvtsi128_si64(rise)) + int64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(rise, rise)));
#endif
  for (; x < x1; ++x) {
    const int old = row[x];
    int now = old;
    for (int k = 0; k < m; ++k) now = Add ? std::min(255, now + rows[k][x]) : std::max(0, now - rows[k][x]);
    row[x] = uint8_t(now);
    if (!Weighted || weight[x]) moved += Add ? now - old : old - now;
  }
  return Add ? moved : -moved;
}

[[nodiscard]] inline int64_t stamp_rows(uint8_t* row, const uint8_t* const* rows, int m, const uint8_t* weight, int x0,
                                        int x1, bool add) {
  if (weight)
    return add ? stamp_rows_sse2<true, true>(row, rows, m, weight, x0, x1)
               : stamp_rows_sse2<false, true>(row, rows, m, weight, x0, x1);
  return add ? stamp_rows_sse2<true, false>(row, rows, m, nullptr, x0, x1)
             : stamp_rows_sse2<false, false>(row, rows, m, nullptr, x0, x1);
}

// The picture's alpha from its art's alpha and the coverage, pixels x0..x1 of
// one row of RGBA (mask and art the same width).
inline void composite_row_same(uint8_t* out, const uint8_t* art, const uint8_t* cov, int x0, int x1) {
  int x = x0;
#if defined(__SSE2__)
  // Four pixels at a time: the art's colour kept, its alpha times the coverage.
  const __m128i rgb_bits = _mm_set1_epi32(0x00FFFFFF);
  const __m128i half = _mm_set1_epi32(128);
  for (; x + 4 <= x1; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(art + x * 4));
    int c4;
    __builtin_memcpy(&c4, cov + x, 4);
    const __m128i c =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(c4), _mm_setzero_si128()), _mm_setzero_si128());
    const __m128i v = _mm_add_epi32(_mm_mullo_epi16(_mm_srli_epi32(a, 24), c), half);
    const __m128i alpha = _mm_srli_epi32(_mm_add_epi32(v, _mm_srli_epi32(v, 8)), 8);
    const __m128i px = _mm_or_si128(_mm_and_si128(a, rgb_bits), _mm_slli_epi32(alpha, 24));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), px);
  }
#endif
  for (; x < x1; ++x) {
    const int i = x * 4 + 3;
    out[i] = mul255(art[i], cov[x]);
  }
}

}  // namespace kit
