#pragma once
// Samples held in equal chunks, the chunks' min/max pyramids, and the read-only view the plot
// stages, hit tests and auto-scaling read them through. A full chunk never changes again, so the
// data set and every draw set taken from it share it instead of copying it.
// Thread contract: a full chunk and its pyramid are immutable and may be read from any thread;
// a chunk still being filled belongs to the data set (data lock). A view borrows; whoever made it
// keeps its chunks alive while it is used.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace ks {
// Sample positions map to chunks by shift and mask, so every chunk but the last is full.
inline constexpr uint32_t ChunkShift = 15;
inline constexpr uint32_t ChunkSize = 1u << ChunkShift;
inline constexpr uint32_t ChunkMask = ChunkSize - 1;
} // namespace ks

// Extremes of one block of samples: min and max of its numbers (NaN skipped, +inf and -inf kept;
// +inf and -inf when it holds no number) and what else it holds.
struct TKSBlockExtremes {
    static constexpr uint8_t HasNaN = 1;
    static constexpr uint8_t HasInfinity = 2;
    double Min;
    double Max;
    uint8_t Flags;
};

// The min/max pyramid of one chunk: extremes of its 64-sample blocks, of its 4,096-sample blocks
// and of the whole chunk, each level over the whole blocks that were filled when it was built.
class TKSChunkPyramid {
public:
    static constexpr uint32_t Levels = 3;
    static constexpr std::array<uint32_t, Levels> LevelShift{6, 12, ks::ChunkShift};

    // Builds the levels over the whole blocks of data[0, count).
    void Build(const double* data, uint32_t count);
    // Adds the blocks that data[0, count) completes since the last build (the data before unchanged).
    void Extend(const double* data, uint32_t count);
    // The sample count the levels were built over (0: not built).
    uint32_t GetBuiltCount() const { return BuiltCount; }
    // Forgets the levels and keeps their memory for the next build.
    void Reset();
    // The extremes of block b of the level, or null when the level holds no such block.
    const TKSBlockExtremes* Block(uint32_t level, uint32_t b) const {
        return b < Extremes[level].size() ? &Extremes[level][b] : nullptr;
    }

private:
    std::array<std::vector<TKSBlockExtremes>, Levels> Extremes;
    uint32_t BuiltCount = 0;
};

// One chunk: up to ChunkSize samples and, once a draw set takes it, their pyramid. The pyramid of a
// full chunk is built by the first draw set taken after it filled (under the data and draw locks);
// the writer never reads it.
struct TKSSampleChunk {
    std::unique_ptr<double[]> Data;
    uint32_t Capacity = 0;
    uint32_t Size = 0;
    TKSChunkPyramid Pyramid;
};

// What a view needs of one chunk: its samples and, when it has one, its pyramid.
struct TKSChunkRef {
    const double* Data = nullptr;
    const TKSChunkPyramid* Pyramid = nullptr;
};

// Samples 0 … count - 1 of a chunked sequence: sample i lies at position Head + i, chunk
// position >> ChunkShift. A default view is empty and tests false.
class TKSSampleView {
public:
    TKSSampleView() = default;
    TKSSampleView(const TKSChunkRef* chunks, uint32_t head, uint32_t count)
        : Chunks(chunks), Head(head), Count(count) {}

    explicit operator bool() const { return Chunks != nullptr; }
    uint32_t GetCount() const { return Count; }
    double operator[](uint32_t i) const {
        const uint64_t p = uint64_t(Head) + i;
        return Chunks[p >> ks::ChunkShift].Data[p & ks::ChunkMask];
    }

    // Calls f(const double* values, uint32_t n, uint32_t done) for the contiguous pieces of
    // samples from … from + count - 1 in order; done counts the samples passed before the piece.
    template <class F> void ForEachSpan(uint32_t from, uint32_t count, F&& f) const {
        uint64_t p = uint64_t(Head) + from;
        for (uint32_t done = 0; done < count;) {
            const uint32_t offset = uint32_t(p & ks::ChunkMask);
            const uint32_t n = std::min(count - done, ks::ChunkSize - offset);
            f(Chunks[p >> ks::ChunkShift].Data + offset, n, done);
            p += n;
            done += n;
        }
    }
    void CopyTo(double* dest, uint32_t from, uint32_t count) const;

    // Minimum and maximum of the numbers among samples from … from + count - 1, read from the
    // pyramids where whole blocks lie inside: NaN is skipped and reported by the result; without
    // a number min is +inf and max is -inf.
    bool MinMax(uint32_t from, uint32_t count, double& min, double& max) const;
    // The same over the finite samples only; false, with min and max untouched, when there is none.
    bool FiniteMinMax(uint32_t from, uint32_t count, double& min, double& max) const;
    // Calls f(i) for each NaN sample i in from … from + count - 1, in order, skipping the blocks
    // the pyramids show without one.
    template <class F> void ForEachNaN(uint32_t from, uint32_t count, F&& f) const {
        VisitBlocks(from, count, TKSBlockExtremes::HasNaN,
                    [&](const TKSBlockExtremes* block, const double* values, uint32_t n, uint32_t done) {
                        for (uint32_t k = 0; !block && k < n; ++k)
                            if (values[k] != values[k])
                                f(from + done + k);
                    });
    }

