#pragma once
// The channel collection of a scope: names new channels after the scope's pin count, gives them
// the least-used palette colour, keeps both pin lists in channel order, and synchronises the
// pin data of its channels.
// Thread contract: structure on the UI thread; CollectActiveChannels and
// ProcessEnoughChannelData from pin handlers, under the display's read token (and the latter
// inside the scope's channel section).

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
};

class TKSScopeChannels : public TKSOptionalDisplayCollection<TKSScopeChannel, TPWExtCollection> {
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
    // Whether every other channel has enough data for count samples at rate; when all have, they
    // process their queued data first. Inside the scope's channel section.
    bool ProcessEnoughChannelData(const TKSScopeChannel& channel, uint32_t count, double rate);

    // The channel under the screen point (x, y): the highest index among the closest, with its hit
    // as the channel's HitTest gives it; true when it lies within the hit distance.
    bool HitTest(int32_t x, int32_t y, int32_t& channelIndex, TPoint& hitPoint,
                 TKSHitDetectDirection& direction, double& ratio, int32_t& begin, int32_t& end);

    TKSChannelClickEvent OnClick;

    void Update(TDKCollectionItem* item) override;

protected:
    void AfterNewItemCreated(TDKCollectionItem* item) override;

private:
    IKSScopeChannelsHost& Host;
};
