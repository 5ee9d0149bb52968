/*
 * Implements range-checked element buffers for double, int32_t and uint8_t. It also provides a
 * complex buffer that keeps the real and imaginary parts in two separate real buffers held by
 * shared pointers. Single-item access throws ERangeError for an index at or past the count, and
 * range operations go through CheckRange first.
 */
#include "KSBuffers.h"

#include "KSVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

template <class T> void TKSBuffer<T>::CheckRange(uint64_t from, uint64_t count, uint64_t size) const {
    // Testing count against size - from rather than from + count avoids overflow; with size 10,
    // from 8 and count 3, the second test fails and reports index 10.
    if (from > size)
        throw ERangeError(static_cast<int64_t>(from));
    if (count > size - from)
        throw ERangeError(static_cast<int64_t>(from + count - 1));
}

template <class T> void TKSBuffer<T>::Resize(uint32_t count, bool keep) {
    // Without keep every item becomes T{}; with keep the common prefix survives and new items are
    // value-initialised.
    if (!keep)
        Data.assign(count, T{});
    else
        Data.resize(count);
}

template <class T> T TKSBuffer<T>::GetItem(uint32_t index) const {
    if (index >= Data.size())
        throw ERangeError(index);
    return Data[index];
}

template <class T> void TKSBuffer<T>::SetItem(uint32_t index, T value) {
    if (index >= Data.size())
        throw ERangeError(index);
    Data[index] = value;
}

template <class T> std::pair<T, T> TKSBuffer<T>::GetMinMax(uint32_t from, uint32_t count) const {
    CheckRange(from, count, Data.size());
    const T* p = Data.data() + from;
    if constexpr (std::is_floating_point_v<T>) {
        // Comparisons with NaN are false, so NaN items never replace a bound.
        T low = std::numeric_limits<T>::infinity();
        T high = -low;
        for (uint32_t i = 0; i < count; ++i) {
            low = p[i] < low ? p[i] : low;
            high = p[i] > high ? p[i] : high;
        }
        if (low > high)
            return {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
        return {low, high};
    } else {
        // An empty integer range reports (0, 0).
        if (count == 0)
            return {T{}, T{}};
        auto [low, high] = std::minmax_element(p, p + count);
        return {*low, *high};
    }
}

template <class T>
void TKSBuffer<T>::CopyRange(const TKSBuffer& source, uint32_t sourceIndex, uint32_t index, uint32_t count) {
    source.CheckRange(sourceIndex, count, source.Data.size());
    CheckRange(index, count, Data.size());
    // Both ranges are checked before anything is copied, and memmove allows the source and target
    // to overlap within the same buffer.
    if (count)
        std::memmove(Data.data() + index, source.Data.data() + sourceIndex, count * sizeof(T));
}

// The template is defined in this file, so only these three element types are instantiated.
template class TKSBuffer<double>;
template class TKSBuffer<int32_t>;
template class TKSBuffer<uint8_t>;

TKSRealBuffer::TKSRealBuffer(const TKSBuffer<int32_t>& source)
    : TKSRealBuffer(source.GetRead(), source.GetCount()) {}

TKSComplexBuffer::TKSComplexBuffer()
    : Real(std::make_shared<TKSRealBuffer>()), Imag(std::make_shared<TKSRealBuffer>()) {}

TKSComplexBuffer::TKSComplexBuffer(uint32_t count)
    : Real(std::make_shared<TKSRealBuffer>(count)), Imag(std::make_shared<TKSRealBuffer>(count)) {}

TKSComplexBuffer::TKSComplexBuffer(const double* real, const double* imag, uint32_t count)
    : Real(std::make_shared<TKSRealBuffer>(real, count)), Imag(std::make_shared<TKSRealBuffer>(imag, count)) {
}

TKSComplexBuffer::TKSComplexBuffer(const std::complex<double>* data, uint32_t count)
    : TKSComplexBuffer(count) {
    double* re = Real->GetWrite();
    double* im = Imag->GetWrite();
    // Splits the complex values into the two separate part buffers.
    for (uint32_t i = 0; i < count; ++i) {
        re[i] = data[i].real();
        im[i] = data[i].imag();
    }
}

void TKSComplexBuffer::Resize(uint32_t count, bool keep) {
    Real->Resize(count, keep);
    Imag->Resize(count, keep);
}

std::complex<double> TKSComplexBuffer::GetItem(uint32_t index) const {
    return {Real->GetItem(index), Imag->GetItem(index)};
}

void TKSComplexBuffer::SetItem(uint32_t index, std::complex<double> value) {
    // Each part buffer checks the index on its own.
    Real->SetItem(index, value.real());
    Imag->SetItem(index, value.imag());
}
