// Zoom, pan and the zoom history of a laid-out scope: axis windows and their limits, the wheel
// through real wheel events, the rubber band, undo and redo, OnZoomChanged, hold on zoom, panning
// by the axis and through MouseMoveScale, zoom pins, and the zoom settings in a form.
#include "DKCanvas.h"
#include "DKForm.h"
#include "axes/KSAxisToolBar.h"
#include "axes/KSScopeAxes.h"
#include "axes/KSZoomHistory.h"
#include "axes/KSZoomPin.h"
#include "common/TestScope.h"
#include "scope/KSScope.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// A scope of 800 x 480, laid out, with the axis ranges 0 ... 100.
struct TZoomScope : TTestScope {
    TZoomScope() {
        FixX(0, 100);
        FixY(0, 100);
    }
    // One wheel notch at a point of the widget, as the user turns the wheel.
    void Wheel(TPoint at, bool up) {
        QWheelEvent event(QPointF(at.X, at.Y), QPointF(at.X, at.Y), QPoint(), QPoint(0, up ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Scope, &event);
    }
    // A mouse event of the left button at a point of the widget.
    void Mouse(QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), QPointF(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : held, Qt::NoModifier);
        QCoreApplication::sendEvent(&Scope, &event);
    }
    TPoint ViewCentre() const {
        const TRect r = View();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static TKSValuePair Window(const TKSDisplayAxis& axis) { return {axis.GetZoomMin(), axis.GetZoomMax()}; }
};

void ExpectWindow(const TKSDisplayAxis& axis, double min, double max, double tolerance = 1e-9) {
    EXPECT_TRUE(axis.IsZoomed());
    EXPECT_NEAR(axis.GetZoomMin(), min, tolerance);
    EXPECT_NEAR(axis.GetZoomMax(), max, tolerance);
}

void Limit(TKSDisplayOptionalValue* limit, double value) {
    limit->SetValue(value);
    limit->SetEnabled(true);
}

} // namespace

// Each limit of the window on a scope Y axis (which is never kept inside its full range).
TEST(ZoomChartTest, CorrectMinMaxKeepsTheWindowWithinItsLimits) {
    struct TCase {
        const char* Name;
        std::function<void(TKSDisplayAxis&)> SetLimits;
        double A, B, Min, Max;
    };
    const std::vector<TCase> cases = {
        {"lower edge above Min.Range.High",
         [](TKSDisplayAxis& a) { Limit(a.GetMin()->GetRange()->GetHigh(), 10); }, 20, 30, 10, 20},
        {"lower edge below Min.Range.Low, upper clipped to Max.Range.High",
         [](TKSDisplayAxis& a) {
             Limit(a.GetMin()->GetRange()->GetLow(), 0);
             Limit(a.GetMax()->GetRange()->GetHigh(), 5);
         },
         -10, 10, 0, 5},
        {"upper edge above Max.Range.High",
         [](TKSDisplayAxis& a) { Limit(a.GetMax()->GetRange()->GetHigh(), 50); }, 40, 60, 30, 50},
        {"upper edge below Max.Range.Low, lower clipped to Min.Range.High",
         [](TKSDisplayAxis& a) {
             Limit(a.GetMax()->GetRange()->GetLow(), 80);
             Limit(a.GetMin()->GetRange()->GetHigh(), 45);
         },
         40, 50, 45, 80},
        {"narrower than Zooming.Range.Low",
         [](TKSDisplayAxis& a) { Limit(a.GetZooming()->GetRange()->GetLow(), 10); }, 0, 1, -4.5, 5.5},
        {"wider than Zooming.Range.High",
         [](TKSDisplayAxis& a) { Limit(a.GetZooming()->GetRange()->GetHigh(), 4); }, 0, 10, 3, 7},
        {"no limit, ends given the wrong way round", [](TKSDisplayAxis&) {}, 30, -70, -70, 30},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TZoomScope s;
        c.SetLimits(s.Y());
        s.Y().ZoomTo(c.A, c.B);
        ExpectWindow(s.Y(), c.Min, c.Max);
    }
}

TEST(ZoomChartTest, RestrictedAxisWindowStartsAtItsFullMinimum) {
    TZoomScope s;
    s.X().ZoomTo(-20, 30);
    ExpectWindow(s.X(), 0, 50);
    s.X().ZoomTo(5, 5);
    ExpectWindow(s.X(), 5, 5.0001, 1e-12);
    s.X().ZoomToData(10, 40);
    ExpectWindow(s.X(), 10, 40);
}

TEST(ZoomChartTest, ZoomInOutAndCanQueriesFollowTheLimits) {
    TZoomScope s;
    s.Y().ZoomTo(40, 60);
    s.Y().ZoomIn();
    ExpectWindow(s.Y(), 45, 55);
    s.Y().ZoomOut();
    ExpectWindow(s.Y(), 40, 60);
    s.Y().ZoomBy(0.0); // not a zoom factor: nothing changes
    ExpectWindow(s.Y(), 40, 60);
    EXPECT_TRUE(s.Y().GetCanZoomIn());
    Limit(s.Y().GetZooming()->GetRange()->GetLow(), 20);
    EXPECT_FALSE(s.Y().GetCanZoomIn());
    EXPECT_TRUE(s.Y().GetCanZoomOut());
    Limit(s.Y().GetMin()->GetRange()->GetLow(), 40);
    Limit(s.Y().GetMax()->GetRange()->GetHigh(), 60);
    EXPECT_FALSE(s.Y().GetCanZoomOut());
    s.Y().ZoomOff();
    EXPECT_FALSE(s.Y().IsZoomed());
}

