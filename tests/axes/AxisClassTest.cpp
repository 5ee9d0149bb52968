// The axis classes on a laid-out scope: defaults and streaming, mapping and conversions through the
// classes, step choice, labels and units, sizes and offsets the layout uses, auto-scaling with
// channels, additional axes.
#include "AxisTestChannel.h"
#include "DKCanvas.h"
#include "DKForm.h"
#include "KSTickText.h"
#include "axes/KSScopeAxes.h"
#include "common/TestScope.h"
#include "scope/KSScope.h"
#include "scope/KSScopeDataView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The test scope, with the text sizes of its canvas.
struct TAxisScope : TTestScope {
    using TTestScope::TTestScope;
    int32_t TextWidth(const std::string& text, const TKSDisplayFont& font) {
        TDKCanvas& canvas = Scope.GetBitmapCanvas();
        TDKCanvasSave save(canvas);
        canvas.SelectFont(font);
        return canvas.TextWidth(text);
    }
    int32_t TextHeight(const TKSDisplayFont& font) {
        TDKCanvas& canvas = Scope.GetBitmapCanvas();
        TDKCanvasSave save(canvas);
        canvas.SelectFont(font);
        return canvas.TextHeight("Xg");
    }
};

} // namespace

TEST(AxisClassTest, DefaultsAndViewOrder) {
    TAxisScope s;
    EXPECT_EQ(s.Y().GetMin()->GetValue(), -1000.0);
    EXPECT_EQ(s.Y().GetMax()->GetDataValue(), 1000.0);
    EXPECT_EQ(s.X().GetMax()->GetValue(), 1024.0);
    EXPECT_EQ(s.X().GetMax()->GetTick()->GetValue(), 1024.0);
    EXPECT_EQ(s.X().GetMin()->GetValue(), 0.0);
    EXPECT_EQ(s.Y().GetAlign(), vaLeft);
    EXPECT_EQ(s.X().GetAlign(), vaBottom);
    EXPECT_EQ(s.Y().GetAxisLabelText(), "Y Axis");
    EXPECT_EQ(s.X().GetAxisLabelText(), "Samples");
    // Title, legend, X axis, Y axis, data view; the main axes are index 0 of their lists.
    TKSDisplayViews& views = s.Scope.GetViews();
    ASSERT_EQ(views.GetCount(), 5);
    EXPECT_EQ(views.GetItem(2), &s.X());
    EXPECT_EQ(views.GetItem(3), &s.Y());
    EXPECT_EQ(s.X().GetAxisIndex(), 0);
    EXPECT_EQ(s.Y().GetAxisIndex(), 0);
    // No channel: Y shows its values, X the samples 0 .. Max.DataValue - 1.
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-1000, 1000}));
    EXPECT_EQ(s.X().GetTickZoomed(), (TKSValuePair{0, 1023}));
    // Defaults are not written.
    const std::string form = DKWriteForm(s.Scope, "Scope1");
    EXPECT_EQ(form.find("XAxis."), std::string::npos) << form;
    EXPECT_EQ(form.find("YAxis."), std::string::npos) << form;
}

