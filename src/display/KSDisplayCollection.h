#pragma once
// The collections a display owns (channels, cursors, zones ...): typed collections that know
// their display and ask it to repaint on every change.
// Thread contract: that of TDKCollection (structural changes on the UI thread under the
// display's change token).

#include "DKCollection.h"
#include "KSDataDisplay.h"

#include <utility>

// Base is the collection class the items' container builds on (TDKCollection, or one that adds
// behaviour such as pins that follow their items); its constructor takes the remaining arguments.
template <class T, class Base = TDKCollection>
class TKSDisplayCollection : public TDKTypedCollection<T, Base> {
public:
    template <class... Args>
    explicit TKSDisplayCollection(TKSDataDisplay& display, Args&&... args)
        : TDKTypedCollection<T, Base>(std::forward<Args>(args)...), Display(display) {}

    TKSDataDisplay& GetDisplay() const { return Display; }
    // The item's position, or -1.
    int32_t IndexOf(const T* item) const { return TDKCollection::IndexOf(item); }

    // Any change repaints the display.
    void Update(TDKCollectionItem* item) override {
        Base::Update(item);
        Display.InvalidateRefresh();
    }

private:
    TKSDataDisplay& Display;
};

// A display collection of items that can be hidden (their Visible property).
template <class T, class Base = TDKCollection>
class TKSOptionalDisplayCollection : public TKSDisplayCollection<T, Base> {
public:
    using TKSDisplayCollection<T, Base>::TKSDisplayCollection;
};