TEST(ZoomChartTest, WheelUpOverTheXAxisAtTheLeftEdgeKeepsTheLeftEnd) {
    TZoomScope s;
    std::vector<TKSZoomOperation> ops;
    s.Scope.OnZoomChanged = [&](TKSDataDisplay*, TKSZoomOperation op, const TKSRealRanges&) {
        ops.push_back(op);
    };
    const TRect axis = s.X().GetDrawRect();
    s.Wheel({s.View().Left, (axis.Top + axis.Bottom) / 2}, true);
    ExpectWindow(s.X(), 0, 90);
    EXPECT_FALSE(s.Y().IsZoomed());
    EXPECT_EQ(ops, std::vector<TKSZoomOperation>{zoMouseWheel});
    s.X().GetZooming()->SetMouseWheelEnabled(false);
    s.Wheel({s.View().Left, (axis.Top + axis.Bottom) / 2}, true);
    ExpectWindow(s.X(), 0, 90);
}

TEST(ZoomChartTest, WheelOverTheDataViewKeepsTheValueUnderThePointer) {
    TZoomScope s;
    const TRect r = s.View();
    const TPoint at{r.Left + (r.Right - r.Left) / 3, r.Top + (r.Bottom - r.Top) / 4};
    double x = 0, y = 0;
    ASSERT_TRUE(s.X().GetValueAt(at.X, at.Y, x));
    ASSERT_TRUE(s.Y().GetValueAt(at.X, at.Y, y));
    s.Wheel(at, true);
    double x2 = 0, y2 = 0;
    s.X().GetValueAt(at.X, at.Y, x2);
    s.Y().GetValueAt(at.X, at.Y, y2);
    EXPECT_NEAR(s.X().GetZoomMax() - s.X().GetZoomMin(), 90, 1e-9);
    EXPECT_NEAR(s.Y().GetZoomMax() - s.Y().GetZoomMin(), 90, 1e-9);
    // Within one pixel's worth of value.
    EXPECT_NEAR(x2, x, 100.0 / (r.Right - r.Left));
    EXPECT_NEAR(y2, y, 100.0 / (r.Bottom - r.Top));

    s.Scope.GetZooming()->SetMode(zmXAxis);
    const TKSValuePair yBefore = TZoomScope::Window(s.Y());
    s.Wheel(at, false);
    EXPECT_EQ(TZoomScope::Window(s.Y()), yBefore);
    EXPECT_NEAR(s.X().GetZoomMax() - s.X().GetZoomMin(), 99, 1e-9);
}

TEST(ZoomChartTest, TenWheelNotchesAreOneUndoStep) {
    TZoomScope s;
    for (int i = 0; i < 10; ++i)
        s.Wheel(s.ViewCentre(), i % 3 != 2);
    EXPECT_TRUE(s.Scope.IsZoomed());
    s.Scope.UndoZoom();
    EXPECT_FALSE(s.X().IsZoomed());
    EXPECT_FALSE(s.Y().IsZoomed());
    EXPECT_FALSE(s.Scope.GetCanUndoZoom());
    EXPECT_TRUE(s.Scope.GetCanRedoZoom());
}

TEST(ZoomChartTest, TwoIdenticalStatesStoreOneUndoEntry) {
    TZoomScope s;
    for (int i = 0; i < 3; ++i)
        s.X().ZoomTo(10, 20);
    s.Scope.UndoZoom();
    ExpectWindow(s.X(), 10, 20);
    s.Scope.UndoZoom();
    EXPECT_FALSE(s.X().IsZoomed());
    EXPECT_FALSE(s.Scope.GetCanUndoZoom());
}

TEST(ZoomChartTest, SnapshotsAreEqualInAnyOrder) {
    TZoomScope s;
    s.X().ZoomTo(10, 20);
    TKSAxisZoomList xy, yx;
    xy.Add(s.X());
    xy.Add(s.Y());
    yx.Add(s.Y());
    yx.Add(s.X());
    EXPECT_TRUE(xy.IsEqual(yx));
    // An axis that is not zoomed compares equal whatever window it last had.
    s.Y().SetZoomWindow(1, 2);
    s.Y().BasicZoomOff();
    TKSAxisZoomList later;
    later.Add(s.X());
    later.Add(s.Y());
    EXPECT_TRUE(later.IsEqual(xy));
    s.X().ZoomTo(10, 21);
    TKSAxisZoomList moved;
    moved.Add(s.X());
    moved.Add(s.Y());
    EXPECT_FALSE(moved.IsEqual(xy));
    TKSAxisZoomList shorter;
    shorter.Add(s.X());
    EXPECT_FALSE(shorter.IsEqual(xy));
}

