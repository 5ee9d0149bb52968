#pragma once
// Helpers of the display tests: views with chosen sizes, a component that records its mouse
// calls, and real Qt input events sent to a display.

#include "KSScope.h"
#include "display/KSDisplayView.h"
#include "scope/KSScopeLegendView.h"

#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

// A sized view whose wanted size and offsets the test sets; axis-like views turn with Vertical.
class TTestView : public TKSOptionalView {
public:
    TTestView(TKSDataDisplay& display, TKSViewAlign align, TPoint size, bool axisLike = false)
        : TKSOptionalView(display, align), Size(size), AxisLike(axisLike) {}
    TPoint GetDefaultSize() const override { return Size; }
    int32_t GetDefaultOffsetBegin() const override { return OffsetBegin; }
    int32_t GetDefaultOffsetEnd() const override { return OffsetEnd; }
    TKSViewScreenAlign GetScreenAlign() const override {
        return AxisLike ? KSAxisScreenAlign(GetAlign(), GetDisplay().IsVertical())
                        : KSScreenAlign(GetAlign());
    }

    TPoint Size;
    int32_t OffsetBegin = 0;
    int32_t OffsetEnd = 0;
    bool AxisLike;
};

// A component over a fixed rectangle that writes every mouse call it gets into a shared log.
class TRecordingComponent : public TKSDisplayComponent {
public:
    TRecordingComponent(TKSDataDisplay& display, std::string name, TRect rect, std::vector<std::string>& log,
                        bool toolBar = false)
        : TKSDisplayComponent(display), Name(std::move(name)), Rect(rect), Log(log), ToolBar(toolBar) {}

    TRect IntGetDrawRect() const override { return Rect; }
    bool IsVisible() const override { return Visible; }
    bool IsToolBar() const override { return ToolBar; }
    void MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool InRect, bool& Handled) override {
        Log.push_back(Name + ".down" + (InRect ? "+in" : ""));
        Handled = Handled || (HandlesDown && InRect);
    }
    void MouseUp(TMouseButton, TShiftState, int32_t, int32_t, bool InRect) override {
        Log.push_back(Name + ".up" + (InRect ? "+in" : ""));
    }
    void MouseEnterView() override { Log.push_back(Name + ".enterView"); }
    void MouseLeaveView() override { Log.push_back(Name + ".leaveView"); }
    void MouseEnter() override { Log.push_back(Name + ".enter"); }
    void MouseWheelDown(TShiftState, int32_t, int32_t) override { Log.push_back(Name + ".wheelDown"); }
    void MouseWheelUp(TShiftState, int32_t, int32_t) override { Log.push_back(Name + ".wheelUp"); }

    std::string Name;
    TRect Rect;
    std::vector<std::string>& Log;
    bool ToolBar;
    bool Visible = true;
    bool HandlesDown = false;
};

inline void SendMouse(QWidget& widget, QEvent::Type type, QPointF pos,
                      Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, pos, widget.mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The display rendered as an image would be: CopyToBitmap into a fresh image of its size.
inline QImage Render(TKSDataDisplay& display) {
    QImage image = DKMakeBitmap(display.GetWidth(), display.GetHeight());
    display.CopyToBitmap(image);
    return image;
}

// The screen path: the widget paints itself (its paint event) into an image of its size.
inline QImage PaintScreen(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    widget.render(&image);
    return image;
}

inline TAlphaColor PixelAt(const QImage& image, int x, int y) {
    return TAlphaColor(image.pixel(x, y));
}

// The display spine's tests look at views and pixels without the scope's axes and legend: they are
// hidden (they take no room) and the axes draw no grid.
inline void HideSideViews(TKSScope& scope) {
    scope.GetLegend()->SetVisible(false);
    for (TKSDisplayAxis* axis :
         {static_cast<TKSDisplayAxis*>(scope.GetXAxis()), static_cast<TKSDisplayAxis*>(scope.GetYAxis())}) {
        axis->SetVisible(false);
        axis->GetViewGridOptions()->GetLines()->SetVisible(false);
        axis->GetViewGridOptions()->GetZeroLine()->SetVisible(false);
    }
}
