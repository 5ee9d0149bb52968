#pragma once
// The base of every overlay item bound to one X and one Y axis (cursors, zones, text labels): the
// binding (none bound means the display's main axis), the indices a form names before those axes
// exist ("AxisIndex_": Y, then X), and the axes' element lists, so an axis that goes away sends
// its items back to the main axis. Thread contract: UI thread; setters take the display lock.

#include "axes/KSAxisChannel.h"
#include "display/KSAxisBindings.h"
#include "display/KSDisplayCollectionItem.h"

class TKSDisplayAxis;

// An item's binding to its axes as an element of those axes' lists: the item holds one, so that
// items of any base (cursors, zones, labels, free markers) bind alike.
class TKSAxisElementBinding : public IKSAxisElement {
public:
    TKSAxisElementBinding(TKSDataDisplay& display, IDKLock& lock);
    ~TKSAxisElementBinding() override;

    // The bound axis, or the display's main axis; null while the display has no axes.
    TKSDisplayAxis* GetXAxis() const { return LinkedX; }
    TKSDisplayAxis* GetYAxis() const { return LinkedY; }
    // Binds the axis; null binds the main axis.
    void SetXAxis(TKSDisplayAxis* axis);
    void SetYAxis(TKSDisplayAxis* axis);
    // 0 for the main axis; writing an index the display has no axis for changes nothing.
    int32_t GetXAxisIndex() const { return Axes.GetIndex(TKSAxisBindings::adX); }
    int32_t GetYAxisIndex() const { return Axes.GetIndex(TKSAxisBindings::adY); }
    void SetXAxisIndex(int32_t value) { Axes.SetIndex(TKSAxisBindings::adX, value); }
    void SetYAxisIndex(int32_t value) { Axes.SetIndex(TKSAxisBindings::adY, value); }
    // The axis is being destroyed: the item falls back to the main axis.
    void RemoveAxis(TKSDisplayAxis& axis) override;
    // After a form was read: binds the axes it named before they existed.
    void PopulateLink() { Axes.PopulateLink(); }
    // "AxisIndex_" of the item's form.
    void ReadAxisIndices(const std::vector<int32_t>& indices) { Axes.Read(indices); }
    std::optional<std::vector<int32_t>> WriteAxisIndices() const { return Axes.Write(); }

private:
    // Moves the binding into the element lists of the axes it is bound to now.
    void Relink();
    void Relink(TKSDisplayAxis*& linked, TKSDisplayView* bound);

    TKSDataDisplay& Display;
    TKSDisplayAxis* LinkedX = nullptr;
    TKSDisplayAxis* LinkedY = nullptr;
    TKSAxisBindings Axes;
};

class TKSOptionalAxesDisplayCollectionItem : public TKSOptionalDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSOptionalAxesDisplayCollectionItem(TDKCollection& collection);
    ~TKSOptionalAxesDisplayCollectionItem() override;

    TKSDisplayAxis* GetXAxis() const { return Binding.GetXAxis(); }
    TKSDisplayAxis* GetYAxis() const { return Binding.GetYAxis(); }
    void SetXAxis(TKSDisplayAxis* axis) { Binding.SetXAxis(axis); }
    void SetYAxis(TKSDisplayAxis* axis) { Binding.SetYAxis(axis); }
    int32_t GetXAxisIndex() const { return Binding.GetXAxisIndex(); }
    int32_t GetYAxisIndex() const { return Binding.GetYAxisIndex(); }
    void SetXAxisIndex(int32_t value) { Binding.SetXAxisIndex(value); }
    void SetYAxisIndex(int32_t value) { Binding.SetYAxisIndex(value); }
    virtual void PopulateLink() { Binding.PopulateLink(); }
    TKSAxisElementBinding& GetAxisBinding() { return Binding; }

private:
    void ReadAxisIndices(const std::vector<int32_t>& indices) { Binding.ReadAxisIndices(indices); }
    std::optional<std::vector<int32_t>> WriteAxisIndices() const { return Binding.WriteAxisIndices(); }

    TKSAxisElementBinding Binding;
};

// An axes-bound item with its own mouse pointer (zones, text labels).
class TKSOptionalAxesCursorDisplayCollectionItem : public TKSOptionalAxesDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSOptionalAxesDisplayCollectionItem::TKSOptionalAxesDisplayCollectionItem;

    // Shown while the pointer is over the item; 0 for the display's own.
    TCursor GetMouseCursor() const { return MouseCursor; }
    void SetMouseCursor(TCursor value) { GetSetter().Setter(MouseCursor, value); }

private:
    TCursor MouseCursor = 0;
};

// A point of an overlay item in its axes' values.
class TKSDisplayElementPosition : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    double GetX() const { return X; }
    void SetX(double value) { GetSetter().Setter(X, value, ChangeAction()); }
    double GetY() const { return Y; }
    void SetY(double value) { GetSetter().Setter(Y, value, ChangeAction()); }
    TKSRealPoint GetPoint() const { return {X, Y}; }
    void SetPoint(TKSRealPoint value) {
        SetX(value.X);
        SetY(value.Y);
    }

private:
    double X = 0.0;
    double Y = 0.0;
};