TEST(ZoomChartTest, HistoryKeepsTheLatestHundredStates) {
    TZoomScope s;
    for (int i = 0; i <= 100; ++i)
        s.X().ZoomTo(i * 0.5, i * 0.5 + 10);
    int undos = 0;
    while (s.Scope.GetCanUndoZoom()) {
        s.Scope.UndoZoom();
        ++undos;
    }
    EXPECT_EQ(undos, 100);
    // The state before the first step is gone; the first step's window is the oldest left.
    ExpectWindow(s.X(), 0, 10);
}

TEST(ZoomChartTest, UndoAndRedoWalkTheHistoryBothWays) {
    TZoomScope s;
    std::vector<TKSZoomOperation> ops;
    s.Scope.OnZoomChanged = [&](TKSDataDisplay*, TKSZoomOperation op, const TKSRealRanges&) {
        ops.push_back(op);
    };
    s.Scope.ZoomTo(10, 20, 30, 40);
    s.Scope.ZoomTo(12, 18, 32, 38);
    s.Scope.UndoZoom();
    ExpectWindow(s.X(), 10, 20);
    ExpectWindow(s.Y(), 30, 40);
    s.Scope.RedoZoom();
    ExpectWindow(s.X(), 12, 18);
    ExpectWindow(s.Y(), 32, 38);
    EXPECT_EQ(ops, (std::vector<TKSZoomOperation>{zoZoom, zoZoom, zoUndo, zoRedo}));
    // A new zoom forgets what could be redone.
    s.Scope.UndoZoom();
    s.Scope.ZoomBy(0.5);
    EXPECT_FALSE(s.Scope.GetCanRedoZoom());
    ExpectWindow(s.X(), 12.5, 17.5);
    s.Scope.ZoomOff();
    EXPECT_FALSE(s.Scope.IsZoomed());
    s.Scope.ClearZoomUndo();
    EXPECT_FALSE(s.Scope.GetCanUndoZoom());
    EXPECT_FALSE(s.Scope.GetCanRedoZoom());
}

TEST(ZoomChartTest, ZoomChangedReportsOldAndNewRanges) {
    TZoomScope s;
    s.FixY(-10, 10);
    TKSRealRanges seen;
    TKSDataDisplay* sender = nullptr;
    s.Scope.OnZoomChanged = [&](TKSDataDisplay* display, TKSZoomOperation, const TKSRealRanges& ranges) {
        sender = display;
        seen = ranges;
    };
    s.Scope.ZoomToData(20, 40, -5, 5);
    EXPECT_EQ(sender, &s.Scope);
    const std::vector<double> expected = {0, -10, 100, 10, 20, -5, 40, 5};
    const std::vector<double> got = {seen.XOldMin, seen.YOldMin, seen.XOldMax, seen.YOldMax,
                                     seen.XMin,    seen.YMin,    seen.XMax,    seen.YMax};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(s.Scope.GetZooming()->IsZoomed());
    EXPECT_EQ(s.Scope.GetZooming()->GetXMin(), 20);
    EXPECT_EQ(s.Scope.GetZooming()->GetYMax(), 5);
}

TEST(ZoomChartTest, HoldOnZoomPutsTheDisplayOnHold) {
    for (bool holdOnZoom : {true, false}) {
        SCOPED_TRACE(holdOnZoom);
        TZoomScope s;
        s.Scope.GetZooming()->SetHoldOnZoom(holdOnZoom);
        s.Scope.ZoomTo(10, 20, 10, 20);
        EXPECT_EQ(s.Scope.GetHold(), holdOnZoom);
    }
}

TEST(ZoomChartTest, AdditionalAxesFollowTheMainAxisRelativeChange) {
    TZoomScope s;
    TKSAdditionalScopeYAxis* extra = s.Y().GetAdditionalAxes()->Add()->GetAxis();
    extra->GetAutoScaling()->SetEnabled(false);
    extra->GetMin()->SetValue(-1);
    extra->GetMax()->SetValue(1);
    s.Scope.ZoomTo(0, 100, 25, 75);
    ExpectWindow(*extra, -0.5, 0.5);
}

TEST(ZoomChartTest, RubberBandZoomsOntoTheRectangle) {
    TZoomScope s;
    const TRect r = s.View();
    const double w = r.Right - r.Left;
    const double h = r.Bottom - r.Top;
    // Columns 20 .. w/2 and rows 10 .. h/2 from the view's corner: X grows rightwards, Y upwards.
    const TPoint down{r.Left + 20, r.Top + int32_t(h) / 2};
    const TPoint up{r.Left + int32_t(w) / 2, r.Top + 10};
    s.Scope.RubberBandZoom(down, up);
    const double dx = 100 / w;
    const double dy = 100 / h;
    ExpectWindow(s.X(), 20 * dx, 100 + dx * (int32_t(w) / 2 - w + 1));
    ExpectWindow(s.Y(), -dy * (int32_t(h) / 2 - h + 1), 100 - 10 * dy);
    EXPECT_TRUE(s.Scope.GetCanUndoZoom());
    EXPECT_TRUE(s.Scope.GetHold());
}

