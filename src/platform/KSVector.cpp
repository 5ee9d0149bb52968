#include "KSVector.h"

#include <cstring>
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
    double v = x < Int32Low ? Int32Low : (x > Int32High ? Int32High : x);
    v = (v == v) ? v : 0.0;
    return static_cast<int32_t>((v + RoundMagic) - RoundMagic);
}

} // namespace

void Move(const double* src, double* dst, size_t count) {
    if (count)
        std::memmove(dst, src, count * sizeof(double));
}

void Copy(const double* src, double* dst, size_t count) {
    if (count)
        std::memcpy(dst, src, count * sizeof(double));
}

void ConvertToDouble(const double* src, double* dst, size_t count) {
    Move(src, dst, count);
}
void ConvertToDouble(const float* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}
void ConvertToDouble(const int16_t* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}
void ConvertToDouble(const uint16_t* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}
void ConvertToDouble(const int32_t* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}
void ConvertToDouble(const uint32_t* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}
void ConvertToDouble(const int64_t* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}
void ConvertToDouble(const uint64_t* src, double* dst, size_t count) {
    ConvertLoop(src, dst, count);
}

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
        dst[i] = v < low ? low : (v > high ? high : v);
    }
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
        x = _mm_andnot_pd(_mm_cmpunord_pd(x, x), x);
        x = _mm_min_pd(_mm_max_pd(x, low), high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_cvtpd_epi32(x));
    }
#endif
    for (; i < count; ++i)
        dst[i] = RoundOne(src[i]);
}

int32_t RoundToInt32(double value) {
    return RoundOne(value);
}

} // namespace ks
