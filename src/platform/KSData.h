#pragma once
// IKSData: one shared payload of any buffer kind, as pin operations carry it.
// Thread contract: a payload is shared by every sink that receives it, so receivers treat it as
// read-only; the helpers below only read.

#include "KSBuffers.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// Rows of doubles stored one after another (row-major), as a producer of spectra hands them over.
class TKSRealMatrix {
public:
    TKSRealMatrix(uint32_t rows, uint32_t columns)
        : Rows(rows), Columns(columns), Values(size_t(rows) * columns) {}

    uint32_t GetRows() const { return Rows; }
    uint32_t GetColumns() const { return Columns; }
    const double* GetRow(uint32_t row) const;
    double* GetWriteRow(uint32_t row);

private:
    uint32_t Rows;
    uint32_t Columns;
    std::vector<double> Values;
};

using IKSComplexBuffer = std::shared_ptr<TKSComplexBuffer>;
using IKSBlockBuffer = std::shared_ptr<TKSBlockBuffer>;
using IKSRealMatrix = std::shared_ptr<TKSRealMatrix>;

// Empty (std::monostate) or one shared buffer.
using IKSData = std::variant<std::monostate, IKSRealBuffer, IKSIntegerBuffer, IKSComplexBuffer,
                             IKSBlockBuffer, IKSRealMatrix>;

// Samples the payload holds: items of a buffer, whole doubles of a block, values of a matrix.
uint32_t KSDataGetCount(const IKSData& data);

// Copies count samples from index from as doubles (integers converted, a block read as doubles);
// false, copying nothing, for kinds that hold no row of doubles. The range must lie inside.
bool KSDataReadReal(const IKSData& data, uint32_t from, uint32_t count, double* target);

// The payload as doubles: a real buffer as it is, integers converted, a block read as doubles.
// Complex data, matrices and empty payloads give null (they have no single row of doubles).
IKSRealBuffer KSDataToReal(const IKSData& data);
