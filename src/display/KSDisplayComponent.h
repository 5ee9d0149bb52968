#pragma once
// Display components: objects that occupy a rectangle of a display and receive its mouse input,
// and the two ordered lists (every component; the views) through which the display reaches them.
// Thread contract: UI thread only; created with the display's lock.

#include "DKCustomControl.h"
#include "DKPersistent.h"
#include "DKTypes.h"

#include <cstdint>
#include <vector>

class TKSDataDisplay;
class TKSDisplayView;

// A part of a display with a rectangle and mouse input. It enters the display's Components list
// when made and leaves it when destroyed.
class TKSDisplayComponent : public TDKPersistent {
public:
    // The owner is the display unless given (an additional title reports its collection item).
    explicit TKSDisplayComponent(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSDisplayComponent() override;

    TKSDataDisplay& GetDisplay() const { return Display; }
    bool GetMouseIn() const { return MouseIn; }

    TRect GetDrawRect() const { return IntGetDrawRect(); }
    void SetDrawRect(const TRect& rect) { IntSetDrawRect(rect); }

    virtual TRect IntGetDrawRect() const = 0;
    virtual void IntSetDrawRect(const TRect&) {}
    virtual bool IsVisible() const { return true; }
    // The toolbar floats over the views and gets the mouse before every other component.
    virtual bool IsToolBar() const { return false; }

    // Handled is shared by every component of one move: the first that holds the point takes it.
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                           bool& Handled);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect);
    // The mouse left the whole control: the component is left too.
    virtual void MouseLeave();
    virtual void MouseEnter() {}
    virtual void MouseLeaveView() {}
    virtual void MouseEnterView() {}
    virtual void MouseWheelDown(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseWheelUp(TShiftState Shift, int32_t X, int32_t Y);

private:
    TKSDataDisplay& Display;
    bool MouseIn = false;
};

// An ordered list of references to components (owns nothing). Thread contract: UI thread.
template <class T> class TKSDisplayComponentList {
public:
    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    // An index that names nothing: EListError.
    T* GetItem(int32_t index) const {
        if (index < 0 || index >= GetCount())
            throw EListError(index);
        return Items[size_t(index)];
    }
    int32_t IndexOf(const T* item) const;
    // The listed item that is this object (seen through a base class); null when none is.
    template <class U> T* Find(const U* item) const {
        for (T* listed : Items)
            if (item && listed == item)
                return listed;
        return nullptr;
    }
    int32_t Add(T* item) {
        Items.push_back(item);
        return GetCount() - 1;
    }
    void Insert(int32_t index, T* item) { Items.insert(Items.begin() + index, item); }
    // Removes the first occurrence; false when the item is not in the list.
    bool Remove(const T* item);

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<T*> Items;
};

template <class T> int32_t TKSDisplayComponentList<T>::IndexOf(const T* item) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i] == item)
            return int32_t(i);
    return -1;
}

template <class T> bool TKSDisplayComponentList<T>::Remove(const T* item) {
    const int32_t index = IndexOf(item);
    if (index < 0)
        return false;
    Items.erase(Items.begin() + index);
    return true;
}

// Every component of a display, views and toolbar included, in creation order.
using TKSDisplayComponents = TKSDisplayComponentList<TKSDisplayComponent>;

// The views in layout order: the layout and the paint walk it first to last.
class TKSDisplayViews : public TKSDisplayComponentList<TKSDisplayView> {
public:
    // Inserts right after an existing view that is not last; otherwise appends. Returns the index.
    int32_t AddAfter(const TKSDisplayView* existing, TKSDisplayView* view);
    // Inserts at the existing view's place when it is in the list; otherwise appends.
    int32_t AddBefore(const TKSDisplayView* existing, TKSDisplayView* view);
    // Moves the view to the end: appends it, then removes its first occurrence.
    void Reassign(TKSDisplayView* view);
};