    // Calls f(const double* values, uint32_t n, const TKSBlockExtremes* clean) for the pieces of
    // samples from … from + count - 1 in order: clean is the pyramid block of a piece that holds
    // none of the flags, else null (always without a built pyramid).
    template <class F> void ForEachCleanSpan(uint32_t from, uint32_t count, uint8_t flags, F&& f) const {
        VisitBlocks(from, count, flags,
                    [&](const TKSBlockExtremes* block, const double* values, uint32_t n, uint32_t) {
                        f(values, n, block);
                    });
    }

private:
    // Walks from … from + count - 1 as the largest pyramid blocks that lie inside it and the
    // samples between them: visit(block, values, n, done) with the block when it holds none of the
    // descend flags, else with null, so that its samples are read.
    template <class Visit>
    void VisitBlocks(uint32_t from, uint32_t count, uint8_t descend, Visit&& visit) const;

    const TKSChunkRef* Chunks = nullptr;
    uint32_t Head = 0;
    uint32_t Count = 0;
};

// A draw set's samples: the data set's full chunks, shared, and a private copy of its partly
// filled last chunk. Thread contract: like the draw set that holds it (the draw lock); Assign and
// Clear run under the data lock as well, so a data-set chunk's reference count changes only under
// the data lock and the data set may reuse a chunk nobody else holds.
class TKSSampleSet {
public:
    TKSSampleView GetView() const { return {Refs.data(), Head, Count}; }
    uint32_t GetCount() const { return Count; }
    // Takes over a data set's chunks and position: full chunks are shared (their pyramids built
    // where missing), a partly filled last one is copied and gets its pyramid. A chunk let go of
    // that nobody else holds is handed to an empty spare, for the data set to fill again.
    void Assign(const std::deque<std::shared_ptr<TKSSampleChunk>>& chunks, uint32_t head, uint32_t count,
                std::shared_ptr<TKSSampleChunk>& spare);
    void Clear();

private:
    void ShareFullChunks(const std::deque<std::shared_ptr<TKSSampleChunk>>& chunks, size_t full,
                         std::shared_ptr<TKSSampleChunk>& spare);
    void CopyTail(const std::shared_ptr<TKSSampleChunk>& source);

    std::deque<std::shared_ptr<TKSSampleChunk>> Shared;
    std::shared_ptr<TKSSampleChunk> TailSource; // the data-set chunk Tail copies
    // On the heap, so that the views' pointer to its pyramid survives a move of the set.
    std::unique_ptr<TKSSampleChunk> Tail = std::make_unique<TKSSampleChunk>();
    std::vector<TKSChunkRef> Refs{TKSChunkRef{}}; // never empty, so that every view of a set tests true
    uint32_t Head = 0;
    uint32_t Count = 0;
};

// A contiguous array seen as a chunked view, without pyramids (tests, benchmarks, user arrays).
class TKSSampleArray {
public:
    TKSSampleArray(const double* data, uint32_t count);
    TKSSampleView GetView() const { return {Refs.data(), 0, Count}; }

private:
    std::vector<TKSChunkRef> Refs;
    uint32_t Count = 0;
};

template <class Visit>
void TKSSampleView::VisitBlocks(uint32_t from, uint32_t count, uint8_t descend, Visit&& visit) const {
    constexpr uint32_t FinestBlock = 1u << TKSChunkPyramid::LevelShift[0];
    uint64_t p = uint64_t(Head) + from;
    for (uint32_t done = 0; done < count;) {
        const TKSChunkRef& chunk = Chunks[p >> ks::ChunkShift];
        const uint32_t offset = uint32_t(p & ks::ChunkMask);
        const uint32_t room = std::min(count - done, ks::ChunkSize - offset);
        const TKSBlockExtremes* block = nullptr;
        uint32_t n = room;
        if (chunk.Pyramid) {
            n = std::min(room, FinestBlock - (offset & (FinestBlock - 1)));
            for (uint32_t level = TKSChunkPyramid::Levels; level-- > 0 && !block;) {
                const uint32_t size = 1u << TKSChunkPyramid::LevelShift[level];
                if ((offset & (size - 1)) != 0 || size > room)
                    continue;
                const TKSBlockExtremes* b =
                    chunk.Pyramid->Block(level, offset >> TKSChunkPyramid::LevelShift[level]);
                if (b && !(b->Flags & descend)) {
                    block = b;
                    n = size;
                }
            }
        }
        visit(block, chunk.Data + offset, n, done);
        p += n;
        done += n;
    }
}