TEST(ZoomChartTest, RubberBandOnALogarithmicAxisZoomsToTheValuesAtItsEdges) {
    TZoomScope s;
    s.FixX(0, 999); // slog: 0 .. 3
    s.X().SetScaleMode(smLogarithmic);
    s.Layout();
    const TRect r = s.View();
    const double w = r.Right - r.Left;
    const int32_t xb = r.Left + int32_t(w) / 3;
    s.Scope.GetZooming()->SetMode(zmXAxis);
    s.Scope.RubberBandZoom({r.Left, r.Top + 10}, {xb, r.Top + 100});
    ExpectWindow(s.X(), 0, std::pow(10.0, 3 + 3 / w * (xb - r.Right + 1)) - 1, 1e-9);
    // The Y axis, left out by the mode, keeps its window but is now zoomed.
    ExpectWindow(s.Y(), 0, 100);
}

// With Vertical the band's rows give the X window and its columns the Y window: each edge zooms
// to the value the axis shows at that pixel (within two pixels, as the far edges count their last
// pixel), whichever way the axis runs on the screen.
TEST(ZoomChartTest, RubberBandOnAVerticalScopeZoomsToTheValuesUnderIt) {
    TZoomScope s;
    s.Scope.SetVertical(true);
    s.Layout();
    const TRect r = s.View();
    const TPoint down{r.Left + (r.Right - r.Left) / 5, r.Top + (r.Bottom - r.Top) / 4};
    const TPoint up{r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
    const std::pair<double, double> x = std::minmax({s.X().PixelToScale(down.Y), s.X().PixelToScale(up.Y)});
    const std::pair<double, double> y = std::minmax({s.Y().PixelToScale(down.X), s.Y().PixelToScale(up.X)});
    s.Scope.RubberBandZoom(down, up);
    ExpectWindow(s.X(), x.first, x.second, 2 * 100.0 / (r.Bottom - r.Top));
    ExpectWindow(s.Y(), y.first, y.second, 2 * 100.0 / (r.Right - r.Left));
}

TEST(ZoomChartTest, RubberBandUnderFivePixelsZoomsNothing) {
    TZoomScope s;
    const TPoint c = s.ViewCentre();
    s.Scope.RecalculateViewRects();
    s.Scope.RubberBandZoom(c, {c.X + 4, c.Y - 4});
    EXPECT_FALSE(s.Scope.IsZoomed());
    EXPECT_FALSE(s.Scope.GetCanUndoZoom());
    EXPECT_FALSE(s.Scope.GetHold());
    EXPECT_TRUE(s.Scope.GetRecalcPending());
}

TEST(ZoomChartTest, DraggingTheXAxisPansWithinTheFullRange) {
    TZoomScope s;
    s.X().ZoomTo(10, 30);
    std::vector<TKSZoomOperation> ops;
    s.Scope.OnZoomChanged = [&](TKSDataDisplay*, TKSZoomOperation op, const TKSRealRanges&) {
        ops.push_back(op);
    };
    const TRect axis = s.X().GetDrawRect();
    const int32_t w = s.View().Right - s.View().Left - 1;
    const QPoint from(s.View().Left + 10, (axis.Top + axis.Bottom) / 2);
    s.Mouse(QEvent::MouseButtonPress, from);
    s.Mouse(QEvent::MouseMove, from + QPoint(w / 10, 0));
    // The content follows the mouse: dragging right shows smaller values.
    const double delta = 20.0 * (w / 10) / w;
    ExpectWindow(s.X(), 10 - delta, 30 - delta);
    s.Mouse(QEvent::MouseMove, from + QPoint(w * 3 / 4, 0));
    ExpectWindow(s.X(), 0, 20);
    s.Mouse(QEvent::MouseButtonRelease, from + QPoint(w * 3 / 4, 0));
    s.Mouse(QEvent::MouseMove, from);
    ExpectWindow(s.X(), 0, 20);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back(), zoMousePan);
}

TEST(ZoomChartTest, PanningAScopeYAxisIsNotLimitedToItsRange) {
    TZoomScope s;
    s.Y().ZoomTo(80, 100);
    const double h = s.View().Bottom - s.View().Top - 1;
    const TPoint down = s.ViewCentre();
    s.Y().SetPanAnchor(down);
    s.Y().MouseMoveScale(down, {down.X, down.Y + int32_t(h)});
    // Dragging down by the view's height shows the window one width higher.
    ExpectWindow(s.Y(), 100, 120);
    // Not zoomed, nothing pans.
    s.X().SetPanAnchor(down);
    s.X().MouseMoveScale(down, {down.X + 50, down.Y});
    EXPECT_FALSE(s.X().IsZoomed());
}

TEST(ZoomChartTest, AdjustOffsetsKeepsShiftsWithinTheLimits) {
    TZoomScope s;
    s.Scope.ZoomTo(20, 40, 20, 40);
    Limit(s.X().GetMin()->GetRange()->GetLow(), 15);
    Limit(s.Y().GetMax()->GetRange()->GetHigh(), 50);
    double dx = -10, dy = 30;
    s.Scope.AdjustOffsets(dx, dy);
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(dy, 10);
}

