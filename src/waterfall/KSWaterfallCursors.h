#pragma once
// The waterfall's overlays besides its markers: cursors whose output pins carry the data under
// them (the buffer at the cursor's X, the slice across the history at its Y), and the cursor
// links and text labels, which are the plain overlay collections on the waterfall's one pair of
// axes. Thread contract: UI thread; the pins deliver on the thread that paints.

#include "KSPWStreamPins.h"
#include "overlays/KSCursorLink.h"
#include "overlays/KSDisplayCursor.h"
#include "overlays/KSDisplayTextLabel.h"

#include <functional>
#include <memory>

// The data at a value of an axis, in its scale units; null when there is none there.
using TKSWaterfallBufferLookup = std::function<IKSRealBuffer(double value)>;

// A cursor of the waterfall without output pins: the published class its pin-carrying cursor builds on.
class TKSBasicWaterfallCursor : public TKSDisplayCursor {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSDisplayCursor::TKSDisplayCursor;
};

// A cursor with two real sources: XOutputPin carries the buffer under the vertical line, and
// YOutputPin the slice under the horizontal line. Each announces a rate of 1.0 to every sink that
// connects and ignores what its sinks send.
class TKSWaterfallCursor : public TKSBasicWaterfallCursor {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfallCursor(TDKCollection& collection);
    ~TKSWaterfallCursor() override;

    TKSPWRealSourcePin* GetXOutputPin() const { return XOutputPin.get(); }
    TKSPWRealSourcePin* GetYOutputPin() const { return YOutputPin.get(); }

    // Sends what lies under each line the cursor has (Kind) on that line's pin: a vertical line
    // the buffer at X, a horizontal one the slice at Y, a cross-hair both; an empty buffer where
    // there is none. A pin without sinks looks nothing up.
    void SendData(const TKSWaterfallBufferLookup& bufferAtX, const TKSWaterfallBufferLookup& bufferAtY);

private:
    std::unique_ptr<TKSPWRealSourcePin> XOutputPin;
    std::unique_ptr<TKSPWRealSourcePin> YOutputPin;
};

// The waterfall's Cursors.
class TKSWaterfallCursors : public TKSDisplayCursors {
public:
    using ItemType = TKSWaterfallCursor;
    using TKSDisplayCursors::TKSDisplayCursors;

    TKSWaterfallCursor* GetItem(int32_t index) const {
        return static_cast<TKSWaterfallCursor*>(TKSDisplayCursors::GetItem(index));
    }
    TKSWaterfallCursor* Add() { return static_cast<TKSWaterfallCursor*>(TKSDisplayCursors::Add()); }

    // Every visible cursor sends its data (SendData); the waterfall gives its history lookups.
    void UpdateCursorsData(const TKSWaterfallBufferLookup& bufferAtX,
                           const TKSWaterfallBufferLookup& bufferAtY);

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};

// The waterfall's CursorLinks: links without the scope's selection band.
class TKSWaterfallCursorLinks : public TKSDisplayCursorLinks {
public:
    using TKSDisplayCursorLinks::TKSDisplayCursorLinks;
};

// The waterfall's Labels: on its main axes, so no axis indices are published.
class TKSWaterfallTextLabels : public TKSDisplayTextLabels {
public:
    using TKSDisplayTextLabels::TKSDisplayTextLabels;
};
