#pragma once
// Data buffers: contiguous arrays of samples with counted, range-checked access.
// Thread contract: a buffer is not locked; its owner guards it (channel data lock, pin queue).
// Shared buffers (IKSRealBuffer, IKSIntegerBuffer) are cheap to copy and outlive their producer.

#include "DKTypes.h"
#include "KSVector.h"

#include <complex>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A contiguous array of samples of type T with counted, range-checked access.
template <class T> class TKSBuffer {
public:
    TKSBuffer() = default;
    explicit TKSBuffer(uint32_t count) : Data(count) {}
    TKSBuffer(const T* data, uint32_t count) : Data(data, data + count) {}

    uint32_t GetCount() const { return static_cast<uint32_t>(Data.size()); }
    // Grows with zeros or shrinks from the end; without keep the content is all zeros.
    void Resize(uint32_t count, bool keep = true);

    const T* GetRead() const { return Data.data(); }
    T* GetWrite() { return Data.data(); }

    T GetItem(uint32_t index) const;
    void SetItem(uint32_t index, T value);

    // Minimum and maximum over all items or over [from, from + count). For real buffers NaN
    // items are skipped, and a range without a number gives NaN; an empty integer range gives 0.
    std::pair<T, T> GetMinMax() const { return GetMinMax(0, GetCount()); }
    std::pair<T, T> GetMinMax(uint32_t from, uint32_t count) const;
    T GetMin() const { return GetMinMax().first; }
    T GetMax() const { return GetMinMax().second; }
    T GetMin(uint32_t from, uint32_t count) const { return GetMinMax(from, count).first; }
    T GetMax(uint32_t from, uint32_t count) const { return GetMinMax(from, count).second; }

    // Copies count items of source starting at sourceIndex to this buffer at index.
    void CopyRange(const TKSBuffer& source, uint32_t sourceIndex, uint32_t index, uint32_t count);

    bool operator==(const TKSBuffer&) const = default;

protected:
    void CheckRange(uint64_t from, uint64_t count, uint64_t size) const;
    std::vector<T> Data;
};

extern template class TKSBuffer<double>;
extern template class TKSBuffer<int32_t>;
extern template class TKSBuffer<uint8_t>;

// A buffer of real samples, the unit of data that pins and the waterfall carry (shared as
// IKSRealBuffer: std::make_shared<TKSRealBuffer>(count), filled through GetWrite()).
class TKSRealBuffer : public TKSBuffer<double> {
public:
    using TKSBuffer<double>::TKSBuffer;
    // Converts samples of any other element type.
    template <KSSampleElement E>
    requires(!std::same_as<E, double>) TKSRealBuffer(const E* data, uint32_t count)
        : TKSBuffer<double>(count) {
        ks::ConvertToDouble(data, Data.data(), count);
    }
    explicit TKSRealBuffer(const TKSBuffer<int32_t>& source);
};

class TKSIntegerBuffer : public TKSBuffer<int32_t> {
public:
    using TKSBuffer<int32_t>::TKSBuffer;
};

using IKSRealBuffer = std::shared_ptr<TKSRealBuffer>;
using IKSIntegerBuffer = std::shared_ptr<TKSIntegerBuffer>;

// Complex samples held split, as a real part and an imaginary part of the same count.
class TKSComplexBuffer {
public:
    TKSComplexBuffer();
    explicit TKSComplexBuffer(uint32_t count);
    TKSComplexBuffer(const double* real, const double* imag, uint32_t count);
    TKSComplexBuffer(const std::complex<double>* data, uint32_t count);

    uint32_t GetCount() const { return Real->GetCount(); }
    void Resize(uint32_t count, bool keep = true);
    const IKSRealBuffer& GetReal() const { return Real; }
    const IKSRealBuffer& GetImag() const { return Imag; }
    std::complex<double> GetItem(uint32_t index) const;
    void SetItem(uint32_t index, std::complex<double> value);

private:
    IKSRealBuffer Real;
    IKSRealBuffer Imag;
};

// Untyped bytes: a block of any payload a pin or a file carries.
class TKSBlockBuffer : public TKSBuffer<uint8_t> {
public:
    using TKSBuffer<uint8_t>::TKSBuffer;
    TKSBlockBuffer(const void* data, uint32_t size)
        : TKSBuffer<uint8_t>(static_cast<const uint8_t*>(data), size) {}
};
