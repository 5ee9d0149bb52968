/*
 * Keeps per-chunk min/max pyramids, answers range queries over a view from them, and keeps a draw
 * set's samples in step with the data set. Each pyramid level is built from the level below it, so
 * Extend completes the finest blocks before combining them into coarser ones. MinMax and
 * FiniteMinMax use a whole pyramid block where its flags allow and scan raw samples elsewhere.
 * Assign shares full chunks first, copies the partly filled tail next, and then rebuilds Refs from
 * both in chunk order.
 */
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
    // HasInfinity needs Min <= Max, so a block with no number does not get the flag from its
    // +inf/-inf start values.
    e.Flags = uint8_t((nan ? TKSBlockExtremes::HasNaN : 0) |
                      (std::isinf(e.Min) && e.Min <= e.Max ? TKSBlockExtremes::HasInfinity : 0) |
                      (std::isinf(e.Max) && e.Min <= e.Max ? TKSBlockExtremes::HasInfinity : 0));
    return e;
}

TKSBlockExtremes Combine(const TKSBlockExtremes* parts, uint32_t count) {
    // A part with no number carries +inf/-inf and leaves the result unchanged; flags are OR-ed, so
    // a coarse block inherits every flag of its parts.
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
    // Reset empties every level, so Extend rebuilds from block 0.
    Reset();
    Extend(data, count);
}

void TKSChunkPyramid::Extend(const double* data, uint32_t count) {
    std::vector<TKSBlockExtremes>& finest = Extremes[0];
    const uint32_t size = 1u << LevelShift[0];
    // Only blocks that count completes are added. For example, count 200 gives 3 finest blocks of
    // 64, and the last 8 samples wait for a later Extend.
    for (size_t b = finest.size(); b < (count >> LevelShift[0]); ++b)
        finest.push_back(SampleExtremes(data + b * size, size));
    for (uint32_t level = 1; level < Levels; ++level) {
        // The number of finer blocks per coarse block: 64 at level 1 (12 - 6) and 8 at level 2 (15
        // - 12).
        const uint32_t parts = 1u << (LevelShift[level] - LevelShift[level - 1]);
        std::vector<TKSBlockExtremes>& coarse = Extremes[level];
        for (size_t b = coarse.size(); b < (count >> LevelShift[level]); ++b)
            coarse.push_back(Combine(Extremes[level - 1].data() + b * parts, parts));
    }
    BuiltCount = count;
}

void TKSChunkPyramid::Reset() {
    for (auto& level : Extremes)
        level.clear();
    BuiltCount = 0;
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
                    // A pyramid block already holds the extremes and the NaN flag; without one,
                    // the samples are scanned.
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
                    // Blocks with infinities are descended into, so a block used here holds only
                    // finite numbers and NaN. Min <= Max tells whether it holds any number at all.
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
                          uint32_t count, std::shared_ptr<TKSSampleChunk>& spare) {
    // Only the last chunk can be partly filled; every chunk before it is full.
    const bool partial = !chunks.empty() && chunks.back()->Size < ks::ChunkSize;
    ShareFullChunks(chunks, chunks.size() - (partial ? 1 : 0), spare);
    if (partial)
        CopyTail(chunks.back());
    else
        TailSource.reset();
    Refs.clear();
    for (const auto& chunk : Shared)
        Refs.push_back({chunk->Data.get(), &chunk->Pyramid});
    if (partial)
        Refs.push_back({Tail->Data.get(), &Tail->Pyramid});
    // An empty data set still gets one ref, so its views test true.
    if (Refs.empty())
        Refs.push_back({});
    Head = head;
    Count = count;
}

// Chunks the previous draw set shared stay shared: those that left the data set's front are let go,
// the newly filled ones get their pyramids and join at the back.
void TKSSampleSet::ShareFullChunks(const std::deque<std::shared_ptr<TKSSampleChunk>>& chunks, size_t full,
                                   std::shared_ptr<TKSSampleChunk>& spare) {
    // Chunks dropped from the data set's front are let go. A chunk held by nobody else becomes the
    // spare if none is set yet.
    while (!Shared.empty() && full > 0 && Shared.front() != chunks.front()) {
        if (!spare && Shared.front().use_count() == 1)
            spare = std::move(Shared.front());
        Shared.pop_front();
    }
    // When what remains is not a prefix of the data set's chunks, everything is shared again from
    // the start.
    const bool prefix = Shared.size() <= full && std::equal(Shared.begin(), Shared.end(), chunks.begin());
    if (!prefix)
        Shared.clear();
    for (size_t k = Shared.size(); k < full; ++k) {
        TKSSampleChunk& chunk = *chunks[k];
        // A full chunk's pyramid is built once; later draw sets find BuiltCount equal to ChunkSize
        // and skip it.
        if (chunk.Pyramid.GetBuiltCount() != ks::ChunkSize)
            chunk.Pyramid.Build(chunk.Data.get(), ks::ChunkSize);
        Shared.push_back(chunks[k]);
    }
}

// The writer goes on filling the last chunk, so it is copied. A full-size chunk only grows at its
// end, so when the same one was copied before only what was appended since is copied again.
void TKSSampleSet::CopyTail(const std::shared_ptr<TKSSampleChunk>& source) {
    // Incremental copying applies only to the same full-capacity source that has not shrunk below
    // the earlier copy.
    const bool grown =
        source == TailSource && source->Capacity == ks::ChunkSize && Tail->Size <= source->Size;
    const uint32_t from = grown ? Tail->Size : 0;
    // The new buffer keeps the first `from` samples already copied, so the incremental path stays
    // valid.
    if (Tail->Capacity < source->Size) {
        auto data = std::make_unique_for_overwrite<double[]>(source->Capacity);
        ks::Copy(Tail->Data.get(), data.get(), from);
        Tail->Data = std::move(data);
        Tail->Capacity = source->Capacity;
    }
    ks::Copy(source->Data.get() + from, Tail->Data.get() + from, source->Size - from);
    Tail->Size = source->Size;
    // A different or shrunk source may differ in earlier blocks, so its pyramid starts over.
    if (!grown)
        Tail->Pyramid.Reset();
    Tail->Pyramid.Extend(Tail->Data.get(), Tail->Size);
    // Held so that the data set cannot reuse the chunk while this copy stands for it.
    TailSource = source;
}

void TKSSampleSet::Clear() {
    Shared.clear();
    TailSource.reset();
    Refs.assign(1, {});
    *Tail = TKSSampleChunk();
    Head = 0;
    Count = 0;
}

// p is 64-bit, so adding ChunkSize cannot wrap near 2^32. The refs carry no pyramid, so every
// query scans the samples.
TKSSampleArray::TKSSampleArray(const double* data, uint32_t count) : Count(count) {
    // At least one chunk, so that a view of an empty array still tests true.
    for (uint64_t p = 0; p == 0 || p < count; p += ks::ChunkSize)
        Refs.push_back({data + p, nullptr});
}
