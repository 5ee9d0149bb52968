#pragma once
// The pin input of a scope channel: InputPin (Y values, buffers, buffer pairs) and XInputPin (the
// X stream paired with Y), the state of both streams, and the queue of Y buffers waiting for the
// other channels' data (synchronisation) or for X data (paired streams). What the input does not
// decide alone, whether a buffer may go on now, it leaves to its IKSChannelInputSync (the channel
// collection, where the synchronisation of all channels lives).
// Thread contract: the handlers run on any thread; the queue calls come from the synchronisation,
// inside the scope's channel section; the flags are atomics any thread may read. Detach runs on
// the UI thread before the owner goes. The stream states are leaves of the lock order.

#include "KSChannelStore.h"
#include "KSPWStreamPins.h"

#include <atomic>
#include <memory>
#include <vector>

class TKSChannelInput;

// What a channel input asks of the channels it is synchronised with. Every call comes from a
// pin handler with no lock held.
class IKSChannelInputSync {
public:
    virtual ~IKSChannelInputSync() = default;
    // A stream started or stopped: the recorded ranges of the Y axes no longer hold.
    virtual void InvalidateHistory() = 0;
    // A stream started on input: the sources of every channel are asked to look again.
    virtual void InputStarted(TKSChannelInput& input) = 0;
    // An unpaired Y buffer: to the store now when the others have data for it, else queued.
    virtual void InputBuffer(TKSChannelInput& input, const IKSData& buffer) = 0;
    // input's queue may move on (X data arrived, or a paired Y buffer was queued).
    virtual void InputQueued(TKSChannelInput& input) = 0;
    // input's stream stopped: its queue and the buffers others held back for it go on.
    virtual void InputStopped(TKSChannelInput& input) = 0;
};

class TKSChannelInput {
public:
    // The sample rate of a stream whose start names none, or names one that is no rate
    // (0, negative, NaN, infinite).
    static constexpr double UnratedSampleRate = 10000.0;

    TKSChannelInput(TKSChannelStore& store, IKSChannelInputSync& sync);
    TKSChannelInput(const TKSChannelInput&) = delete;
    TKSChannelInput& operator=(const TKSChannelInput&) = delete;

    // Makes InputPin and XInputPin (in that order) for the owner's pin lists, which own them.
    std::vector<std::unique_ptr<TPWPin>> CreatePins(TDKPersistent* owner);
    // Ends both pins' connections for good and waits for deliveries under way into them: no
    // handler runs afterwards. The owner calls it before anything the handlers use goes.
    void Detach();

    // Null until CreatePins.
    TKSPWComboRealIntComplexPairedQueuedSinkPin* GetInputPin() const { return YPin; }
    TKSPWQueuedIntegerRealSinkPin* GetXInputPin() const { return XPin; }

    // Flags of the last stream start: spectrum, intensity, X values from XInputPin, paired.
    bool GetFrequencyDomain() const { return FrequencyDomain; }
    bool GetIntensityDomain() const { return IntensityDomain; }
    bool GetAxisDomain() const { return AxisDomain; }
    bool GetPaired() const { return Paired; }
    // Whether the pins were connected at the last CollectConnections.
    bool GetInputConnected() const { return InputConnected; }
    bool GetXInputConnected() const { return XInputConnected; }
    void CollectConnections();

    // The queue, for the synchronisation.
    // A stream that counts: connected at the last CollectConnections and not ignored.
    bool IsStreamActive() const;
    bool IsXStreamActive() const;
    bool IsStopped() const;
    // The channel's sample rate (the Y stream's).
    double GetSampleRate() const;
    double GetXRate() const;
    uint32_t GetFirstCount() const;
    uint64_t GetQueuedTotal() const;
    uint64_t GetXQueuedTotal() const;
    void QueueBuffer(const IKSData& buffer);
    // The buffer to the store, bypassing the queue.
    void StoreBuffer(const IKSData& buffer);
    // Takes the first queued buffer into the store; false when there is none or a paired buffer
    // still waits for X data.
    bool StoreFirstBuffer();
    // Past its bound, a paired queue whose other half does not come cannot be stored: the oldest
    // waiting Y buffers, then the oldest X data beyond xBound, are dropped and counted.
    void DropBeyond(uint64_t bound, uint64_t xBound);
    // Samples dropped since the channel was made (Y and X).
    uint64_t GetDroppedSamples() const { return DroppedSamples; }

private:
    bool YSinkDispatch(const IPWNotifyOperation& operation);
    bool XSinkDispatch(const IPWNotifyOperation& operation);
    void StartStream(const TPWStartOperation& start);
    bool StorePairedBuffer();

    TKSChannelStore& Store;
    IKSChannelInputSync& Sync;
    // Owned by the owner's pin lists; typed here so that no handler casts a pin.
    TKSPWComboRealIntComplexPairedQueuedSinkPin* YPin = nullptr;
    TKSPWQueuedIntegerRealSinkPin* XPin = nullptr;
    std::atomic<bool> FrequencyDomain = false;
    std::atomic<bool> IntensityDomain = false;
    std::atomic<bool> AxisDomain = false;
    std::atomic<bool> Paired = false;
    std::atomic<bool> InputConnected = false;
    std::atomic<bool> XInputConnected = false;
    std::atomic<uint64_t> DroppedSamples = 0;
};
