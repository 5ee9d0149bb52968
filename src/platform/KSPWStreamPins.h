#pragma once
// Stream pins: a real source that submits buffers, and sinks that keep the state of the arriving
// stream (started, stopped, ignored, rate) with a queue of its buffers.
// Thread contract: that of TPWPin; a stream state guards itself, each call is atomic.

#include "PWCriticalSection.h"
#include "PWPins.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

// The state of the stream arriving at a sink and the queue of its buffers. The queue is also a
// stream of samples: TakeSamples reads across buffer boundaries and may leave a buffer half taken.
// Thread contract: any thread; every call runs inside the state's own critical section.
class TKSPWStreamState {
public:
    // A new stream: not ignored, not stopped, rate unknown (0), queue empty, take size 0.
    void ResetStream();
    void SetIgnored(bool ignored);
    bool IsIgnored() const;
    void StopStream();
    bool IsStopped() const;
    void SetRate(double rate);
    double GetRate() const;

    void PushBuffer(IKSData buffer);
    // The first buffer (what is left of it when partly taken, as a real buffer); empty when none.
    IKSData PopBuffer();
    // Up to count samples from the front of the queue as doubles; buffers that hold no doubles
    // (complex, matrices) are dropped on the way.
    IKSRealBuffer TakeSamples(uint32_t count);
    void Clear();

    // Bookkeeping: samples left in the first buffer (0 when the queue is empty), samples queued
    // in all, buffers queued, and the sample count a reader takes next (0 = its own choice).
    uint32_t GetFirstCount() const;
    uint64_t GetQueuedTotal() const;
    int32_t GetBufferCount() const;
    void SetTakeSize(uint32_t size);
    uint32_t GetTakeSize() const;

private:
    // Without the section, for callers inside it.
    void NoLockClear();
    uint32_t FirstRemaining() const;
    void DropFirst();

    mutable TPWCriticalSection Section;
    std::deque<IKSData> Queue;
    uint32_t FirstTaken = 0; // samples of the first buffer already taken
    uint64_t Total = 0;
    uint32_t TakeSize = 0;
    double Rate = 0.0;
    bool Ignored = false;
    bool Stopped = false;
};

// A sink pin with a stream state. Without a handler it keeps the stream's bookkeeping itself
// (ApplyStreamOperation); with one, the handler decides and may call ApplyStreamOperation.
// Thread contract: that of TPWPin.
class TKSPWSinkPin : public TPWBasicPin {
public:
    TKSPWSinkPin(TDKPersistent* owner, std::initializer_list<TPWDataType> types,
                 TPWNotifyHandler handler = {});
    ~TKSPWSinkPin() override;

    TKSPWStreamState& GetStreamState() { return Stream; }

    // Ends every connection for good and waits for deliveries under way into the pin. An owner
    // whose handlers use the owner calls it before the owner's parts go, while the pin is whole.
    using TPWBasicPin::Detach;

    // The usual bookkeeping: a start resets the stream (and takes its rate), stop and ignore mark
    // it, a buffer is queued unless the stream is ignored. False for any other operation.
    bool ApplyStreamOperation(const IPWNotifyOperation& operation);

    // Asks the source how its stream stands: its start operation, or null when it has none.
    std::shared_ptr<const IPWNotifyOperation> QueryStream();

private:
    TKSPWStreamState Stream;
};

// Accepts real, integer and complex data: values, buffers and buffer pairs; queues buffers.
class TKSPWComboRealIntComplexPairedQueuedSinkPin : public TKSPWSinkPin {
public:
    explicit TKSPWComboRealIntComplexPairedQueuedSinkPin(TDKPersistent* owner = nullptr,
                                                         TPWNotifyHandler handler = {})
        : TKSPWSinkPin(owner, {dtReal, dtInteger, dtComplex}, std::move(handler)) {}
};

// Accepts real and integer buffers into its queue, and reads the queue back stretched to a size.
class TKSPWQueuedIntegerRealSinkPin : public TKSPWSinkPin {
public:
    explicit TKSPWQueuedIntegerRealSinkPin(TDKPersistent* owner = nullptr, TPWNotifyHandler handler = {})
        : TKSPWSinkPin(owner, {dtReal, dtInteger}, std::move(handler)) {}

    // Takes the take size's worth of samples (size samples when the take size is 0) from the queue
    // and stretches them by linear interpolation to size samples. Less data than asked for is
    // stretched as it is; an empty queue gives an empty buffer.
    IKSRealBuffer StretchLoadBufferSize(uint32_t size);
};

// Accepts real buffers, integer buffers and matrices.
class TKSPWComboRealIntMatrixSinkPin : public TKSPWSinkPin {
public:
    explicit TKSPWComboRealIntMatrixSinkPin(TDKPersistent* owner = nullptr, TPWNotifyHandler handler = {})
        : TKSPWSinkPin(owner, {dtReal, dtInteger, dtMatrix}, std::move(handler)) {}
};

// A source of real data. It remembers the stream's start, so that a sink connected later, or one
// that asks (TPWQueryStreamOperation), learns how the stream stands.
// Thread contract: that of TPWPin; the Submit calls come from one producer thread at a time.
class TKSPWRealSourcePin : public TPWBasicPin {
public:
    // handler: what the owner does with operations its sinks send upstream (may be empty).
    explicit TKSPWRealSourcePin(TDKPersistent* owner = nullptr, TPWNotifyHandler handler = {});
    ~TKSPWRealSourcePin() override;

    // Each answers how many sinks took delivery.
    int32_t SubmitStart(std::shared_ptr<const TPWStartOperation> start);
    int32_t SubmitBuffer(const IKSRealBuffer& buffer);
    int32_t SubmitStop();

protected:
    std::shared_ptr<const IPWNotifyOperation> GetCurrentState() const override;

private:
    mutable TPWCriticalSection StartSection;
    std::shared_ptr<const TPWStartOperation> Started;
};
