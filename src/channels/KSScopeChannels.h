#pragma once
// The channel collection of a scope: names new channels after the scope's pin count, gives them
// the least-used palette colour, keeps both pin lists in channel order, and synchronises the
// pin input of its channels (the one home of that loop: see TKSScopeChannel::GetSynchronize).
// Thread contract: structure on the UI thread; the synchronisation runs in pin handlers on any
// thread, under the display's read token and inside the scope's channel section. Destroying the
// collection first stops every channel's deliveries, then frees the channels.

#include "KSScopeChannel.h"
#include "PWCriticalSection.h"
#include "display/KSDisplayCollection.h"

#include <functional>

// What the channels reach of the scope that owns them (the scope layer lies above channels).
class IKSScopeChannelsHost {
public:
    virtual ~IKSScopeChannelsHost() = default;
    // The most samples a channel keeps; 0 for no limit. Called inside channel data locks.
    virtual uint32_t GetSizeLimit() const = 0;
    // Marks the scope as holding channels with new data. Called inside channel data locks.
    virtual void SetChannelDataChanged() = 0;
    virtual void InvalidateHistory() = 0;
    // Every axis drops its cached ranges at the next refresh (a change seen off the UI thread).
    virtual void InvalidateAxesLater() = 0;
    // Guards the synchronised processing of several channels' pin data, and the draw-set copy.
    virtual TPWCriticalSection& GetChannelSection() = 0;
    // While set, repaint requests do nothing (a user handler runs inside plotting).
    virtual bool GetEventsSuppressed() const = 0;
    virtual void SetEventsSuppressed(bool value) = 0;
    virtual TPWPinList* GetInputPins() const = 0;
    virtual TPWPinList* GetXInputPins() const = 0;
    // The channel at index was deleted (the channels after it moved down one).
    virtual void ChannelDeleted(int32_t /*index*/) {}
};

// The channel collection of a scope (its Channels).
class TKSScopeChannels : public TKSOptionalDisplayCollection<TKSScopeChannel, TPWExtCollection>,
                         public IKSChannelInputSync {
public:
    // The channel index, the samples hit and the value clicked; Handled stops the default.
    using TKSChannelClickEvent =
        std::function<void(TKSScopeChannels* Sender, int32_t ChannelIndex, int32_t BeginSampleIndex,
                           int32_t EndSampleIndex, TKSRealPoint ClickedValue, bool& Handled)>;

    TKSScopeChannels(TKSDataDisplay& display, IKSScopeChannelsHost& host);
    ~TKSScopeChannels() override;

    IKSScopeChannelsHost& GetHost() const { return Host; }

    // Refreshes every channel's connected flags from its pins.
    void CollectActiveChannels();
    // The most samples a channel's queue (of a stream at rate) holds while it waits for the
    // others or for its paired stream: SizeLimit, or one second of the stream without a limit.
    uint64_t GetQueueBound(double rate) const;

    // The channel under the screen point (x, y): the highest index among the closest, with its hit
    // as the channel's HitTest gives it; true when it lies within the hit distance.
    bool HitTest(int32_t x, int32_t y, int32_t& channelIndex, TPoint& hitPoint,
                 TKSHitDetectDirection& direction, double& ratio, int32_t& begin, int32_t& end);

    TKSChannelClickEvent OnClick;

    void Update(TDKCollectionItem* item) override;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
    void AfterNewItemCreated(TDKCollectionItem* item) override;
    void AfterNewItemDestroyed(int32_t index) override;

private:
    // IKSChannelInputSync: what the channels' inputs ask for.
    void InvalidateHistory() override;
    void InputStarted(TKSChannelInput& input) override;
    void InputBuffer(TKSChannelInput& input, const IKSData& buffer) override;
    void InputQueued(TKSChannelInput& input) override;
    void InputStopped(TKSChannelInput& input) override;

    // The synchronisation; all but Synchronised run inside the channel section.
    // Runs step inside the channel section, with the display's read token and fresh connections.
    void Synchronised(const std::function<void()>& step);
    // Whether every other channel has enough data for count samples at rate; when all have, they
    // take their first queued buffer too.
    bool ProcessEnoughChannelData(const TKSChannelInput& input, uint32_t count, double rate);
    // Whether other lets the others go ahead with count samples at rate.
    bool HasEnoughData(const TKSScopeChannel& other, uint32_t count, double rate) const;
    void ProcessQueuedData(TKSScopeChannel& other);
    void AddSynchronised(TKSChannelInput& input, const IKSData& buffer);
    // Queued buffers go to the store, oldest first, as far as the others (and X data) allow.
    void DrainQueue(TKSChannelInput& input);
    // Past the queue bound the oldest buffers go to the store unsynchronised.
    void ReleaseOverflow(TKSChannelInput& input);
    // Ends every channel's pin deliveries (waiting for those under way) before any channel goes:
    // a delivery into one channel walks them all.
    void StopInput();

    IKSScopeChannelsHost& Host;
};
