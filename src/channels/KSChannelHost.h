#pragma once
// What a channel reaches of the display it belongs to: the size limit, the display's
// data-changed flag, the zoom history, the axes' caches, repaint requests and the display lock.
// Thread contract: GetSizeLimit and SetDataChanged are called from any thread inside the
// channel's data lock and must not lock anything; the other calls come with no channel lock held
// (InvalidateHistory, RequestRepaint and InvalidateFreq from any thread, InvalidateMinMaxCache
// from the refresh cycle under the display lock's read token).

#include "DKLock.h"

#include <cstdint>

class TKSChannelStore;

class IKSChannelHost {
public:
    virtual ~IKSChannelHost() = default;

    // The display's SizeLimit: the most samples a channel keeps, 0 for no limit.
    virtual uint32_t GetSizeLimit() const = 0;
    // Marks the display as holding channels with new data for its refresh cycle.
    virtual void SetDataChanged() = 0;
    virtual void InvalidateHistory() = 0;
    virtual void RequestRepaint(TKSChannelStore& channel) = 0;
    // The channel's X and Y axes drop their cached minimum and maximum.
    virtual void InvalidateMinMaxCache(TKSChannelStore& channel) = 0;
    // The channel's X axis drops the values it derived from the sample rate.
    virtual void InvalidateFreq(TKSChannelStore& channel) = 0;
    // The display lock whose read token the draw-set copy takes first.
    virtual IDKLock& GetDisplayLock() = 0;
};

// The host of a channel that belongs to no display: a fixed size limit (none by default), nobody to
// tell, its own lock. Thread contract: as IKSChannelHost.
class TKSStandaloneChannelHost final : public IKSChannelHost {
public:
    explicit TKSStandaloneChannelHost(uint32_t limit = 0) : Limit(limit) {}
    uint32_t GetSizeLimit() const override { return Limit; }
    void SetDataChanged() override {}
    void InvalidateHistory() override {}
    void RequestRepaint(TKSChannelStore&) override {}
    void InvalidateMinMaxCache(TKSChannelStore&) override {}
    void InvalidateFreq(TKSChannelStore&) override {}
    IDKLock& GetDisplayLock() override { return Lock; }

private:
    uint32_t Limit;
    TDKLock Lock;
};
