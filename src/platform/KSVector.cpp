/*
 * Array routines over doubles: copying, conversion from the other sample types, elementwise
 * arithmetic, range finding and rounding to int32. When __SSE2__ is defined, MinMax, FiniteMinMax
 * and the array form of RoundToInt32 run an SSE2 loop over the bulk of the array. A scalar loop
 * then finishes the leftover items, starting from the vector loop's results. Without SSE2 the
 * scalar loop does all the work.
 */
#include "KSVector.h"

#include <algorithm>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ks {
namespace {

template <class T> void ConvertLoop(const T* __restrict src, double* __restrict dst, size_t count) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = static_cast<double>(src[i]);
}

// Adding and subtracting 1.5 * 2^52 rounds any |x| < 2^51 to an integer in the default
// (to-nearest-even) mode, in plain SSE2 arithmetic that vectorises, unlike nearbyint.
constexpr double RoundMagic = 6755399441055744.0;
constexpr double Int32Low = -2147483648.0;
constexpr double Int32High = 2147483647.0;

inline int32_t RoundOne(double x) {
    // Clamping first keeps the add-and-subtract inside the range where it rounds exactly, and
    // keeps the final cast within int32.
    double v = x < Int32Low ? Int32Low : (x > Int32High ? Int32High : x);
    // v == v is false only for NaN, which becomes 0.
    v = (v == v) ? v : 0.0;
    // Example: 2.5 rounds to its even neighbour, 2, and 3.5 rounds to 4.
    return static_cast<int32_t>((v + RoundMagic) - RoundMagic);
}

} // namespace

void Move(const double* src, double* dst, size_t count) {
    // A zero count skips the call, so a null pointer passed with count 0 never reaches memmove.
    if (count)
        std::memmove(dst, src, count * sizeof(double));
}

void Copy(const double* src, double* dst, size_t count) {
    if (count)
        std::memcpy(dst, src, count * sizeof(double));
}

template <KSSampleElement T> void ConvertToDouble(const T* src, double* dst, size_t count) {
    // Double input needs no conversion and goes through Move, which also lets src and dst overlap.
    if constexpr (std::same_as<T, double>)
        Move(src, dst, count);
    else
        ConvertLoop(src, dst, count);
}

// Instantiates ConvertToDouble for each sample element type, so code compiled elsewhere can link
// to it.
#define KS_CONVERT_TO_DOUBLE(T) template void ConvertToDouble<T>(const T*, double*, size_t);
KS_FOR_EACH_SAMPLE_ELEMENT(KS_CONVERT_TO_DOUBLE)
#undef KS_CONVERT_TO_DOUBLE

void Scale(const double* src, double* dst, size_t count, double factor) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = src[i] * factor;
}

void Offset(const double* src, double* dst, size_t count, double offset) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = src[i] + offset;
}

void SubtractFrom(double value, const double* src, double* dst, size_t count) {
    for (size_t i = 0; i < count; ++i)
        dst[i] = value - src[i];
}

void Clamp(const double* src, double* dst, size_t count, double low, double high) {
    for (size_t i = 0; i < count; ++i) {
        const double v = src[i];
        // NaN fails both comparisons and passes through unchanged.
        dst[i] = v < low ? low : (v > high ? high : v);
    }
}

bool MinMax(const double* src, size_t count, double& min, double& max) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    size_t i = 0;
    bool nan = false;
    double low = Inf;
    double high = -Inf;
#ifdef __SSE2__
    // Two accumulators per bound hide the latency of minpd/maxpd; minpd(x, acc) answers acc when x
    // is NaN, so NaN never replaces a bound and is only noted.
    __m128d low0 = _mm_set1_pd(Inf), low1 = low0;
    __m128d high0 = _mm_set1_pd(-Inf), high1 = high0;
    __m128d unordered = _mm_setzero_pd();
    // Four items are handled per pass, two per register. The loop stops at the largest multiple of
    // 4 not above count.
    for (; i + 4 <= count; i += 4) {
        const __m128d a = _mm_loadu_pd(src + i);
        const __m128d b = _mm_loadu_pd(src + i + 2);
        low0 = _mm_min_pd(a, low0);
        low1 = _mm_min_pd(b, low1);
        high0 = _mm_max_pd(a, high0);
        high1 = _mm_max_pd(b, high1);
        // cmpunord(a, b) marks a lane when the a lane or the b lane is NaN, so all four items are
        // checked.
        unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(a, b));
    }
    alignas(16) double lows[2], highs[2];
    _mm_store_pd(lows, _mm_min_pd(low0, low1));
    _mm_store_pd(highs, _mm_max_pd(high0, high1));
    // The two accumulators and their two lanes fold into one bound. With fewer than four items
    // these stay at +inf and -inf.
    low = std::min(lows[0], lows[1]);
    high = std::max(highs[0], highs[1]);
    nan = _mm_movemask_pd(unordered) != 0;