TEST(ZoomChartTest, ConnectedZoomPinsZoomPanAndZoomOffTogether) {
    TZoomScope a, b, late;
    ASSERT_TRUE(a.X().GetZoomPin()->Connect(*b.X().GetZoomPin()));
    a.X().ZoomTo(10, 30);
    ExpectWindow(b.X(), 10, 30);
    EXPECT_TRUE(b.Scope.GetCanUndoZoom()); // a received zoZoom saves undo

    const TPoint down = a.ViewCentre();
    a.X().SetPanAnchor(down);
    a.X().MouseMoveScale(down, {down.X - 100, down.Y});
    EXPECT_GT(a.X().GetZoomMin(), 10);
    ExpectWindow(b.X(), a.X().GetZoomMin(), a.X().GetZoomMax());

    // A pin that connects learns the state: here zoomed, so it copies the window.
    ASSERT_TRUE(late.X().GetZoomPin()->Connect(*a.X().GetZoomPin()));
    ExpectWindow(late.X(), a.X().GetZoomMin(), a.X().GetZoomMax());

    // A received change is not sent on: b's zoom-off reaches a, but not the pin a passed it to.
    b.X().ZoomOff();
    EXPECT_FALSE(a.X().IsZoomed());
    EXPECT_TRUE(late.X().IsZoomed());
    a.X().ZoomTo(10, 30);
    a.X().ZoomOff();
    EXPECT_FALSE(b.X().IsZoomed());
    EXPECT_FALSE(late.X().IsZoomed());
}

// Each change reports once, with the operation that made it; an axis's own ZoomOff, what a zoom
// pin receives and an undo with nothing to undo report nothing.
TEST(ZoomChartTest, EachChangeReportsOnceOrNotAtAll) {
    TZoomScope a, b;
    ASSERT_TRUE(a.X().GetZoomPin()->Connect(*b.X().GetZoomPin()));
    std::vector<TKSZoomOperation> opsA, opsB;
    a.Scope.OnZoomChanged = [&](TKSDataDisplay*, TKSZoomOperation op, const TKSRealRanges&) {
        opsA.push_back(op);
    };
    b.Scope.OnZoomChanged = [&](TKSDataDisplay*, TKSZoomOperation op, const TKSRealRanges&) {
        opsB.push_back(op);
    };
    b.Scope.UndoZoom();
    EXPECT_TRUE(b.Scope.GetCanRedoZoom()) << "an empty undo still keeps the present state";
    a.Scope.ZoomBy(0.5);
    ExpectWindow(b.X(), a.X().GetZoomMin(), a.X().GetZoomMax());
    EXPECT_TRUE(b.Scope.GetCanUndoZoom()) << "a received zoZoom saves undo";
    EXPECT_FALSE(b.Scope.GetCanRedoZoom());
    a.X().ZoomOff();
    EXPECT_FALSE(b.X().IsZoomed());
    a.Scope.MouseWheelZoom(a.ViewCentre(), KSWheelUpFactor, KSWheelUpFactor);
    EXPECT_TRUE(b.X().IsZoomed());
    EXPECT_EQ(opsA, (std::vector<TKSZoomOperation>{zoZoom, zoMouseWheel}));
    EXPECT_TRUE(opsB.empty());
}

namespace {

// A foreign zoom state pin with a fixed window, as another component would offer it.
class TPeerZoom : public TPWStatePin, public IPWZoomAxis {
public:
    TPeerZoom()
        : TPWStatePin(
              nullptr, dtZoom,
              [](TPWBasicPin&, TPWDataType, const IPWNotifyOperation&, TPWNotifyStates) { return true; }) {}
    ~TPeerZoom() override { Detach(); }
    void GetInternalZoomTo(double& min, double& max) const override {
        min = 25;
        max = 35;
    }
};

} // namespace

TEST(ZoomPinThreadedTest, ADeliveryFromAnotherThreadIsAppliedOnTheUIThread) {
    TZoomScope s;
    TPeerZoom peer;
    ASSERT_TRUE(peer.Connect(*s.X().GetZoomPin()));
    std::thread sender([&peer] { peer.SendState(TPWSuppliedZoomOperation(peer, zoMousePan)); });
    sender.join();
    EXPECT_FALSE(s.X().IsZoomed());
    QCoreApplication::processEvents();
    ExpectWindow(s.X(), 25, 35);
}

TEST(ZoomChartTest, ZoomSettingsRoundTripThroughAForm) {
    TKSScope source;
    source.GetZooming()->SetMode(zmYAxis);
    source.GetZooming()->SetHoldOnZoom(false);
    source.GetZooming()->SetMouseWheelEnabled(false);
    source.SetNavigateMode(nmPan);
    source.GetXAxis()->GetZooming()->SetMousePan(false);
    Limit(source.GetYAxis()->GetZooming()->GetRange()->GetLow(), 2.5);
    source.GetYAxis()->GetButton()->SetEnabled(false);
    source.GetXAxis()->GetButton()->SetMouseDownColor(0xFF112233);
    source.GetXAxis()->GetToolBar()->SetAutoHide(false);
    source.GetYAxis()->GetToolBar()->GetButtons()->GetZoomOneDir()->SetVisible(false);
    const std::string form = DKWriteForm(source, "Scope1");
    TKSScope target;
    DKReadForm(form, target);
    EXPECT_EQ(target.GetZooming()->GetMode(), zmYAxis);
    EXPECT_FALSE(target.GetZooming()->GetHoldOnZoom());
    EXPECT_FALSE(target.GetZooming()->GetMouseWheelEnabled());
    EXPECT_EQ(target.GetNavigateMode(), nmPan);
    EXPECT_FALSE(target.GetXAxis()->GetZooming()->GetMousePan());
    EXPECT_TRUE(target.GetYAxis()->GetZooming()->GetRange()->GetLow()->GetEnabled());
    EXPECT_EQ(target.GetYAxis()->GetZooming()->GetRange()->GetLow()->GetValue(), 2.5);
    EXPECT_FALSE(target.GetYAxis()->GetButton()->GetEnabled());
    EXPECT_EQ(target.GetXAxis()->GetButton()->GetMouseDownColor(), 0xFF112233u);
    EXPECT_FALSE(target.GetXAxis()->GetToolBar()->GetAutoHide());
    EXPECT_FALSE(target.GetYAxis()->GetToolBar()->GetButtons()->GetZoomOneDir()->GetVisible());
    EXPECT_EQ(DKWriteForm(target, "Scope1"), form);
}

