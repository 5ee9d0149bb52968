#include "KSSpanStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ks::detail {
namespace {

// Independent accumulators (two SSE2 vectors), so that additions and comparisons overlap.
constexpr uint32_t Lanes = 4;
// Samples summed into fresh lane sums before they join the compensated totals: each lane sum is a
// short chain, so the mean of 10,000,000 samples keeps nearly every digit.
constexpr uint32_t Block = 64;
constexpr double Infinity = std::numeric_limits<double>::infinity();

using TLanes = std::array<double, Lanes>;

// The lanes of one block of samples.
struct TPart {
    TLanes Min, Max;
    TLanes Sum{}, Squares{}, Count{};
};

// Takes sample v into lane l when in is true: the scalar form of the block kernel below.
inline void Take(TPart& p, uint32_t l, double v, bool in) {
    p.Min[l] = in && v < p.Min[l] ? v : p.Min[l];
    p.Max[l] = in && v > p.Max[l] ? v : p.Max[l];
    p.Sum[l] += in ? v : 0.0;
    p.Squares[l] += in ? v * v : 0.0;
    p.Count[l] += in ? 1.0 : 0.0;
}

// Which samples a pass takes: every one (the pyramids showed no NaN), the numbers, or the numbers
// whose X lies in the span.
enum class TTake { All, Numbers, InSpan };

// The span of X a pass takes (InSpan only).
struct TSpan {
    const double* X = nullptr;
    double Low = 0.0;
    double High = 0.0;
};

template <TTake T> bool Takes(const double* y, uint32_t k, const TSpan& span) {
    if constexpr (T == TTake::InSpan)
        return span.X[k] >= span.Low && span.X[k] <= span.High && y[k] == y[k];
    return T == TTake::All || y[k] == y[k];
}

#ifdef __SSE2__
// Samples k and k + 1; one outside the span is read as NaN (all bits set), which the masked kernel
// skips. A NaN X is outside.
template <TTake T> __m128d LoadPair(const double* y, uint32_t k, const TSpan& span) {
    const __m128d v = _mm_loadu_pd(y + k);
    if constexpr (T != TTake::InSpan)
        return v;
    const __m128d x = _mm_loadu_pd(span.X + k);
    return _mm_or_pd(
        v, _mm_or_pd(_mm_cmpnge_pd(x, _mm_set1_pd(span.Low)), _mm_cmpnle_pd(x, _mm_set1_pd(span.High))));
}

// The block kernel: Block samples, two at a time from load(k) (samples k and k + 1), in two pairs
// of lanes held in registers (indexed arrays of vectors were kept on the stack). Masked skips NaN:
// minpd(x, bound) answers the bound for a NaN x, the sums take x & (x ordered), and the NaN lanes
// are counted as skipped. Unmasked sums every sample and answers false when a sum came out NaN
// (then a sample was NaN, or both infinities occurred, and the block is taken again masked). GCC 12
// vectorised no plain-loop form of this (it kept the selects as branches). Without Extremes the
// minimum and maximum are left alone (a pyramid block already holds them).
template <bool Masked, bool Extremes, class Load> bool AddBlock(TPart& p, Load load) {
    struct THalf {
        __m128d Min, Max, Sum = _mm_setzero_pd(), Squares = _mm_setzero_pd();
        void Take(__m128d v, [[maybe_unused]] __m128i& skipped) {
            if constexpr (Extremes) {
                Min = _mm_min_pd(v, Min);
                Max = _mm_max_pd(v, Max);
            }
            if constexpr (Masked) {
                const __m128d nan = _mm_cmpunord_pd(v, v);
                v = _mm_andnot_pd(nan, v);
                skipped = _mm_sub_epi64(skipped, _mm_castpd_si128(nan)); // a mask lane is -1
            }
            Sum = _mm_add_pd(Sum, v);
            Squares = _mm_add_pd(Squares, _mm_mul_pd(v, v));
        }
        bool Store(TPart& p, uint32_t l) const {
            _mm_storeu_pd(&p.Min[l], Min);
            _mm_storeu_pd(&p.Max[l], Max);
            _mm_storeu_pd(&p.Sum[l], Sum);
            _mm_storeu_pd(&p.Squares[l], Squares);
            return _mm_movemask_pd(_mm_cmpunord_pd(Sum, Sum)) == 0;
        }
    };
    THalf a{_mm_loadu_pd(&p.Min[0]), _mm_loadu_pd(&p.Max[0])};
    THalf b{_mm_loadu_pd(&p.Min[2]), _mm_loadu_pd(&p.Max[2])};
    __m128i skipped = _mm_setzero_si128(); // per lane of a pair, both pairs together
    for (uint32_t k = 0; k < Block; k += Lanes) {
        a.Take(load(k), skipped);
        b.Take(load(k + 2), skipped);
    }
    alignas(16) int64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), skipped);
    p.Count = {double(Block / 2 - lanes[0]), double(Block / 2 - lanes[1]), 0.0, 0.0};
    return a.Store(p, 0) & b.Store(p, 2);
}
#endif

// A sum of block sums per lane, Kahan-compensated. An infinite part spoils the compensation (inf -
// inf), so the plain sum is kept beside it and answers when the total is not finite.
struct TCompensatedSum {
    TLanes Sum{}, Carry{}, Plain{};
    void Add(const TLanes& part) {
        for (uint32_t l = 0; l < Lanes; ++l) {
            const double y = part[l] - Carry[l];
            const double t = Sum[l] + y;
            Carry[l] = (t - Sum[l]) - y;
            Sum[l] = t;
            Plain[l] += part[l];
        }
    }
    double Total() const {
        const double plain = (Plain[0] + Plain[1]) + (Plain[2] + Plain[3]);
        if (!std::isfinite(plain))
            return plain;
        return ((Sum[0] - Carry[0]) + (Sum[1] - Carry[1])) + ((Sum[2] - Carry[2]) + (Sum[3] - Carry[3]));
    }
};