TEST(AxisClassTest, FormRoundTripAndOlderLayouts) {
    TAxisScope s;
    s.Y().GetMin()->SetValue(-5);
    s.Y().SetReversed(true);
    s.Y().GetAutoScaling()->GetSpaceAbove()->SetSpace(0);
    s.X().SetTicksMode(atmTime);
    s.X().GetMajorTicks()->SetMode(mtmCustom);
    s.X().GetMajorTicks()->SetStep(0.5);
    s.Y().GetAdditionalAxes()->Add();
    s.Y().GetAdditionalAxes()->GetItem(0)->GetAxis()->GetMax()->SetValue(7);
    const std::string text = DKWriteForm(s.Scope, "Scope1");
    EXPECT_NE(text.find("YAxis.Min.Value = -5"), std::string::npos) << text;
    EXPECT_NE(text.find("XAxis.TicksMode = atmTime"), std::string::npos) << text;
    TKSScope copy;
    DKReadForm(text, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), text);
    EXPECT_TRUE(copy.GetYAxis()->GetReversed());
    ASSERT_EQ(copy.GetYAxis()->GetAdditionalAxes()->GetCount(), 1);
    EXPECT_EQ(copy.GetYAxis()->GetAdditionalAxes()->GetItem(0)->GetAxis()->GetMax()->GetValue(), 7.0);

    // Older layouts are read and never written.
    TKSScope old;
    DKReadForm("object Scope1: TKSScope\n"
               "  YAxis.MinMax = (-2.5 4 1 2 3 4 5 6)\n"
               "  XAxis.MinMax = (10 20)\n"
               "  XAxis.MinMaxRange = (1 2 3 4 5 6)\n"
               "end\n",
               old);
    TKSScopeYAxis& y = *old.GetYAxis();
    EXPECT_EQ(y.GetMin()->GetValue(), -2.5);
    EXPECT_EQ(y.GetMax()->GetValue(), 4.0);
    EXPECT_EQ(y.GetMin()->GetRange()->GetLow()->GetValue(), 1.0);
    EXPECT_EQ(y.GetMax()->GetRange()->GetHigh()->GetValue(), 4.0);
    EXPECT_EQ(y.GetZooming()->GetRange()->GetHigh()->GetValue(), 6.0);
    TKSScopeXAxis& x = *old.GetXAxis();
    EXPECT_EQ(x.GetMin()->GetTick()->GetValue(), 10.0);
    EXPECT_EQ(x.GetMax()->GetTick()->GetValue(), 20.0);
    EXPECT_EQ(x.GetMin()->GetRange()->GetLow()->GetValue(), 1.0);
    EXPECT_EQ(x.GetZooming()->GetRange()->GetHigh()->GetValue(), 6.0);
    const std::string written = DKWriteForm(old, "Scope1");
    EXPECT_EQ(written.find("MinMax"), std::string::npos) << written;
}

// Values to pixels through the classes, in every orientation the scope has.
TEST(AxisClassTest, MappingThroughTheAxes) {
    TAxisScope s;
    s.FixY(0, 100);
    s.FixX(0, 10);
    const TRect v = s.View();
    const int32_t h = v.Bottom - v.Top - 1;
    const int32_t w = v.Right - v.Left - 1;
    // X grows to the right, Y upwards.
    EXPECT_EQ(s.X().ScaleToPixel(0), v.Left);
    EXPECT_EQ(s.X().ScaleToPixel(10), v.Left + w);
    EXPECT_EQ(s.Y().ScaleToPixel(0), v.Top + h);
    EXPECT_EQ(s.Y().ScaleToPixel(100), v.Top);
    EXPECT_EQ(s.Y().GetDirection(), adToUp);
    EXPECT_NEAR(s.Y().PixelToScale(v.Top), 100.0, 1e-9);
    // The inverse measures from the far edge over (length - 1) pixels.
    EXPECT_NEAR(s.X().PixelToScale(v.Right), 10.0, 1e-9);
    EXPECT_NEAR(s.X().PixelToScale(v.Left + 1), 0.0, 1e-9);
    double value = 0;
    ASSERT_TRUE(s.X().GetValueAt(v.Left + w / 2, v.Top + 1, value));
    EXPECT_NEAR(value, 10.0 * (w / 2) / w, 1e-9);
    EXPECT_FALSE(s.X().GetValueAt(v.Right + 5, v.Top, value));

    // Reversed Y: its minimum at the top.
    s.Y().SetReversed(true);
    EXPECT_EQ(s.Y().GetDirection(), adToDown);
    EXPECT_EQ(s.Y().ScaleToPixel(0), v.Top);
    s.Y().SetReversed(false);

    // Equal ends are widened by one: 4 at the bottom, 6 at the top.
    s.FixY(5, 5);
    EXPECT_EQ(s.Y().ScaleToPixel(4), s.View().Top + (s.View().Bottom - s.View().Top - 1));
    EXPECT_EQ(s.Y().ScaleToPixel(6), s.View().Top);

    // Logarithmic -100 .. 100: 0 in the middle, -9 and 9 symmetric.
    s.FixY(-100, 100);
    s.Y().SetScaleMode(smLogarithmic);
    const TRect lv = s.View();
    const int32_t mid = s.Y().ScaleToPixel(0);
    EXPECT_EQ(mid, lv.Top + (lv.Bottom - lv.Top - 1) / 2);
    EXPECT_EQ(s.Y().ScaleToPixel(-9) - mid, mid - s.Y().ScaleToPixel(9));
    s.Y().SetScaleMode(smLinear);

    // Vertical: X runs down the screen from the data view's top, Y to the left.
    s.Scope.SetVertical(true);
    s.Layout();
    const TRect vv = s.View();
    EXPECT_TRUE(s.X().GetIsVertical());
    EXPECT_FALSE(s.Y().GetIsVertical());
    EXPECT_EQ(s.X().GetScreenAlign(), vsaLeft);
    EXPECT_EQ(s.X().ScaleToPixel(0), vv.Top);
    EXPECT_LT(s.Y().ScaleToPixel(99), s.Y().ScaleToPixel(-99));
}

