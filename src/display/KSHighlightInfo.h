#pragma once
// The display's shared highlight and drag state: the element under the mouse, the part of it that
// was hit, the items highlighted from the legend, and the items being dragged or holding the mouse.
// Elements are referred to, never owned; an element going away is forgotten (Forget).
// Thread contract: UI thread only.

#include "DKPersistent.h"

struct TKSHighlightInfo {
    TDKPersistent* Item = nullptr; // the element under the mouse
    bool XHit = false;             // a cursor's vertical line is under the mouse
    bool YHit = false;             // a cursor's horizontal line is under the mouse
    bool MeasureYHit = false;      // the measurement line of a link between horizontal cursors
    bool MeasureXHit = false;      // the measurement line of a link between vertical cursors
    TDKPersistent* LegendCursor = nullptr;
    TDKPersistent* LegendCursorLink = nullptr;
    TDKPersistent* LegendLabel = nullptr;
    TDKPersistent* LegendMarkerGroup = nullptr;
    // A channel or channel link highlighted from the legend (they have no field of their own).
    TDKPersistent* LegendItem = nullptr;
    TDKPersistent* SubItem = nullptr; // the marker under the mouse inside the highlighted group
    TDKPersistent* DragCursor = nullptr;
    TDKPersistent* DragCursorLink = nullptr;
    TDKPersistent* CaptureItem = nullptr; // receives the next release of a button other than the left
    TDKPersistent* DragMarker = nullptr;
    double DragX = 0.0; // the dragged marker's position in scale-tick units
    double DragY = 0.0;
    TDKPersistent* DragChannelMarker = nullptr;
    double DragPosition = 0.0; // the dragged channel marker's sample position

    // The mouse left the display: nothing is hovered or highlighted from the legend any more; the
    // hit flags stay for the elements that read them when they move.
    void MouseLeave() {
        Item = LegendCursor = LegendCursorLink = LegendLabel = LegendMarkerGroup = LegendItem = SubItem =
            nullptr;
    }
    // Drops every reference to an element that is going away.
    void Forget(const TDKPersistent* element) {
        for (TDKPersistent** field :
             {&Item, &LegendCursor, &LegendCursorLink, &LegendLabel, &LegendMarkerGroup, &LegendItem,
              &SubItem, &DragCursor, &DragCursorLink, &CaptureItem, &DragMarker, &DragChannelMarker})
            if (*field == element)
                *field = nullptr;
    }
};
