#pragma once
// The scope's plot area: the client view that takes what the other views leave, filled with its
// Background and framed by its Border. Thread contract: UI thread; setters take the display lock.

#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayView.h"

#include <memory>

class TKSScopeDataView : public TKSCustomColorDisplayView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeDataView(TKSDataDisplay& display);
    ~TKSScopeDataView() override;

    TKSDisplayGridLineSettings* GetBorder() const { return Border.get(); }

    TPoint GetDefaultSize() const override { return {-1, -1}; }
    TKSViewScreenAlign GetScreenAlign() const override { return vsaClient; }
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;
    // A wheel notch over the plot zooms the chart about the pointer.
    void MouseWheelUp(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseWheelDown(TShiftState Shift, int32_t X, int32_t Y) override;

private:
    void WheelZoom(TPoint point, double factor);

    std::unique_ptr<TKSDisplayGridLineSettings> Border;
};
