/*
 * Reads the kinds of IKSData payload as doubles and gives row access into row-major matrices.
 * KSDataGetCount measures a payload, KSDataReadReal copies a range out of it, and KSDataToReal
 * combines the two into one new shared real buffer, or returns the existing one for real payloads.
 */
#include "KSData.h"

#include "KSVector.h"

#include <cstring>

const double* TKSRealMatrix::GetRow(uint32_t row) const {
    if (row >= Rows)
        throw ERangeError(row);
    // The offset is computed in size_t so rows * columns cannot wrap at 32 bits.
    return Values.data() + size_t(row) * Columns;
}

double* TKSRealMatrix::GetWriteRow(uint32_t row) {
    // Reuses the const row check. Casting away const is valid because this object is non-const
    // here.
    return const_cast<double*>(std::as_const(*this).GetRow(row));
}

namespace ks::detail {

// Merges the lambdas into one visitor. The exact-type lambdas win over the generic one, which
// covers real, integer and complex buffers.
template <class... F> struct Overload : F... { using F::operator()...; };

} // namespace ks::detail

uint32_t KSDataGetCount(const IKSData& data) {
    // A null shared pointer counts 0. A block counts whole doubles, so 20 bytes give 2.
    return std::visit(
        ks::detail::Overload{
            [](std::monostate) { return 0u; },
            [](const IKSBlockBuffer& b) { return b ? b->GetCount() / uint32_t(sizeof(double)) : 0u; },
            [](const IKSRealMatrix& m) { return m ? m->GetRows() * m->GetColumns() : 0u; },
            [](const auto& b) { return b ? b->GetCount() : 0u; },
        },
        data);
}

bool KSDataReadReal(const IKSData& data, uint32_t from, uint32_t count, double* target) {
    if (const auto* real = std::get_if<IKSRealBuffer>(&data); real && *real) {
        // No range check is made here: from + count must lie within the buffer.
        std::memcpy(target, (*real)->GetRead() + from, count * sizeof(double));
        return true;
    }
    if (const auto* integers = std::get_if<IKSIntegerBuffer>(&data); integers && *integers) {
        ks::ConvertToDouble((*integers)->GetRead() + from, target, count);
        return true;
    }
    // For a block, from counts doubles, so its byte offset is from * 8.
    if (const auto* block = std::get_if<IKSBlockBuffer>(&data); block && *block) {
        // memcpy: the block's bytes need not be aligned for double.
        std::memcpy(target, (*block)->GetRead() + size_t(from) * sizeof(double), count * sizeof(double));
        return true;
    }
    // Complex, matrix, empty and null payloads reach here.
    return false;
}

IKSRealBuffer KSDataToReal(const IKSData& data) {
    // Returns the payload's own shared buffer, null included, without copying it.
    if (const auto* real = std::get_if<IKSRealBuffer>(&data))
        return *real;
    const uint32_t count = KSDataGetCount(data);
    auto result = std::make_shared<TKSRealBuffer>(count);
    // The fresh buffer is dropped when the payload kind cannot be read as doubles.
    return KSDataReadReal(data, 0, count, result->GetWrite()) ? result : nullptr;
}
