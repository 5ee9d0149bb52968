#pragma once
// One sequence of samples (a channel's X or Y), stored in fixed-size chunks so that appending and
// dropping from the front cost time proportional to the samples appended or dropped, never to the
// length kept. An index ramp (start, start + 1, …) is held as its start and count alone.
// Thread contract: not locked; the owning channel's data lock guards it.

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

class TKSSampleSequence {
public:
    // Sample positions map to chunks by shift and mask, so every chunk but the last is full.
    static constexpr uint32_t ChunkShift = 15;
    static constexpr uint32_t ChunkSize = 1u << ChunkShift;

    uint32_t GetCount() const { return Count; }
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

private:
    struct TChunk {
        std::unique_ptr<double[]> Data;
        uint32_t Capacity = 0;
        uint32_t Size = 0;
    };

    void Materialise();
    // Makes room for at least one more value in the last chunk.
    TChunk& WritableChunk(uint32_t wanted);
    void Grow(TChunk& chunk, uint32_t wanted);
    template <class Write> void AppendWith(uint32_t count, Write write);

    std::deque<TChunk> Chunks;
    TChunk Spare; // a full-size chunk kept from the front so a sliding window does not allocate
    uint32_t Head = 0;
    uint32_t Count = 0;
    bool Ramp = true;
    double RampStart = 0.0;
};
