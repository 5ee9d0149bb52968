#pragma once
// The waterfall's data object (its Data): buffers of any sample type added, replaced or read back
// as copies, from any thread.
// Thread contract: every operation may be called from any thread; the waterfall's buffer history
// guards itself.

#include "KSBuffers.h"
#include "KSVector.h"
#include "KSWaterfallBuffers.h"

#include <cstdint>
#include <memory>

// What every waterfall data object offers; the typed operations convert their samples to doubles
// and go through the buffer operations.
class TKSBasicWaterfallData {
public:
    virtual ~TKSBasicWaterfallData() = default;

    virtual double GetSampleRate() const = 0;
    virtual void SetSampleRate(double value) = 0;

    // A copy of the buffer becomes the newest.
    void AddData(const IKSRealBuffer& buffer) { IntAddData(buffer); }
    void AddData(const IKSIntegerBuffer& buffer);
    template <KSSampleElement E> void AddData(const E* data, uint32_t count) {
        IntAddData(MakeBuffer(data, count));
    }
    // Replaces buffer index (0 = the oldest); an index that names no buffer throws ERangeError
    // ("Index out of range = N").
    void SetData(uint32_t index, const IKSRealBuffer& buffer) { IntSetData(index, buffer); }
    void SetData(uint32_t index, const IKSIntegerBuffer& buffer);
    template <KSSampleElement E> void SetData(uint32_t index, const E* data, uint32_t count) {
        IntSetData(index, MakeBuffer(data, count));
    }
    // Clears, then adds every buffer in order (the newest capacity stay).
    void SetData(const TKSRealBufferArray& buffers);
    // Copies: with the changes a hold keeps back, and as displayed.
    TKSRealBufferArray GetData() { return IntGetData(); }
    TKSRealBufferArray GetDrawData() { return IntGetDrawData(); }
    virtual void Clear() = 0;

    // The buffers as one block of rows x columns doubles (columns: the first buffer's size; a
    // shorter buffer's row ends in zeros); null with rows < 1. Free it with DeleteIntDataArray.
    double* GetCreateIntDataArray(int32_t& rows, int32_t& columns);
    double* GetCreateIntDrawDataArray(int32_t& rows, int32_t& columns);
    static void DeleteIntDataArray(double* block) { delete[] block; }

protected:
    virtual void IntAddData(const IKSRealBuffer& buffer) = 0;
    virtual void IntSetData(uint32_t index, const IKSRealBuffer& buffer) = 0;
    virtual TKSRealBufferArray IntGetData() = 0;
    virtual TKSRealBufferArray IntGetDrawData() = 0;

private:
    template <KSSampleElement E> static IKSRealBuffer MakeBuffer(const E* data, uint32_t count) {
        return std::make_shared<TKSRealBuffer>(data, count);
    }
    static double* ToBlock(const TKSRealBufferArray& buffers, int32_t& rows, int32_t& columns);
};

class TKSWaterfall;

// The waterfall's data object (its Data), writing into the waterfall's buffer history.
class TKSWaterfallData : public TKSBasicWaterfallData {
public:
    explicit TKSWaterfallData(TKSWaterfall& waterfall) : Waterfall(waterfall) {}

    // 0 until a stream or the application gives one.
    double GetSampleRate() const override;
    void SetSampleRate(double value) override;
    void Clear() override;

protected:
    void IntAddData(const IKSRealBuffer& buffer) override;
    void IntSetData(uint32_t index, const IKSRealBuffer& buffer) override;
    TKSRealBufferArray IntGetData() override;
    TKSRealBufferArray IntGetDrawData() override;

private:
    TKSWaterfall& Waterfall;
};
