#pragma once
// A private copy of a channel's X and Y, taken at one moment, which later writes never change.
// Thread contract: immutable once made; any thread may read it without a lock.

#include "KSBuffers.h"

#include <memory>
#include <utility>

class TKSChannelDataSnapshot {
public:
    // Takes the buffers to copy; pass rvalues to hand over fresh copies without a second copy.
    TKSChannelDataSnapshot(TKSRealBuffer xdata, TKSRealBuffer ydata)
        : XData(std::make_shared<TKSRealBuffer>(std::move(xdata))),
          YData(std::make_shared<TKSRealBuffer>(std::move(ydata))) {}
    virtual ~TKSChannelDataSnapshot() = default;

    IKSRealBuffer GetXData() const { return XData; }
    IKSRealBuffer GetYData() const { return YData; }

private:
    IKSRealBuffer XData;
    IKSRealBuffer YData;
};

using IKSChannelDataSnapshot = std::shared_ptr<TKSChannelDataSnapshot>;
