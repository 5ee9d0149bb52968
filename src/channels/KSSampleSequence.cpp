#include "KSSampleSequence.h"

#include "DKTypes.h"
#include "KSVector.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace ks::detail {
namespace {

constexpr uint32_t ChunkMask = TKSSampleSequence::ChunkSize - 1;
// A chunk starts small so that a short channel does not hold a full chunk.
constexpr uint32_t MinChunkCapacity = 16;

void FillRamp(double* dest, double start, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        dest[i] = start + static_cast<double>(i);
}

void CheckRoom(uint32_t held, uint32_t added) {
    if (added > std::numeric_limits<uint32_t>::max() - held)
        throw std::length_error("channel sample count exceeds 2^32 - 1");
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

double TKSSampleSequence::GetItem(uint32_t index) const {
    if (index >= Count)
        throw ERangeError(index);
    if (Ramp)
        return RampStart + static_cast<double>(index);
    const uint32_t p = Head + index;
    return Chunks[p >> ChunkShift]->Data[p & ChunkMask];
}

void TKSSampleSequence::Clear() {
    Chunks.clear();
    Spare.reset();
    Head = 0;
    Count = 0;
    Ramp = true;
    RampStart = 0.0;
    Dropped = 0;
    LastUnordered = 0;
}

void TKSSampleSequence::SetRamp(double start, uint32_t count) {
    Clear();
    RampStart = start;
    Count = count;
}

template <class E> void TKSSampleSequence::Append(const E* data, uint32_t count) {
    if (count == 0)
        return;
    Materialise();
    AppendWith(count, [data](double* dest, uint32_t done, uint32_t n) {
        ks::ConvertToDouble(data + done, dest, n);
    });
}

template void TKSSampleSequence::Append(const double*, uint32_t);
template void TKSSampleSequence::Append(const float*, uint32_t);
template void TKSSampleSequence::Append(const int16_t*, uint32_t);
template void TKSSampleSequence::Append(const uint16_t*, uint32_t);
template void TKSSampleSequence::Append(const int32_t*, uint32_t);
template void TKSSampleSequence::Append(const uint32_t*, uint32_t);
template void TKSSampleSequence::Append(const int64_t*, uint32_t);
template void TKSSampleSequence::Append(const uint64_t*, uint32_t);

void TKSSampleSequence::AppendContinuation(uint32_t count) {
    if (count == 0)
        return;
    if (Ramp) {
        if (Count == 0)
            RampStart = 0.0;
        CheckRoom(Count, count);
        Count += count;
        return;
    }
    const double last = GetLast();
    AppendWith(count,
               [last](double* dest, uint32_t done, uint32_t n) { FillRamp(dest, last + done + 1.0, n); });
}

void TKSSampleSequence::DropFront(uint32_t count) {
    if (count >= Count) {
        Clear();
        return;
    }
    Count -= count;
    Dropped += count;
    if (Ramp) {
        RampStart += count;
        return;
    }
    Head += count;
    while (Head >= ChunkSize) {
        // Reference counts change only under the data lock (see TKSSampleSet), so a count of one
        // means no draw set reads this chunk and none can take it any more.
        if (Chunks.front().use_count() == 1)
            Spare = std::move(Chunks.front());
        Chunks.pop_front();
        Head -= ChunkSize;
    }
}

void TKSSampleSequence::CopyTo(double* dest, uint32_t from, uint32_t count) const {
    if (from > Count || count > Count - from)
        throw ERangeError(static_cast<int64_t>(from) + count - 1);
    if (Ramp) {
        FillRamp(dest, RampStart + from, count);
        return;
    }
    uint64_t p = uint64_t(Head) + from;
    while (count > 0) {
        const TChunk& chunk = *Chunks[p >> ChunkShift];
        const uint32_t offset = p & ChunkMask;
        const uint32_t n = std::min(count, chunk.Size - offset);
        ks::Copy(chunk.Data.get() + offset, dest, n);
        dest += n;
        p += n;
        count -= n;
    }
}

TKSSampleView TKSSampleSequence::GetView(std::vector<TKSChunkRef>& refs) const {
    refs.clear();
    for (const auto& chunk : Chunks) {
        const bool built = chunk->Pyramid.GetBuiltCount() == ChunkSize;
        refs.push_back({chunk->Data.get(), built ? &chunk->Pyramid : nullptr});
    }
    // At least one entry, so that the view of an empty sequence still tests true.
    if (refs.empty())
        refs.push_back({});
    return {refs.data(), Head, Ramp ? 0 : Count};
}

void TKSSampleSequence::Materialise() {
    if (!Ramp)
        return;
    const double start = RampStart;
    const uint32_t count = Count;
    Clear();
    Ramp = false;
    AppendWith(count, [start](double* dest, uint32_t done, uint32_t n) { FillRamp(dest, start + done, n); });
}

template <class Write> void TKSSampleSequence::AppendWith(uint32_t count, Write write) {
    CheckRoom(Count, count);
    uint32_t done = 0;
    while (done < count) {
        TChunk& chunk = WritableChunk(count - done);
        const uint32_t n = std::min(count - done, chunk.Capacity - chunk.Size);
        double* dest = chunk.Data.get() + chunk.Size;
        write(dest, done, n);
        TrackOrder(dest, n);
        chunk.Size += n;
        Count += n;
        done += n;
    }
}

void TKSSampleSequence::TrackOrder(const double* dest, uint32_t n) {
    if (!OrderTracked)
        return;
    const uint64_t at = Dropped + Count;
    double previous = Count > 0 ? GetLast() : -std::numeric_limits<double>::infinity();
    for (uint32_t k = 0; k < n; ++k) {
        // A descent at a spoils the pair (a - 1, a); a NaN at a spoils a itself, hence a + 1.
        if (dest[k] != dest[k])
            LastUnordered = at + k + 1;
        else if (dest[k] < previous)
            LastUnordered = std::max(LastUnordered, at + k);
        previous = dest[k];
    }
}

TKSSampleSequence::TChunk& TKSSampleSequence::WritableChunk(uint32_t wanted) {
    if (Chunks.empty() || Chunks.back()->Size == ChunkSize) {
        Chunks.push_back(Spare ? std::move(Spare) : std::make_shared<TChunk>());
        Chunks.back()->Size = 0;
        Chunks.back()->Pyramid.Reset();
    }
    TChunk& chunk = *Chunks.back();
    if (chunk.Size == chunk.Capacity)
        Grow(chunk, wanted);
    return chunk;
}

void TKSSampleSequence::Grow(TChunk& chunk, uint32_t wanted) {
    // Only a lone chunk carries dropped values before Head; when they outnumber the live ones,
    // moving the live ones down makes the room instead (each dropped value is moved over once).
    const bool lone = Chunks.size() == 1;
    if (lone && Head > 0 && Head >= chunk.Size - Head) {
        ks::Move(chunk.Data.get() + Head, chunk.Data.get(), chunk.Size - Head);
        chunk.Size -= Head;
        Head = 0;
        return;
    }
    // Only a first chunk starts small; behind full ones a chunk is made full-size at once, so it is
    // never moved while it fills.
    const uint64_t target = lone ? std::max<uint64_t>({uint64_t(chunk.Size) + wanted,
                                                       2 * uint64_t(chunk.Capacity), MinChunkCapacity})
                                 : ChunkSize;
    const uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(ChunkSize, target));
    auto data = std::make_unique_for_overwrite<double[]>(capacity);
    const uint32_t keepFrom = lone ? Head : 0;
    if (chunk.Size > keepFrom)
        ks::Copy(chunk.Data.get() + keepFrom, data.get(), chunk.Size - keepFrom);
    chunk.Size -= keepFrom;
    if (lone)
        Head = 0;
    chunk.Data = std::move(data);
    chunk.Capacity = capacity;
}