TEST(AxisClassTest, ConversionsBetweenValueSpaces) {
    TAxisScope s;
    // Data 0 .. 1000 samples shown as ticks 0 .. 2 (a manual tick range).
    s.FixX(0, 1000);
    s.X().SetTicksMode(atmManual);
    s.X().GetMax()->GetTick()->SetValue(2);
    EXPECT_EQ(s.X().GetTickFull(), (TKSValuePair{0, 2}));
    EXPECT_EQ(s.X().GetDataFull(), (TKSValuePair{0, 1000}));
    EXPECT_DOUBLE_EQ(s.X().DataToScaleTick(500), 1.0);
    EXPECT_DOUBLE_EQ(s.X().ScaleTickToData(1.5), 750.0);
    EXPECT_DOUBLE_EQ(s.X().DataToScaleTickNoOffset(100), 0.2);
    EXPECT_DOUBLE_EQ(s.X().ScaleTickToDataNoOffset(0.2), 100.0);
    EXPECT_DOUBLE_EQ(s.X().ScaleRealToData(250), 250.0);
    // The zoom window (tick units) narrows the zoomed data pair.
    s.X().SetZoomWindow(0.5, 1.0);
    EXPECT_EQ(s.X().GetDataZoomed(), (TKSValuePair{250, 500}));
    EXPECT_EQ(s.X().GetTickZoomed(), (TKSValuePair{0.5, 1.0}));
    s.X().BasicZoomOff();
    EXPECT_EQ(s.X().GetTickZoomed(), (TKSValuePair{0, 2}));
}

// The cases the step rules name, through the classes on a real layout.
TEST(AxisClassTest, StepChoice) {
    TAxisScope s(800, 600);
    // Find the Y font size whose text height is 16 (the rule's example), then make the Y axis view
    // 500 pixels high: 0 .. 1000 steps by 50.
    double size = 6;
    while (size < 20 && s.TextHeight(*s.Y().GetFont()) != 16)
        s.Y().GetFont()->SetSize(size += 0.25);
    ASSERT_EQ(s.TextHeight(*s.Y().GetFont()), 16);
    s.FixY(0, 1000);
    s.Scope.SetBounds(0, 0, 800, 600 + 500 - s.Y().GetHeight());
    s.Layout();
    ASSERT_EQ(s.Y().GetDimentionLength(), 500);
    EXPECT_NEAR(s.Y().GetStep(), 50.0, 1e-9);
    EXPECT_TRUE(s.Y().IsValidStep());
    s.FixY(0, 2000);
    EXPECT_FALSE(s.Y().IsValidStep());
    EXPECT_NEAR(s.Y().GetStep(), 100.0, 1e-9);

    // Override with step 1 over 10000 on 500 pixels doubles to 64.
    s.FixX(0, 10000);
    s.Scope.SetBounds(0, 0, 800 + 500 - s.X().GetDimentionLength(), s.Scope.GetHeight());
    s.Layout();
    ASSERT_EQ(s.X().GetDimentionLength(), 500);
    s.X().GetMajorTicks()->SetMode(mtmOverride);
    s.X().GetMajorTicks()->SetStep(1);
    EXPECT_EQ(s.X().GetStep(), 64.0);
    s.X().GetMajorTicks()->SetStep(-3); // counts as 1
    EXPECT_EQ(s.X().GetMajorTicks()->GetStep(), 1.0);
    // Decascale axes step one decade.
    s.X().GetMajorTicks()->SetMode(mtmAuto);
    s.X().SetScaleMode(smLogDecascale);
    EXPECT_EQ(s.X().GetStep(), 1.0);
}