namespace {

// A scope that records the clicks that would open the properties editor.
class TClickScope : public TKSScope {
public:
    void DoAxisClick(bool xAxis, int32_t index) override { Clicks.push_back({xAxis, index}); }
    std::vector<std::pair<bool, int32_t>> Clicks;
};

} // namespace

TEST(ZoomChartTest, AxisTitleIsAButton) {
    TClickScope scope;
    scope.SetBounds(0, 0, 800, 480);
    scope.RecalculateViewRects();
    TKSScopeYAxis& y = *scope.GetYAxis();
    const TRect title = y.GetAxisLabelRect();
    ASSERT_GT(title.Bottom - title.Top, 0);
    const QPoint on((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);
    auto send = [&scope](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&scope, &event);
    };
    send(QEvent::MouseMove, on);
    EXPECT_TRUE(y.GetButtonHot());
    EXPECT_EQ(scope.cursor().shape(), Qt::PointingHandCursor);

    // Hot, the title is framed in the button's colours with its corners in the fill colour.
    QImage image = DKMakeBitmap(800, 480);
    {
        TDKCanvasImpl canvas(image);
        scope.PaintToCanvas(image, canvas, false);
    }
    EXPECT_EQ(image.pixel(title.Left, title.Top), 0xFF008000u);
    EXPECT_EQ(image.pixel(title.Left, (title.Top + title.Bottom) / 2), 0xFF00FF00u);

    send(QEvent::MouseButtonPress, on);
    EXPECT_TRUE(y.GetButtonPressed());
    send(QEvent::MouseButtonRelease, on);
    EXPECT_FALSE(y.GetButtonPressed());
    EXPECT_EQ(scope.Clicks, (std::vector<std::pair<bool, int32_t>>{{false, 0}}));

    // A handler that takes the click keeps the editor closed.
    int handlerCalls = 0;
    y.GetButton()->OnClick = [&](TDKPersistent* sender, bool& handled) {
        EXPECT_EQ(sender, y.GetButton());
        ++handlerCalls;
        handled = true;
    };
    send(QEvent::MouseButtonPress, on);
    send(QEvent::MouseButtonRelease, on);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(scope.Clicks.size(), 1u);

    send(QEvent::MouseMove, {title.Right + 5, title.Bottom + 5});
    EXPECT_FALSE(y.GetButtonHot());
    y.GetButton()->SetEnabled(false);
    send(QEvent::MouseMove, on);
    EXPECT_FALSE(y.GetButtonHot());
}

namespace {

// The pixels of a colour inside a rectangle of an image.
int32_t CountColor(const QImage& image, const TRect& r, QRgb color) {
    int32_t n = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            n += image.pixel(x, y) == color;
    return n;
}

struct TAxisToolBarScope : TZoomScope {
    void Hover(TPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at.X, at.Y), QPointF(at.X, at.Y), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Scope, &event);
    }
    // Presses and releases the left button on a button of an axis's toolbar (0 zoom in, 1 zoom
    // out, 2 zoom off, 3 one direction).
    void Click(TKSDisplayAxis& axis, int button) {
        const TRect r = axis.GetToolBar()->GetButtonRects()[size_t(button)];
        const QPoint at(r.Left + 8, r.Top + 8);
        Hover({at.x(), at.y()});
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    QImage Screen() {
        QImage image = DKMakeBitmap(800, 480);
        TDKCanvasImpl canvas(image);
        Scope.PaintToCanvas(image, canvas, false);
        return image;
    }
};

constexpr QRgb Glyph = 0xFFFFFF00; // the toolbar's GlyphColor

} // namespace

// Placement: a row along a horizontal axis from the data view's left, 3 pixels above its outer
// edge; a column down a vertical axis from the data view's top, 3 pixels in from its outer edge.
TEST(ZoomChartTest, AxisToolBarsSitInsideTheirAxisViews) {
    TAxisToolBarScope s;
    const TRect view = s.View();
    const TRect x = s.X().GetDrawRect();
    EXPECT_EQ(s.X().GetToolBar()->GetDrawRect(),
              (TRect{view.Left, x.Bottom - 21, view.Left + 68, x.Bottom - 3}));
    const TRect y = s.Y().GetDrawRect();
    EXPECT_EQ(s.Y().GetToolBar()->GetDrawRect(), (TRect{y.Left + 3, view.Top, y.Left + 20, view.Top + 69}));
    s.Y().SetAlign(vaRight);
    s.Layout();
    const TRect right = s.Y().GetDrawRect();
    EXPECT_EQ(s.Y().GetToolBar()->GetDrawRect().Left, right.Right - 17 - 3);
}