class TAccumulator {
public:
    // Takes the samples y[k], k < n, of a pyramid block without NaN, whose extremes it holds.
    void Add(const double* y, uint32_t n, const TKSBlockExtremes& block) {
        Add<TTake::All, false>(y, n);
        Min[0] = std::min(Min[0], block.Min);
        Max[0] = std::max(Max[0], block.Max);
    }
    // Takes the samples y[k], k < n, that T says (span.X[k] beside them for InSpan): whole blocks
    // through the vectorised kernel (Extremes false: the caller knows the minimum and maximum), the
    // rest sample by sample.
    template <TTake T, bool Extremes = true> void Add(const double* y, uint32_t n, const TSpan& span = {}) {
        uint32_t k = 0;
#ifdef __SSE2__
        for (; k + Block <= n; k += Block) {
            const auto load = [&](uint32_t i) { return LoadPair<T>(y, k + i, span); };
            TPart p = Start();
            // Numbers are summed unmasked first: most blocks hold no NaN.
            if (T == TTake::InSpan || !AddBlock<false, Extremes>(p, load)) {
                p = Start();
                AddBlock<true, true>(p, load);
            }
            Join(p);
        }
#endif
        TPart p = Start();
        for (; k < n; ++k)
            Take(p, k % Lanes, y[k], Takes<T>(y, k, span));
        Join(p);
    }

    TKSSpanStatistics Result() const {
        double count = 0.0;
        for (const double c : Count)
            count += c;
        if (count == 0.0)
            return {};
        TKSSpanStatistics s;
        s.Count = uint64_t(count);
        s.Min = *std::min_element(Min.begin(), Min.end());
        s.Max = *std::max_element(Max.begin(), Max.end());
        s.PeakToPeak = s.Max - s.Min;
        s.Mean = Sum.Total() / count;
        s.Rms = std::sqrt(Squares.Total() / count);
        return s;
    }

private:
    TPart Start() const {
        return {Min, Max};
    }
    void Join(const TPart& p) {
        Min = p.Min;
        Max = p.Max;
        Sum.Add(p.Sum);
        Squares.Add(p.Squares);
        for (uint32_t l = 0; l < Lanes; ++l)
            Count[l] += p.Count[l];
    }

    TLanes Min{Infinity, Infinity, Infinity, Infinity};
    TLanes Max{-Infinity, -Infinity, -Infinity, -Infinity};
    TCompensatedSum Sum, Squares;
    TLanes Count{};
};

// The first i in 0 … count for which before(i) is false (before holds for a prefix of 0 … count - 1),
// by binary search; narrowed to guess ± 2 when that brackets it.
template <class Before> uint32_t FirstNotBefore(uint32_t count, Before before, double guess = -1.0) {
    uint32_t low = 0, high = count;
    if (guess >= 0.0) {
        const int64_t g = int64_t(std::min(guess, double(count)));
        const uint32_t a = uint32_t(std::max<int64_t>(0, g - 2));
        const uint32_t b = uint32_t(std::min<int64_t>(count, g + 2));
        if ((a == 0 || before(a - 1)) && (b == count || !before(b))) {
            low = a;
            high = b;
        }
    }
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (before(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

TKSIndexSpan Ordered(uint32_t first, uint32_t end) {
    return {first, std::max(first, end)};
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSIndexSpan KSRampSpan(double start, uint32_t count, double low, double high) {
    // The guesses are clamped to 0 … count first: low and high may lie anywhere.
    const auto guess = [&](double i) { return std::clamp(i, 0.0, double(count)); };
    return Ordered(
        FirstNotBefore(
            count, [&](uint32_t i) { return start + double(i) < low; }, guess(std::ceil(low - start))),
        FirstNotBefore(
            count, [&](uint32_t i) { return start + double(i) <= high; },
            guess(std::floor(high - start) + 1.0)));
}

TKSIndexSpan KSSortedSpan(const TKSSampleView& x, uint32_t count, double low, double high) {
    return Ordered(FirstNotBefore(count, [&](uint32_t i) { return x[i] < low; }),
                   FirstNotBefore(count, [&](uint32_t i) { return x[i] <= high; }));
}

TKSSpanStatistics KSSpanStatistics(const TKSSampleView& y, uint32_t from, uint32_t count) {
    TAccumulator sums;
    y.ForEachCleanSpan(from, count, TKSBlockExtremes::HasNaN,
                       [&](const double* values, uint32_t n, const TKSBlockExtremes* clean) {
                           if (clean)
                               sums.Add(values, n, *clean);
                           else
                               sums.Add<TTake::Numbers>(values, n);
                       });
    return sums.Result();
}

TKSSpanStatistics KSSpanStatisticsWhere(const TKSSampleView& x, const TKSSampleView& y, uint32_t count,
                                        double low, double high) {
    TAccumulator sums;
    y.ForEachSpan(0, count, [&](const double* ys, uint32_t n, uint32_t done) {
        x.ForEachSpan(done, n, [&](const double* xs, uint32_t m, uint32_t within) {
            sums.Add<TTake::InSpan>(ys + within, m, {xs, low, high});
        });
    });
    return sums.Result();
}