TEST(AxisClassTest, WalkStartsAtZeroWithMinorTicks) {
    TAxisScope s;
    s.FixY(-3, 7);
    s.Y().GetMajorTicks()->SetMode(mtmCustom);
    s.Y().GetMajorTicks()->SetStep(1);
    s.Y().GetMinorTicks()->SetCount(4);
    std::vector<TKSTick> ticks;
    s.Y().WalkTicks(true, true, false, ticks);
    std::vector<double> majors;
    size_t minors = 0;
    for (const TKSTick& t : ticks)
        t.Major ? majors.push_back(t.Value) : void(++minors);
    // Down from 0 to -3, then up from 0 (zero once) to 7.
    EXPECT_EQ(majors, (std::vector<double>{0, -1, -2, -3, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(minors, 4u * 10u);
    // The zero tick is flagged and sits where ScaleToPixel's far-edge twin puts it.
    EXPECT_TRUE(ticks.front().Zero);
    // OnCustomStep may hide ticks.
    s.Y().OnCustomStep = [](TKSTrackingOptionalAxis*, double value, double&, bool& draw) {
        draw = value != 2;
    };
    s.Y().WalkTicks(true, true, false, ticks);
    EXPECT_TRUE(
        std::none_of(ticks.begin(), ticks.end(), [](const TKSTick& t) { return t.Major && t.Value == 2; }));
}

TEST(AxisClassTest, LabelsAndUnits) {
    TAxisScope s;
    s.FixY(0, 1);
    EXPECT_EQ(s.Y().GetTickText(0.25), "0.25");
    s.Y().GetFormat()->SetPrecision(30);
    EXPECT_EQ(s.Y().GetFormat()->GetPrecision(), 18);
    s.Y().GetFormat()->SetPrecision(0);
    s.Y().OnCustomLabel = [&](TKSDisplayAxis* axis, double value, std::string& text) {
        text += " V";
        if (value == 1)
            axis->SetTickText("top");
    };
    EXPECT_EQ(s.Y().GetTickText(0.5), "0.5 V");
    EXPECT_EQ(s.Y().GetTickText(1), "top");
    EXPECT_EQ(s.Scope.GetYValueText(0.5), "0.5 V");

    struct TCase {
        TKSDisplayAxisTicksMode Mode;
        bool AutoUnit;
        int32_t Exponent;
        double ChannelRate; // 0: no channel
        const char* Title;
    };
    const TCase cases[] = {
        {atmFrequency, true, 0, 0, "kHz"},         // no channel: 10000 per second
        {atmTime, false, 12, 0, "Sec (E-12)"},     //
        {atmTime, true, 0, 10000, "mSec"},         // 10000 per second over 1024 samples
        {atmTime, true, 0, 1000, "Sec"},           // values and name agree: seconds
        {atmIntensity, true, 0, 0, "Intensity"},   //
        {atmManual, true, 0, 0, "X Axis"},         //
        {atmBufferSamples, true, 0, 0, "Samples"}, //
    };
    for (const TCase& c : cases) {
        TAxisScope t;
        t.X().SetTicksMode(c.Mode);
        t.X().GetUnitScale()->SetAutoScale(c.AutoUnit);
        t.X().GetUnitScale()->SetExponent(c.Exponent);
        std::unique_ptr<TTestAxisChannel> channel;
        if (c.ChannelRate > 0) {
            channel = std::make_unique<TTestAxisChannel>(t.X(), t.Y());
            channel->SampleRate = c.ChannelRate;
            channel->SetY(std::vector<double>(1024, 0.0));
        }
        EXPECT_EQ(t.X().GetAxisLabelText(), c.Title) << c.Title;
    }
    // Without channels a time axis still runs forwards (0 .. Max.DataValue - 1 samples).
    {
        TAxisScope empty;
        empty.X().SetTicksMode(atmTime);
        EXPECT_EQ(empty.X().GetTickFull(), (TKSValuePair{0, 102.3}));
    }
    // Milliseconds: the last of 1024 samples at 10000 per second is 102.3.
    TAxisScope t;
    TTestAxisChannel channel(t.X(), t.Y());
    channel.SampleRate = 10000;
    channel.SetY(std::vector<double>(1024, 0.0));
    t.X().SetTicksMode(atmTime);
    t.X().PopulateMaxSample();
    EXPECT_EQ(t.X().GetUnitExponent(), 3);
    EXPECT_NEAR(t.X().GetTickFull().Max, 102.3, 1e-9);
    // A text set on AxisLabel wins.
    t.X().GetAxisLabel()->SetText("Time");
    EXPECT_EQ(t.X().GetAxisLabelText(), "Time");
}

TEST(AxisClassTest, SizesAndOffsetsOfTheLayout) {
    TAxisScope s;
    s.FixY(-1000, 1000);
    const TKSDisplayFont& font = *s.Y().GetFont();
    const int32_t th = s.TextHeight(font);
    const int32_t titleHeight = th + 4;
    const int32_t yWidth = std::max(s.TextWidth("-1000", font), s.TextWidth("1000", font)) + 16 + titleHeight;
    EXPECT_EQ(s.Y().GetDefaultSize().X, yWidth);
    EXPECT_EQ(s.X().GetDefaultSize().Y, th + 16 + th + 4);
    EXPECT_EQ(s.Y().GetDefaultOffsetBegin(), th / 2 + 4);
    EXPECT_EQ(s.X().GetDefaultOffsetEnd(), s.TextWidth("1023", *s.X().GetFont()) / 2 + 4);
    // The layout: Y axis at the left, X axis at the bottom, the data view between.
    const TRect v = s.View();
    EXPECT_EQ(v.Left, yWidth);
    EXPECT_EQ(v.Bottom, s.X().GetStoredRect().Top);
    EXPECT_EQ(v.Right, 800 - s.X().GetDefaultOffsetEnd());
    // Without the title the axis is thinner; a fixed ViewSize wins.
    s.Y().GetAxisLabel()->SetVisible(false);
    EXPECT_EQ(s.Y().GetDefaultSize().X, yWidth - titleHeight);
    s.Y().GetViewSize()->SetAutoSize(false);
    s.Y().GetViewSize()->SetSize(70);
    s.Layout();
    EXPECT_EQ(s.View().Left, 70);
}

TEST(AxisClassTest, AutoScalingFollowsTheChannels) {
    TAxisScope s;
    TKSScopeAutoScaling& auto_ = *s.Y().GetAutoScaling();
    TTestAxisChannel channel(s.X(), s.Y());

    // A flat signal: 2.5 .. 3.5 before the spaces; then 20 half-percent below and above.
    channel.SetY(std::vector<double>(100, 3.0));
    s.X().PopulateMaxSample();
    EXPECT_EQ(s.Y().GetDataFull(), (TKSValuePair{2.5, 3.5}));
    EXPECT_NEAR(s.Y().GetDataZoomed().Min, 2.4, 1e-12);
    EXPECT_NEAR(s.Y().GetDataZoomed().Max, 3.6, 1e-12);

    // 0 .. 100 with Space 20 below: the lower edge is -10.
    TAxisScope r;
    TTestAxisChannel ramp(r.X(), r.Y());
    std::vector<double> data(101);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = double(i);
    ramp.SetY(data);
    r.X().PopulateMaxSample();
    EXPECT_DOUBLE_EQ(r.Y().GetDataZoomed().Min, -10.0);

    // Threshold stickiness: without space, a minimum of 4 holds the edge at 0, 6 moves it.
    TKSScopeAutoScaling& ra = *r.Y().GetAutoScaling();
    ra.GetSpaceBelow()->SetSpace(0);
    ra.SetMaxHistory(0);
    EXPECT_DOUBLE_EQ(r.Y().GetDataZoomed().Min, 0.0);
    data[0] = 4;
    ramp.SetY(data);
    EXPECT_DOUBLE_EQ(r.Y().GetDataZoomed().Min, 0.0);
    data[0] = 6;
    std::fill(data.begin(), data.begin() + 6, 6.0);
    ramp.SetY(data);
    EXPECT_DOUBLE_EQ(r.Y().GetDataZoomed().Min, 6.0);

    // History on: a recorded wide range keeps the edges; InvalidateHistory forgets it; with
    // MaxHistory 0 only the current data counts.
    auto_.GetSpaceBelow()->SetSpace(0);
    auto_.GetSpaceAbove()->SetSpace(0);
    auto_.GetSpaceBelow()->SetThreshold(0);
    auto_.GetSpaceAbove()->SetThreshold(0);
    channel.SetY({-50, 50});
    s.Scope.AxesDataChanged();
    channel.SetY({-1, 1});
    s.Scope.AxesDataChanged();
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-50, 50}));
    s.Scope.InvalidateHistory();
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-1, 1}));
    s.Scope.AxesDataChanged();
    auto_.SetMaxHistory(0);
    channel.SetY({-2, 2});
    s.Scope.AxesDataChanged();
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-2, 2}));

    // NaN and infinities in the data never reach the range.
    channel.SetY({NAN, -3, INFINITY, 3, -INFINITY});
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-3, 3}));
    channel.SetY({NAN, NAN, NAN});
    const TKSValuePair empty = s.Y().GetDataZoomed();
    EXPECT_TRUE(std::isfinite(empty.Min) && std::isfinite(empty.Max) && empty.Min <= empty.Max);

    // A single sample takes no part; a disabled channel neither.
    channel.SetY({42});
    EXPECT_EQ(s.Y().GetDataFull(), (TKSValuePair{-1000, 1000}));
    channel.SetY({1, 2});
    channel.Enabled = false;
    s.Y().InvalidateMinMaxCache();
    EXPECT_EQ(s.Y().GetDataFull(), (TKSValuePair{-1000, 1000}));

    // Auto-scaling off: the Y values.
    auto_.SetEnabled(false);
    s.Y().GetMax()->SetValue(5);
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-1000, 5}));
}