// Auto-hidden, an axis's toolbar shows only while the mouse is over that axis, on the screen and
// never in an image; its one-direction glyph follows the axis's direction.
TEST(ZoomChartTest, AxisToolBarShowsWhileTheMouseIsOverItsAxis) {
    TAxisToolBarScope s;
    const TRect bar = s.X().GetToolBar()->GetDrawRect();
    s.Hover({(s.View().Left + s.View().Right) / 2, (s.View().Top + s.View().Bottom) / 2});
    EXPECT_EQ(CountColor(s.Screen(), bar, Glyph), 0);
    s.Hover({bar.Right + 40, bar.Top + 8}); // on the X axis, beside its toolbar
    EXPECT_GT(CountColor(s.Screen(), bar, Glyph), 0);
    EXPECT_EQ(CountColor(s.Render(), bar, Glyph), 0);
    EXPECT_EQ(s.X().GetToolBar()->GetButton(3).GetGlyph(), bgAxisX);
    const TRect yBar = s.Y().GetToolBar()->GetDrawRect();
    EXPECT_EQ(CountColor(s.Screen(), yBar, Glyph), 0);
    s.Hover({yBar.Left + 8, yBar.Top + 8}); // on the Y axis's toolbar itself
    const QImage screen = s.Screen();
    EXPECT_GT(CountColor(screen, yBar, Glyph), 0);
    EXPECT_EQ(s.Y().GetToolBar()->GetButton(3).GetGlyph(), bgAxisY);
    // The button under the mouse is drawn from the hover images.
    EXPECT_GT(CountColor(screen, s.Y().GetToolBar()->GetButtonRects()[0], 0xFF008000), 0);

    s.X().GetToolBar()->SetAutoHide(false);
    s.Hover({yBar.Left + 8, yBar.Top + 8});
    EXPECT_GT(CountColor(s.Screen(), bar, Glyph), 0);
    s.X().SetVisible(false);
    EXPECT_FALSE(s.X().GetToolBar()->IsVisible());
}

// The buttons zoom their own axis, are enabled by what it can do, and restrict the display's
// zooming to the axis's direction.
TEST(ZoomChartTest, AxisToolBarButtonsZoomTheirAxis) {
    TAxisToolBarScope s;
    TKSScopeXAxis& x = s.X();
    s.Click(x, 0);
    ExpectWindow(x, 25, 75);
    EXPECT_FALSE(s.Y().IsZoomed());
    s.Click(x, 1);
    ExpectWindow(x, 0, 100);
    s.Click(x, 2);
    EXPECT_FALSE(x.IsZoomed());
    s.Screen(); // drawing refreshes the enabled flags
    EXPECT_FALSE(x.GetToolBar()->GetButton(2).Enabled);

    s.Click(s.Y(), 3);
    EXPECT_EQ(s.Scope.GetZooming()->GetMode(), zmYAxis);
    s.Screen();
    EXPECT_FALSE(s.Y().GetToolBar()->GetButton(3).Enabled);
    EXPECT_TRUE(x.GetToolBar()->GetButton(3).Enabled);
    s.Click(x, 3);
    EXPECT_EQ(s.Scope.GetZooming()->GetMode(), zmXAxis);

    // A handler that takes the click keeps the axis as it is.
    x.GetToolBar()->GetButtons()->GetZoomIn()->OnClick = [](TDKPersistent*, bool& handled) {
        handled = true;
    };
    s.Click(x, 0);
    EXPECT_FALSE(x.IsZoomed());
}

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

double Width(const TKSDisplayAxis& axis) {
    return axis.GetZoomMax() - axis.GetZoomMin();
}

// The narrowest window an axis keeps, a ten-billionth of the magnitude of its values: checked
// with a thousandth to spare for rounding, so a window of a few representable values fails it.
void ExpectNotBelowNarrowest(const TKSDisplayAxis& axis) {
    const double magnitude = std::max(std::abs(axis.GetZoomMin()), std::abs(axis.GetZoomMax()));
    EXPECT_GE(Width(axis), magnitude * 1e-10 * 0.999) << axis.GetZoomMin() << " .. " << axis.GetZoomMax();
}

} // namespace

