#pragma once
// One sequence of samples (a channel's X or Y), stored in fixed-size chunks so that appending and
// dropping from the front cost time proportional to the samples appended or dropped, never to the
// length kept. An index ramp (start, start + 1, …) is held as its start and count alone. A chunk
// gets its min/max pyramid when it fills and never changes again, so draw sets share it.
// Thread contract: not locked; the owning channel's data lock guards it.

#include "KSSampleChunks.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class TKSSampleSequence {
public:
    // With order tracking, IsNonDecreasing tells whether the values held are sorted (an X).
    explicit TKSSampleSequence(bool trackOrder = false) : OrderTracked(trackOrder) {}

    static constexpr uint32_t ChunkShift = ks::ChunkShift;
    static constexpr uint32_t ChunkSize = ks::ChunkSize;

    uint32_t GetCount() const { return Count; }
    // True while every value is a number not below the one before it (a ramp always is); false
    // without order tracking unless a ramp.
    bool IsNonDecreasing() const { return Ramp || (OrderTracked && LastUnordered <= Dropped); }
    // True while the content is held as a ramp (start + i) with no stored values.
    bool IsRamp() const { return Ramp; }
    double GetRampStart() const { return RampStart; }

    double GetItem(uint32_t index) const;
    double GetLast() const { return GetItem(Count - 1); }

    // Empties the sequence and releases its storage.
    void Clear();
    void SetRamp(double start, uint32_t count);
    // Appends count values converted to double; a ramp turns into stored values first.
    template <class E> void Append(const E* data, uint32_t count);
    // Appends last + 1, last + 2, …, last + count (0, 1, … when empty); a ramp stays a ramp.
    void AppendContinuation(uint32_t count);
    void DropFront(uint32_t count);

    // Copies count values from position from into dest.
    void CopyTo(double* dest, uint32_t from, uint32_t count) const;
    // The stored values as a view (empty for a ramp) whose chunk table refs is filled with; a chunk's
    // pyramid is in it only when built over the whole chunk (a draw set built it). Valid while the
    // sequence is not changed.
    TKSSampleView GetView(std::vector<TKSChunkRef>& refs) const;
    // Hands the stored values to a draw set (not for a ramp): full chunks shared, the last copied.
    // Chunks the draw set lets go of and nobody else holds come back as the spare.
    void ShareInto(TKSSampleSet& dest) { dest.Assign(Chunks, Head, Count, Spare); }

private:
    using TChunk = TKSSampleChunk;

    void Materialise();
    // Makes room for at least one more value in the last chunk.
    TChunk& WritableChunk(uint32_t wanted);
    void Grow(TChunk& chunk, uint32_t wanted);
    template <class Write> void AppendWith(uint32_t count, Write write);
    // Notes the values written at dest[0, n), the last n of the sequence, that break the order.
    void TrackOrder(const double* dest, uint32_t n);

    std::deque<std::shared_ptr<TChunk>> Chunks;
    std::shared_ptr<TChunk>
        Spare; // a full-size chunk from the front, reused so a sliding window does not allocate
    uint32_t Head = 0;
    uint32_t Count = 0;
    bool Ramp = true;
    double RampStart = 0.0;
    // Order tracking in positions counted from the first value ever held: values dropped so far,
    // and the newest value that is NaN or below its predecessor (or follows a NaN).
    bool OrderTracked;
    uint64_t Dropped = 0;
    uint64_t LastUnordered = 0;
};