TEST(AxisClassTest, XSampleCount) {
    TAxisScope s;
    TTestAxisChannel a(s.X(), s.Y());
    TTestAxisChannel b(s.X(), s.Y());
    a.SetY(std::vector<double>(300, 1.0));
    b.SetY(std::vector<double>(700, 1.0));
    s.X().PopulateMaxSample();
    EXPECT_EQ(s.X().GetSamples(), 700);
    EXPECT_EQ(s.X().GetDataFull(), (TKSValuePair{0, 699}));
    s.X().GetMaxSampleSettings()->SetAutosize(false);
    s.X().GetMaxSampleSettings()->SetValue(500);
    s.X().PopulateMaxSample();
    EXPECT_EQ(s.X().GetSamples(), 500);
    // Auto-scaling scans the X window only: samples beyond a zoomed window take no part.
    a.SetY(std::vector<double>(300, 1.0));
    std::vector<double> data(700, 0.0);
    data[600] = 99;
    b.SetY(data);
    s.Y().GetAutoScaling()->SetMaxHistory(0);
    s.X().SetZoomWindow(0, 100);
    s.Y().InvalidateMinMaxCache();
    EXPECT_EQ(s.Y().GetDataFull(), (TKSValuePair{0, 1}));
}

TEST(AxisClassTest, AdditionalAxes) {
    TAxisScope s;
    TKSScopeYAxesCollection& extra = *s.Y().GetAdditionalAxes();
    TKSAdditionalScopeYAxis* first = extra.Add()->GetAxis();
    TKSAdditionalScopeYAxis* second = extra.Add()->GetAxis();
    EXPECT_EQ(first->GetAxisLabelText(), "Y Axis 1");
    EXPECT_EQ(second->GetAxisLabelText(), "Y Axis 2");
    EXPECT_EQ(extra.GetItem(1)->GetDisplayName(), "Y Axis 2");
    EXPECT_EQ(first->GetOwner(), extra.GetItem(0));
    EXPECT_EQ(second->GetAxisIndex(), 2);
    // Their views stand right before the main Y axis, in collection order.
    TKSDisplayViews& views = s.Scope.GetViews();
    const int32_t main = views.IndexOf(&s.Y());
    EXPECT_EQ(views.IndexOf(first), main - 2);
    EXPECT_EQ(views.IndexOf(second), main - 1);
    EXPECT_EQ(s.X().GetAdditionalAxes()->Add()->GetAxis()->GetAxisLabelText(), "X Axis 1");
    // A deleted axis lets its channels go.
    TTestAxisChannel channel(s.X(), *first);
    extra.Delete(0);
    EXPECT_EQ(channel.Y, nullptr);
    EXPECT_EQ(s.Scope.GetYAxes().GetCount(), 2);
    EXPECT_EQ(second->GetAxisIndex(), 1);
}

TEST(AxisClassTest, SnapToSample) {
    TAxisScope s;
    TTestAxisChannel channel(s.X(), s.Y());
    channel.SetY({0, 10, 20});
    double value = 12;
    s.Y().AlignValue(value);
    EXPECT_EQ(value, 12.0);
    s.Y().GetCursorSettings()->SetSnapToSample(true);
    s.Y().AlignValue(value);
    EXPECT_EQ(value, 10.0);
    value = 25; // outside the span
    s.Y().AlignValue(value);
    EXPECT_EQ(value, 25.0);
}