// Requests with non-finite ends change nothing (no window, no undo entry); a window asked to be
// narrower than the values allow is widened about its centre to the narrowest one.
TEST(ZoomChartTest, DegenerateZoomRequestsAreRefusedOrWidened) {
    struct TCase {
        const char* Name;
        std::function<void(TZoomScope&)> Request;
        bool XZoomed, YZoomed;
        double YCentre; // the Y window's centre, when zoomed
    };
    const std::vector<TCase> cases = {
        {"NaN ends on both axes",
         [](TZoomScope& s) { s.Scope.ZoomTo(NaN, NaN, NaN, NaN); },
         false,
         false,
         {}},
        {"infinite ends", [](TZoomScope& s) { s.Scope.ZoomTo(-Inf, Inf, 0, Inf); }, false, false, 0},
        {"NaN data ends", [](TZoomScope& s) { s.Scope.ZoomToData(NaN, 5, NaN, NaN); }, false, false, 0},
        {"one NaN end on an axis", [](TZoomScope& s) { s.Y().ZoomTo(NaN, 5); }, false, false, 0},
        {"NaN on X only: Y still zooms", [](TZoomScope& s) { s.Scope.ZoomTo(NaN, 1, 20, 30); }, false, true,
         25},
        {"zero-width windows", [](TZoomScope& s) { s.Scope.ZoomTo(5, 5, .5, .5); }, true, true, .5},
        {"a tiny factor", [](TZoomScope& s) { s.Scope.ZoomBy(1e-300); }, true, true, 50},
        {"a tiny factor on one axis", [](TZoomScope& s) { s.Y().ZoomBy(1e-300); }, false, true, 50},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TZoomScope s;
        c.Request(s);
        EXPECT_EQ(s.X().IsZoomed(), c.XZoomed);
        EXPECT_EQ(s.Y().IsZoomed(), c.YZoomed);
        EXPECT_EQ(s.Scope.GetCanUndoZoom(), c.XZoomed || c.YZoomed) << "a refused request saves no undo";
        for (const TKSDisplayAxis* axis :
             {static_cast<TKSDisplayAxis*>(&s.X()), static_cast<TKSDisplayAxis*>(&s.Y())})
            if (axis->IsZoomed()) {
                ExpectNotBelowNarrowest(*axis);
            }
        if (c.YZoomed) {
            EXPECT_NEAR((s.Y().GetZoomMin() + s.Y().GetZoomMax()) / 2, c.YCentre, 1e-9);
        }
        const TKSValuePair y = s.Y().GetDataZoomed();
        EXPECT_LT(y.Min, y.Max) << "what is drawn has a width";
    }
}

// Zooming in by buttons or the wheel ends at the narrowest window, where GetCanZoomIn turns false;
// zooming out from there widens again.
TEST(ZoomChartTest, ZoomInStopsAtTheNarrowestWindowAndZoomOutWidens) {
    TZoomScope s;
    for (int i = 0; i < 2000; ++i)
        s.Scope.ZoomBy(0.5);
    for (const TKSDisplayAxis* axis :
         {static_cast<TKSDisplayAxis*>(&s.X()), static_cast<TKSDisplayAxis*>(&s.Y())}) {
        ExpectNotBelowNarrowest(*axis);
        EXPECT_LT(Width(*axis), 50 * 1e-10 * 2) << "it got there";
        EXPECT_FALSE(axis->GetCanZoomIn());
        EXPECT_TRUE(axis->GetCanZoomOut());
    }
    EXPECT_FALSE(s.Scope.GetCanZoomIn());

    // The wheel and the zoom-in button leave the window where it is.
    const TKSValuePair x = TZoomScope::Window(s.X()), y = TZoomScope::Window(s.Y());
    s.Wheel(s.ViewCentre(), true);
    s.Y().ZoomIn();
    EXPECT_EQ(TZoomScope::Window(s.X()), x);
    EXPECT_EQ(TZoomScope::Window(s.Y()), y);

    const double narrowest = Width(s.Y());
    for (int i = 0; i < 10; ++i)
        s.Scope.ZoomBy(2);
    // Within the rounding of ends some 7e-15 apart.
    EXPECT_NEAR(Width(s.Y()), narrowest * 1024, narrowest * 1024 * 1e-5);
    EXPECT_TRUE(s.Y().GetCanZoomIn());
}

namespace {

// The digits of a tick label that carry its value: no sign, point, exponent or leading zeros.
int SignificantDigits(const std::string& label) {
    const std::string mantissa = label.substr(0, label.find('e'));
    int digits = 0;
    bool leading = true;
    for (char ch : mantissa) {
        if (ch < '0' || ch > '9')
            continue;
        leading = leading && ch == '0';
        digits += !leading;
    }
    return digits;
}

} // namespace

// At any zoom the tick labels of the Y axis read back as their ticks' values, tell neighbouring
// ticks apart and show no more digits than a double holds (no "9.9500000000000014e1").
TEST(ZoomChartTest, DeepZoomTickLabelsShowNoFloatingPointNoise) {
    struct TCase {
        double Centre, Width;
    };
    const std::vector<TCase> cases = {
        {99.5, 1e-14}, {99.5, 1e-9}, {0.3, 1e-17}, {-1234.5678, 1e-6}, {1e9, 1e-3}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Centre << " +- " << c.Width / 2);
        TZoomScope s;
        s.Y().ZoomTo(c.Centre - c.Width / 2, c.Centre + c.Width / 2);
        std::vector<TKSTick> ticks;
        s.Y().WalkTicks(true, true, false, ticks);
        std::vector<std::string> labels;
        for (const TKSTick& tick : ticks)
            if (tick.Major)
                labels.push_back(s.Y().GetTickText(tick.Value));
        ASSERT_GE(labels.size(), 2u);
        const double step = s.Y().GetStep();
        size_t i = 0;
        for (const TKSTick& tick : ticks) {
            if (!tick.Major)
                continue;
            SCOPED_TRACE(labels[i]);
            EXPECT_LE(SignificantDigits(labels[i]), 15);
            EXPECT_NEAR(std::strtod(labels[i].c_str(), nullptr), tick.Value, step / 2);
            if (i > 0) {
                EXPECT_NE(labels[i], labels[i - 1]);
            }
            ++i;
        }
    }
}