#endif
    for (; i < count; ++i) {
        const double v = src[i];
        // Both comparisons are false for NaN, so NaN leaves low and high unchanged.
        low = v < low ? v : low;
        high = v > high ? v : high;
        nan |= v != v;
    }
    min = low;
    max = high;
    return nan;
}

bool FiniteMinMax(const double* src, size_t count, double& min, double& max) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    size_t i = 0;
    double low = Inf;
    double high = -Inf;
#ifdef __SSE2__
    // x - x is 0 only for a finite x; the others are replaced by the neutral bound of each side.
    const __m128d zero = _mm_setzero_pd();
    const __m128d inf = _mm_set1_pd(Inf);
    const __m128d minusInf = _mm_set1_pd(-Inf);
    __m128d low0 = inf, low1 = inf, high0 = minusInf, high1 = minusInf;
    const auto finiteOr = [](__m128d x, __m128d finite, __m128d other) {
        return _mm_or_pd(_mm_and_pd(finite, x), _mm_andnot_pd(finite, other));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128d a = _mm_loadu_pd(src + i);
        const __m128d b = _mm_loadu_pd(src + i + 2);
        // x - x is NaN for infinities and NaN, so the comparison with zero fails and the mask is
        // clear for them.
        const __m128d fa = _mm_cmpeq_pd(_mm_sub_pd(a, a), zero);
        const __m128d fb = _mm_cmpeq_pd(_mm_sub_pd(b, b), zero);
        low0 = _mm_min_pd(low0, finiteOr(a, fa, inf));
        low1 = _mm_min_pd(low1, finiteOr(b, fb, inf));
        high0 = _mm_max_pd(high0, finiteOr(a, fa, minusInf));
        high1 = _mm_max_pd(high1, finiteOr(b, fb, minusInf));
    }
    alignas(16) double lows[2], highs[2];
    _mm_store_pd(lows, _mm_min_pd(low0, low1));
    _mm_store_pd(highs, _mm_max_pd(high0, high1));
    low = std::min(lows[0], lows[1]);
    high = std::max(highs[0], highs[1]);
#endif
    for (; i < count; ++i) {
        const double v = src[i];
        if (v - v == 0.0) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // Low above high means no finite item was seen, so min and max are left untouched.
    if (low > high)
        return false;
    min = low;
    max = high;
    return true;
}

void RoundToInt32(const double* __restrict src, int32_t* __restrict dst, size_t count) {
    size_t i = 0;
#ifdef __SSE2__
    // cvtpd2dq rounds halves to even in the default mode; NaN is zeroed and the range clamped
    // first, because the instruction answers INT32_MIN for both.
    const __m128d low = _mm_set1_pd(Int32Low);
    const __m128d high = _mm_set1_pd(Int32High);
    for (; i + 2 <= count; i += 2) {
        __m128d x = _mm_loadu_pd(src + i);
        // NaN lanes are cleared to 0 by masking them with the unordered comparison.
        x = _mm_andnot_pd(_mm_cmpunord_pd(x, x), x);
        x = _mm_min_pd(_mm_max_pd(x, low), high);
        // The two converted int32 values sit in the low 64 bits and are stored there.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_cvtpd_epi32(x));
    }
#endif
    // Leftover items, or all items without SSE2, go through RoundOne, which clamps, zeroes NaN and
    // rounds halves to even in the same way.
    for (; i < count; ++i)
        dst[i] = RoundOne(src[i]);
}

int32_t RoundToInt32(double value) {
    return RoundOne(value);
}

} // namespace ks
