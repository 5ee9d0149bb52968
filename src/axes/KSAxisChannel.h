#pragma once
// What an axis reads of the channels bound to it and tells the items that name it: the interfaces a
// channel (or an overlay item) implements to be linked to an axis.
// Thread contract: called on the UI thread, under the display lock's read token where painting.

#include "KSXAxisDomain.h"

#include <cstdint>
#include <vector>

class TKSDisplayAxis;

// A channel as its axes see it (its draw set).
class IKSAxisChannel {
public:
    virtual ~IKSAxisChannel() = default;

    virtual bool GetAxisEnabled() const = 0;
    // The axes the channel is bound to (never null while it is linked).
    virtual TKSDisplayAxis* GetAxisXAxis() const = 0;
    virtual TKSDisplayAxis* GetAxisYAxis() const = 0;
    virtual uint32_t GetAxisSampleCount() const = 0;
    // GetMinMaxSize: smallest and largest draw X and their count.
    virtual TKSXExtent GetAxisXExtent() const = 0;
    // The smallest and largest finite draw Y over the samples first .. last (clamped to what the
    // channel holds); false when there is none.
    virtual bool GetAxisYMinMax(int64_t first, int64_t last, double& min, double& max) const = 0;
    virtual double GetAxisSampleRate() const = 0;
    virtual TKSChannelDomains GetAxisDomains() const = 0;
    // The draw X (x) or Y samples, for snapping values to samples.
    virtual void GetAxisSamples(bool x, std::vector<double>& samples) const = 0;
    // The axis is being destroyed: bind the display's main axis of that direction instead.
    virtual void RemoveAxis(TKSDisplayAxis& axis) = 0;
};

// An item that names an axis (cursor, marker, zone, label).
class IKSAxisElement {
public:
    virtual ~IKSAxisElement() = default;
    // The axis is being destroyed: fall back to the main axis.
    virtual void RemoveAxis(TKSDisplayAxis& axis) = 0;
};
// The overlay items bound to an axis (cursors, zones, text labels) are its elements.
using IKSOptionalAxesDisplayCollectionItem = IKSAxisElement;
using TKSAssociatedElementList = std::vector<IKSAxisElement*>;
