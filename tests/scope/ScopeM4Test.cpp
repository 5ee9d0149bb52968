// A scope channel with sorted XY data: drawn M4-reduced it shows the pixels of its unreduced trace,
// and each setting under which a pass would show the left-out samples plots every sample.
#include "DKCanvas.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "channels/KSScopePoints.h"
#include "scope/KSScope.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Samples = 30'000;

// A 400 x 300 scope, Y axis 0 ... 100, whose channel holds Samples XY samples with sorted X in
// 0 ... 100 (repeats among them), a random walk in Y and a NaN now and then.
struct TM4Scope {
    TM4Scope() {
        Scope.SetBounds(0, 0, 400, 300);
        TKSScopeYAxis& y = *Scope.GetYAxis();
        y.GetAutoScaling()->SetEnabled(false);
        y.GetMin()->SetValue(0.0);
        y.GetMax()->SetValue(100.0);
        Channel.SetColor(0xFFFF0000);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double at = 0.0, level = 50.0;
        for (uint32_t i = 0; i < Samples; ++i) {
            at += unit(random) < 0.3 ? 0.0 : unit(random) * 2 * 100.0 / Samples;
            level = std::clamp(level + (unit(random) - 0.5) * 8.0, 5.0, 95.0);
            X.push_back(at);
            Y.push_back(unit(random) < 0.001 ? std::numeric_limits<double>::quiet_NaN() : level);
        }
        SetData();
    }
    void SetData() { Channel.GetData()->SetXYData(X.data(), Y.data(), uint32_t(X.size())); }
    QImage Render() {
        Scope.RefreshView();
        QImage image = DKMakeBitmap(Scope.GetWidth(), Scope.GetHeight());
        Scope.CopyToBitmap(image);
        return image;
    }
    // Plots the channel again as a screen paint does (an image has no highlight pass).
    void PlotOnScreen() {
        QImage image = Render();
        TDKCanvasImpl canvas(image);
        const TRect view = Scope.GetDataViewRect();
        Channel.Draw(canvas, {view.Left, view.Top, view.Right, view.Bottom - 1}, false);
    }
    bool Reduced() const { return Channel.GetPlotCache().GetWindow().IsReduced(); }

    TKSScope Scope;
    TKSScopeChannel& Channel = *Scope.GetChannels()->GetItem(0);
    std::vector<double> X, Y;
};

} // namespace

// A trailing sample without X plots nowhere, but leaves X unsorted: the same trace, unreduced.
TEST(ScopeM4Test, ReducedTraceShowsTheUnreducedPixels) {
    struct Case {
        const char* Name;
        bool Vertical;
        double ZoomMin, ZoomMax;
    };
    for (const Case& c : {Case{"Whole", false, 0, 0}, Case{"Zoomed", false, 41.5, 44.0},
                          Case{"Vertical", true, 0, 0}, Case{"VerticalZoomed", true, 12.0, 13.0}}) {
        SCOPED_TRACE(c.Name);
        TM4Scope s;
        s.Scope.SetVertical(c.Vertical);
        if (c.ZoomMax > c.ZoomMin)
            s.Scope.GetXAxis()->ZoomTo(c.ZoomMin, c.ZoomMax, false);
        const QImage reduced = s.Render();
        ASSERT_TRUE(s.Reduced());
        s.X.push_back(std::numeric_limits<double>::quiet_NaN());
        s.Y.push_back(std::numeric_limits<double>::quiet_NaN());
        s.SetData();
        const QImage full = s.Render();
        ASSERT_FALSE(s.Reduced());
        int32_t differing = 0;
        for (int32_t y = 0; y < full.height(); ++y)
            for (int32_t x = 0; x < full.width(); ++x)
                differing += full.pixel(x, y) != reduced.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Starting from a reduced plot, each change replots every sample: the reduction is part of the
// plot's key, so no stale reduced points are drawn with the new settings.
TEST(ScopeM4Test, SettingsThatShowLeftOutSamplesPlotEverySample) {
    struct Case {
        const char* Name;
        std::function<void(TM4Scope&)> Change;
    };
    const Case cases[] = {
        {"Width2", [](TM4Scope& s) { s.Channel.SetWidth(2); }},
        {"Dashed", [](TM4Scope& s) { s.Channel.SetStrokeDash(sdDot); }},
        {"Translucent", [](TM4Scope& s) { s.Channel.SetColor(0xC0FF0000); }},
        {"Steps", [](TM4Scope& s) { s.Channel.SetChannelMode(cmStep); }},
        {"Bars", [](TM4Scope& s) { s.Channel.SetChannelMode(cmBar); }},
        {"Points", [](TM4Scope& s) { s.Channel.SetChannelMode(cmPoint); }},
        {"PointShapes", [](TM4Scope& s) { s.Channel.GetPoints()->SetVisible(true); }},
        {"LogXAxis", [](TM4Scope& s) { s.Scope.GetXAxis()->SetScaleMode(smLogarithmic); }},
        {"UnsortedX",
         [](TM4Scope& s) {
             std::swap(s.X[100], s.X[5000]);
             s.SetData();
         }},
        {"Highlighted", [](TM4Scope& s) { s.Channel.SetHighlighted(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TM4Scope s;
        s.PlotOnScreen();
        ASSERT_TRUE(s.Reduced());
        c.Change(s);
        s.PlotOnScreen();
        EXPECT_FALSE(s.Reduced());
        EXPECT_EQ(s.Channel.GetPlotCache().GetPlotY().size(), Samples);
    }
}
