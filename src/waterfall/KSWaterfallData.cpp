/*
 * Turns integer and raw-sample input into real buffers and hands every add, replace, read and
 * clear to the waterfall, which guards its own history. ToBlock packs copied buffers into one
 * block that the caller must free with DeleteIntDataArray.
 */
#include "KSWaterfallData.h"

#include "KSWaterfall.h"

#include <algorithm>
#include <cstring>

void TKSBasicWaterfallData::AddData(const IKSIntegerBuffer& buffer) {
    IntAddData(std::make_shared<TKSRealBuffer>(*buffer));
}

void TKSBasicWaterfallData::SetData(uint32_t index, const IKSIntegerBuffer& buffer) {
    IntSetData(index, std::make_shared<TKSRealBuffer>(*buffer));
}

// Clear runs first, so the array replaces the history instead of extending it.
void TKSBasicWaterfallData::SetData(const TKSRealBufferArray& buffers) {
    Clear();
    for (const IKSRealBuffer& buffer : buffers)
        IntAddData(buffer);
}

double* TKSBasicWaterfallData::GetCreateIntDataArray(int32_t& rows, int32_t& columns) {
    return ToBlock(IntGetData(), rows, columns);
}

double* TKSBasicWaterfallData::GetCreateIntDrawDataArray(int32_t& rows, int32_t& columns) {
    return ToBlock(IntGetDrawData(), rows, columns);
}

double* TKSBasicWaterfallData::ToBlock(const TKSRealBufferArray& buffers, int32_t& rows, int32_t& columns) {
    rows = int32_t(buffers.size());
    // Columns come from the first buffer. For example, buffers of 4, 2 and 6 samples give rows 3
    // and columns 4, so the second row ends in two zeros and the third keeps only its first 4
    // samples.
    columns = rows < 1 ? 0 : int32_t(buffers.front()->GetCount());
    if (rows < 1)
        return nullptr;
    // The trailing () zero-fills the block, so a shorter buffer's row ends in zeros instead of
    // garbage.
    auto* block = new double[size_t(rows) * size_t(columns)]();
    for (int32_t i = 0; i < rows; ++i) {
        const TKSRealBuffer& buffer = *buffers[size_t(i)];
        // Clamping to columns keeps a longer buffer from writing into the next row or past the
        // block.
        const uint32_t n = std::min(buffer.GetCount(), uint32_t(columns));
        std::memcpy(block + size_t(i) * size_t(columns), buffer.GetRead(), n * sizeof(double));
    }
    return block;
}

double TKSWaterfallData::GetSampleRate() const {
    return Waterfall.GetStoredSampleRate();
}

void TKSWaterfallData::SetSampleRate(double value) {
    Waterfall.SetStoredSampleRate(value);
}

void TKSWaterfallData::Clear() {
    Waterfall.Clear();
}

void TKSWaterfallData::IntAddData(const IKSRealBuffer& buffer) {
    Waterfall.AddBuffer(buffer);
}

void TKSWaterfallData::IntSetData(uint32_t index, const IKSRealBuffer& buffer) {
    Waterfall.SetBuffer(index, buffer);
}

TKSRealBufferArray TKSWaterfallData::IntGetData() {
    return Waterfall.GetIntData();
}

TKSRealBufferArray TKSWaterfallData::IntGetDrawData() {
    return Waterfall.GetDrawData();
}
