#pragma once
// Vector routines over contiguous arrays. Plain loops written so the compiler vectorises them;
// they run at memory speed (see bench/vector.cpp). Thread contract: pure functions.

#include <concepts>
#include <cstddef>
#include <cstdint>

// The element types samples may be given in; every element is stored as a double.
template <class T>
concept KSSampleElement = std::same_as<T, uint16_t> || std::same_as<T, int16_t> ||
    std::same_as<T, uint32_t> || std::same_as<T, int32_t> || std::same_as<T, int64_t> ||
    std::same_as<T, uint64_t> || std::same_as<T, float> || std::same_as<T, double>;

// Expands M(T) for every KSSampleElement: the explicit instantiations of templates over them.
#define KS_FOR_EACH_SAMPLE_ELEMENT(M)                                                                        \
    M(uint16_t) M(int16_t) M(uint32_t) M(int32_t) M(int64_t) M(uint64_t) M(float) M(double)

namespace ks {

// Overlapping ranges allowed.
void Move(const double* src, double* dst, size_t count);
// Non-overlapping ranges.
void Copy(const double* src, double* dst, size_t count);

// dst[i] = src[i] as a double.
template <KSSampleElement T> void ConvertToDouble(const T* src, double* dst, size_t count);

// dst[i] = src[i] * factor (src may equal dst).
void Scale(const double* src, double* dst, size_t count, double factor);
// dst[i] = src[i] + offset (src may equal dst).
void Offset(const double* src, double* dst, size_t count, double offset);
// dst[i] = value - src[i] (src may equal dst).
void SubtractFrom(double value, const double* src, double* dst, size_t count);
// dst[i] = src[i] limited to [low, high]; NaN stays NaN.
void Clamp(const double* src, double* dst, size_t count, double low, double high);
// Minimum and maximum of the numbers among src[0, count); NaN items are skipped and reported by the
// result (true when there was one). Without a number min is +inf and max is -inf.
bool MinMax(const double* src, size_t count, double& min, double& max);
// Minimum and maximum of the finite items of src[0, count) (NaN and infinities skipped); false,
// with min and max untouched, when there is none.
bool FiniteMinMax(const double* src, size_t count, double& min, double& max);
// Rounds to the nearest integer with halves to even, saturating at the int32 limits; NaN gives 0.
void RoundToInt32(const double* src, int32_t* dst, size_t count);
// One value, by the same rule.
int32_t RoundToInt32(double value);

} // namespace ks
