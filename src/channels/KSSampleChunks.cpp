#include "KSSampleChunks.h"

#include "KSVector.h"

#include <cmath>
#include <limits>

namespace ks::detail {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

TKSBlockExtremes SampleExtremes(const double* data, uint32_t count) {
    TKSBlockExtremes e{};
    const bool nan = ks::MinMax(data, count, e.Min, e.Max);
    e.Flags = uint8_t((nan ? TKSBlockExtremes::HasNaN : 0) |
                      (std::isinf(e.Min) && e.Min <= e.Max ? TKSBlockExtremes::HasInfinity : 0) |
                      (std::isinf(e.Max) && e.Min <= e.Max ? TKSBlockExtremes::HasInfinity : 0));
    return e;
}

TKSBlockExtremes Combine(const TKSBlockExtremes* parts, uint32_t count) {
    TKSBlockExtremes e{Infinity, -Infinity, 0};
    for (uint32_t k = 0; k < count; ++k) {
        e.Min = std::min(e.Min, parts[k].Min);
        e.Max = std::max(e.Max, parts[k].Max);
        e.Flags |= parts[k].Flags;
    }
    return e;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

void TKSChunkPyramid::Build(const double* data, uint32_t count) {
    std::vector<TKSBlockExtremes>& finest = Extremes[0];
    const uint32_t size = 1u << LevelShift[0];
    finest.resize(count >> LevelShift[0]);
    for (uint32_t b = 0; b < finest.size(); ++b)
        finest[b] = SampleExtremes(data + size_t(b) * size, size);
    for (uint32_t level = 1; level < Levels; ++level) {
        const uint32_t parts = 1u << (LevelShift[level] - LevelShift[level - 1]);
        std::vector<TKSBlockExtremes>& coarse = Extremes[level];
        coarse.resize(count >> LevelShift[level]);
        for (uint32_t b = 0; b < coarse.size(); ++b)
            coarse[b] = Combine(Extremes[level - 1].data() + size_t(b) * parts, parts);
    }
}

size_t TKSChunkPyramid::GetMemorySize() const {
    size_t bytes = 0;
    for (const auto& level : Extremes)
        bytes += level.capacity() * sizeof(TKSBlockExtremes);
    return bytes;
}

void TKSSampleView::CopyTo(double* dest, uint32_t from, uint32_t count) const {
    ForEachSpan(from, count, [dest](const double* values, uint32_t n, uint32_t done) {
        ks::Copy(values, dest + done, n);
    });
}

bool TKSSampleView::MinMax(uint32_t from, uint32_t count, double& min, double& max) const {
    min = Infinity;
    max = -Infinity;
    bool nan = false;
    VisitBlocks(from, count, 0,
                [&](const TKSBlockExtremes* block, const double* values, uint32_t n, uint32_t) {
                    TKSBlockExtremes e = block ? *block : TKSBlockExtremes{};
                    if (!block)
                        e.Flags = ks::MinMax(values, n, e.Min, e.Max) ? TKSBlockExtremes::HasNaN : 0;
                    min = std::min(min, e.Min);
                    max = std::max(max, e.Max);
                    nan |= (e.Flags & TKSBlockExtremes::HasNaN) != 0;
                });
    return nan;
}

bool TKSSampleView::FiniteMinMax(uint32_t from, uint32_t count, double& min, double& max) const {
    double low = Infinity;
    double high = -Infinity;
    bool found = false;
    VisitBlocks(from, count, TKSBlockExtremes::HasInfinity,
                [&](const TKSBlockExtremes* block, const double* values, uint32_t n, uint32_t) {
                    double a = Infinity, b = -Infinity;
                    const bool some = block ? block->Min <= block->Max : ks::FiniteMinMax(values, n, a, b);
                    if (block) {
                        a = block->Min;
                        b = block->Max;
                    }
                    if (!some)
                        return;
                    low = std::min(low, a);
                    high = std::max(high, b);
                    found = true;
                });
    if (found) {
        min = low;
        max = high;
    }
    return found;
}

void TKSSampleSet::Assign(const std::deque<std::shared_ptr<TKSSampleChunk>>& chunks, uint32_t head,
                          uint32_t count) {
    Shared.clear();
    Refs.clear();
    Tail.Size = 0;
    for (const auto& chunk : chunks) {
        if (chunk->Size == ks::ChunkSize) {
            Shared.push_back(chunk);
            Refs.push_back({chunk->Data.get(), &chunk->Pyramid});
            continue;
        }
        // Only the last chunk is partly filled; the writer goes on filling it, so it is copied.
        if (Tail.Capacity < chunk->Size) {
            Tail.Data = std::make_unique_for_overwrite<double[]>(chunk->Size);
            Tail.Capacity = chunk->Size;
        }
        ks::Copy(chunk->Data.get(), Tail.Data.get(), chunk->Size);
        Tail.Size = chunk->Size;
        Tail.Pyramid.Build(Tail.Data.get(), Tail.Size);
        Refs.push_back({Tail.Data.get(), &Tail.Pyramid});
    }
    if (Refs.empty())
        Refs.push_back({});
    Head = head;
    Count = count;
}

void TKSSampleSet::Clear() {
    Shared.clear();
    Refs.assign(1, {});
    Tail = TKSSampleChunk();
    Head = 0;
    Count = 0;
}

size_t TKSSampleSet::GetOwnMemorySize() const {
    return Tail.Capacity * sizeof(double) + Tail.Pyramid.GetMemorySize() +
           Refs.capacity() * sizeof(TKSChunkRef) + Shared.capacity() * sizeof(Shared[0]);
}

TKSSampleArray::TKSSampleArray(const double* data, uint32_t count) : Count(count) {
    // At least one chunk, so that a view of an empty array still tests true.
    for (uint64_t p = 0; p == 0 || p < count; p += ks::ChunkSize)
        Refs.push_back({data + p, nullptr});
}
