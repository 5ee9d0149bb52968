#include "leveldisplay/KSLevelDisplayLevelView.h"

#include "DKCanvas.h"
#include "DKForm.h"
#include "common/TestImage.h"
#include "display/KSDataDisplay.h"
#include "display/KSDisplayTitle.h"
#include "display/KSDisplayToolBar.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr TAlphaColor Black = 0xFF000000u;
constexpr TAlphaColor Blue = 0xFF0000FFu;
constexpr TAlphaColor Lime = 0xFF00FF00u;
constexpr TAlphaColor TrackRed = 0xFFFF0000u;

// A level view that counts what it asks of its owner.
class TTestLevelView : public TKSDisplayLevelView {
public:
    using TKSDisplayLevelView::TKSDisplayLevelView;
    int32_t OwnerClicks = 0;
    int32_t OwnerRedraws = 0;

protected:
    void DoLevelsClick() override { ++OwnerClicks; }
    void ForceOwnerRedraw() override {
        ++OwnerRedraws;
        TKSDisplayLevelView::ForceOwnerRedraw();
    }
};

// The client view that stands for the owner's data view.
class TDataArea : public TKSDisplayView {
public:
    using TKSDisplayView::TKSDisplayView;
    TPoint GetDefaultSize() const override { return {-1, -1}; }
    TKSViewScreenAlign GetScreenAlign() const override { return vsaClient; }
};

// A display with a level view beside its data view; the levels run from Min to Max and the value
// under the mouse is Value.
class TLevelHost : public TKSDataDisplay {
public:
    explicit TLevelHost(QWidget* parent = nullptr)
        : TKSDataDisplay(parent), Levels(std::make_unique<TTestLevelView>(
                                      *this, [this] { return Min; }, [this] { return Max; },
                                      [this](int32_t, int32_t) { return Value; })),
          Data(std::make_unique<TDataArea>(*this)) {
        GetTitle()->SetVisible(false);
        GetToolBar()->SetVisible(false);
    }
    TRect GetDataViewRect() const override { return Data->GetDrawRect(); }

    double Min = 0.0;
    double Max = 100.0;
    double Value = 0.0;
    std::unique_ptr<TTestLevelView> Levels;
    std::unique_ptr<TDataArea> Data;
};

// A display whose data view is `length` pixels along a bar on `align`.
void Arrange(TLevelHost& host, TKSViewAlign align, int32_t length) {
    host.Levels->SetAlign(align);
    const bool vertical = align == vaLeft || align == vaRight;
    host.SetBounds(0, 0, vertical ? 300 : length, vertical ? length : 300);
}

QImage Render(TKSDataDisplay& display) {
    QImage image = DKMakeBitmap(display.GetWidth(), display.GetHeight());
    display.CopyToBitmap(image);
    return image;
}

// The screen rendering (tracking mark and caption button included).
QImage Screen(TKSDataDisplay& display) {
    QImage image = DKMakeBitmap(display.GetWidth(), display.GetHeight());
    TDKCanvasImpl canvas(image);
    display.PaintToCanvas(image, canvas, false);
    return image;
}

TAlphaColor PixelAt(const QImage& image, int32_t x, int32_t y) {
    return TAlphaColor(image.pixel(x, y));
}

// The bar's pixel at position i along the data view (from its top or left), halfway across the bar.
TAlphaColor BarPixel(const QImage& image, const TLevelHost& host, int32_t i) {
    const TRect view = host.Levels->GetDrawRect();
    const TRect data = host.GetDataViewRect();
    const int32_t middle = 2 + host.Levels->GetBarWidth() / 2;
    switch (host.Levels->GetAlign()) {
    case vaRight:
        return PixelAt(image, view.Left + middle, data.Top + i);
    case vaLeft:
        return PixelAt(image, view.Right - 1 - middle, data.Top + i);
    case vaTop:
        return PixelAt(image, data.Left + i, view.Bottom - 1 - middle);
    case vaBottom:
        return PixelAt(image, data.Left + i, view.Top + middle);
    }
    return 0;
}

struct TBarCase {
    TKSViewAlign Align;
    bool HighestFirst; // the top row or left column shows the highest level
};

class LevelViewBar : public ::testing::TestWithParam<TBarCase> {};

// One line per pixel of a 201-pixel data view, coloured from the lowest level to the highest: upwards
// beside the data view, rightwards above or below it.
TEST_P(LevelViewBar, HasOneLinePerDataViewPixelFromLowestToHighest) {
    TLevelHost host;
    Arrange(host, GetParam().Align, 201);
    host.Levels->GetColors()->Add(); // black
    host.Levels->GetColors()->Add(); // blue
    const QImage image = Render(host);
    const TRect data = host.GetDataViewRect();
    const bool vertical = host.Levels->GetIsVertical();
    ASSERT_EQ(vertical ? data.Bottom - data.Top : data.Right - data.Left, 201);
    const int32_t n = 200;
    EXPECT_EQ(BarPixel(image, host, 0), GetParam().HighestFirst ? Blue : Black);
    EXPECT_EQ(BarPixel(image, host, n), GetParam().HighestFirst ? Black : Blue);
    for (int32_t i = 0; i <= n; ++i)
        ASSERT_EQ(BarPixel(image, host, i), host.Levels->ValueToColor(vertical ? n - i : i, n)) << i;
}

INSTANTIATE_TEST_SUITE_P(Aligns, LevelViewBar,
                         ::testing::Values(TBarCase{vaRight, true}, TBarCase{vaLeft, true},
                                           TBarCase{vaTop, false}, TBarCase{vaBottom, false}));

// The bar spans BarWidth pixels from 2 pixels inside the view's edge next to the data view.
TEST(LevelView, BarIsBarWidthWide) {
    TLevelHost host;
    Arrange(host, vaRight, 201);
    host.Levels->SetBarWidth(10);
    host.Levels->GetAxis()->SetVisible(false);
    host.Levels->GetLevelLabel()->SetVisible(false);
    const QImage image = Render(host);
    const TRect view = host.Levels->GetDrawRect();
    const TRect row{view.Left, 100, view.Right, 101};
    const TAlphaColor colour = host.Levels->ValueToColor(100, 200);
    EXPECT_EQ(CountColour(image, row, colour), 10);
    EXPECT_EQ(PixelAt(image, view.Left + 2, 100), colour);
    EXPECT_EQ(PixelAt(image, view.Left + 11, 100), colour);
}

// With the caption and the axis hidden the view is the bar and its margins: BarWidth + 6.
TEST(LevelView, DefaultSizeWithoutCaptionAndAxisIsBarWidthPlusSix) {
    TLevelHost host;
    host.Levels->GetAxis()->SetVisible(false);
    host.Levels->GetLevelLabel()->SetVisible(false);
    EXPECT_EQ(host.Levels->GetDefaultSize(), (TPoint{20, -1}));
    host.Levels->SetBarWidth(30);
    host.Levels->SetAlign(vaTop);
    EXPECT_EQ(host.Levels->GetDefaultSize(), (TPoint{-1, 36}));
    host.Levels->GetAxis()->SetVisible(true);
    EXPECT_GT(host.Levels->GetDefaultSize().Y, 36);
}

TEST(LevelView, MinScaleLineDistanceIsNeverBelowTwenty) {
    TLevelHost host;
    host.SetBounds(0, 0, 300, 200);
    // Vertical: the small axis font's text height + 4 lies below 20.
    EXPECT_EQ(host.Levels->GetMinScaleLineDistance(), 20.0);
    host.Levels->SetAlign(vaTop);
    host.Min = -123456789.0;
    host.Max = 123456789.0;
    // Horizontal: the widest end label + 4.
    EXPECT_GT(host.Levels->GetMinScaleLineDistance(), 20.0);
}

// New stops take the least-used colour of the stop list, ties to the earlier entry.
TEST(LevelView, NewColorStopsTakeTheLeastUsedColour) {
    TLevelHost host;
    TKSLevelDisplayColors& colors = *host.Levels->GetColors();
    for (int32_t i = 0; i < 3; ++i)
        colors.Add();
    EXPECT_EQ(colors.GetColorList(), (std::vector<TAlphaColor>{Black, Blue, Lime}));
    colors.Delete(1);
    colors.Add();
    EXPECT_EQ(colors.GetColorList(), (std::vector<TAlphaColor>{Black, Lime, Blue}));
    EXPECT_EQ(colors.GetCountOfColor(colors.GetItem(0), Blue), 1);
    EXPECT_EQ(colors.GetCountOfColor(colors.GetItem(2), Blue), 0);
}

// Colour and grey changes reach the mapping the bar and the owner's image use, and recolour the owner.
TEST(LevelView, ColourChangesRecolourTheOwner) {
    TLevelHost host;
    TTestLevelView& levels = *host.Levels;
    levels.GetColors()->Add();
    levels.GetColors()->Add();
    int32_t redraws = levels.OwnerRedraws;
    levels.GetColors()->GetItem(1)->SetColor(0xFF123456u);
    EXPECT_GT(levels.OwnerRedraws, redraws);
    EXPECT_EQ(levels.GetLevelColors().GetColors(), (std::vector<TAlphaColor>{Black, 0xFF123456u}));
    EXPECT_EQ(levels.ValueToColor(10, 10), 0xFF123456u);
    redraws = levels.OwnerRedraws;
    levels.SetGrayScale(true);
    EXPECT_GT(levels.OwnerRedraws, redraws);
    EXPECT_EQ(levels.ValueToColorGBR(10, 10), levels.GetLevelColors().GrayValueToColor(10, 10));
    redraws = levels.OwnerRedraws;
    levels.GetAxis()->SetScaleMode(smLogarithmic);
    EXPECT_GT(levels.OwnerRedraws, redraws);
    EXPECT_EQ(levels.GetIntScaleMode(), smLogarithmic);
}

TEST(LevelView, TickTextsFollowPrecisionAndCustomLabels) {
    TLevelHost host;
    TKSLevelAxis& axis = *host.Levels->GetAxis();
    axis.SetFixedPrecision(true);
    axis.SetPrecision(2);
    EXPECT_EQ(host.Levels->GetTickText(12.5), "12.50");
    axis.OnCustomLabel = [](TKSTrackingOptionalAxis*, double value, std::string& text) {
        text = value > 50 ? "high" : text;
    };
    EXPECT_EQ(host.Levels->GetTickText(60), "high");
    EXPECT_EQ(host.Levels->GetTickText(10), "10.00");
    axis.OnCustomLabel = [&axis](TKSTrackingOptionalAxis*, double, std::string& text) {
        text = "ignored";
        axis.SetNewTickText("new");
    };
    EXPECT_EQ(host.Levels->GetTickText(10), "new");
}

// Tick marks and labels stand beside the bar, inside the view: nothing the view draws leaks out.
TEST(LevelView, TicksStandBesideTheBarInsideTheView) {
    TLevelHost host;
    Arrange(host, vaRight, 201);
    host.Levels->GetAxis()->SetColor(0xFFFFFF00u);
    host.Levels->GetLevelLabel()->SetVisible(false);
    const QImage image = Render(host);
    const TRect view = host.Levels->GetDrawRect();
    const TRect data = host.GetDataViewRect();
    const int32_t base = view.Left + host.Levels->GetBarWidth();
    // The base line along the bar's outer edge, and major marks from it.
    EXPECT_EQ(CountColour(image, {base + 2, data.Top, base + 3, data.Bottom}, 0xFFFFFF00u), 201);
    const int32_t marks = CountColour(image, {base + 6, data.Top, base + 7, data.Bottom}, 0xFFFFFF00u);
    EXPECT_GE(marks, 3);
    EXPECT_EQ(marks, CountColour(image, {base + 3, data.Top, base + 4, data.Bottom}, 0xFFFFFF00u));
    // Labels beyond the marks.
    const TRect labels{base + 10, data.Top, view.Right, data.Bottom};
    EXPECT_LT(CountColour(image, labels, Black), (labels.Right - labels.Left) * (labels.Bottom - labels.Top));
    EXPECT_EQ(CountColour(image, {0, 0, view.Left, image.height()}, Black), view.Left * image.height());
}

// A form keeps the stops, bar, grey, axis and caption settings; a fresh view stores nothing.
TEST(LevelView, FormRoundTrip) {
    TLevelHost fresh;
    EXPECT_EQ(DKWriteForm(*fresh.Levels, "Levels"), "object Levels: TKSDisplayLevelView\nend\n");
    TLevelHost host;
    TTestLevelView& levels = *host.Levels;
    levels.GetColors()->Add();
    levels.GetColors()->Add()->SetColor(0xFF123456u);
    levels.SetBarWidth(20);
    levels.SetGrayScale(true);
    levels.SetAlign(vaTop);
    levels.GetAxis()->SetAutoscale(false);
    levels.GetAxis()->SetMin(-5.5);
    levels.GetAxis()->SetMax(50);
    levels.GetAxis()->SetPrecision(2);
    levels.GetAxis()->SetScaleMode(smLogarithmic);
    levels.GetAxis()->GetFont()->SetSize(9);
    levels.GetLevelLabel()->SetText("dB");
    levels.GetLevelLabel()->SetVisible(false);
    const std::string form = DKWriteForm(levels, "Levels");

    TLevelHost copy;
    DKReadForm(form, *copy.Levels);
    const TTestLevelView& read = *copy.Levels;
    EXPECT_EQ(read.GetColors()->GetColorList(), (std::vector<TAlphaColor>{Black, 0xFF123456u}));
    EXPECT_EQ(read.GetLevelColors().GetColors(), read.GetColors()->GetColorList());
    EXPECT_EQ(read.GetBarWidth(), 20);
    EXPECT_TRUE(read.GetGrayScale());
    EXPECT_TRUE(read.GetLevelColors().GetGrayScale());
    EXPECT_EQ(read.GetAlign(), vaTop);
    EXPECT_FALSE(read.GetAxis()->GetAutoscale());
    EXPECT_EQ(read.GetAxis()->GetMin(), -5.5);
    EXPECT_EQ(read.GetAxis()->GetMax(), 50.0);
    EXPECT_EQ(read.GetAxis()->GetPrecision(), 2);
    EXPECT_EQ(read.GetAxis()->GetScaleMode(), smLogarithmic);
    EXPECT_EQ(read.GetAxis()->GetFont()->GetSize(), 9.0);
    EXPECT_EQ(read.GetLevelLabel()->GetText(), "dB");
    EXPECT_FALSE(read.GetLevelLabel()->GetVisible());
    EXPECT_EQ(DKWriteForm(read, "Levels"), form);
}

// A shown display inside a larger window, driven with real mouse input.
class LevelViewMouse : public ::testing::Test {
protected:
    LevelViewMouse() : Host(new TLevelHost(&Window)) {
        Window.resize(500, 300);
        Arrange(*Host, vaRight, 201);
        Host->Levels->GetLevelLabel()->SetText("Level");
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    TTestLevelView& Levels() const { return *Host->Levels; }
    void Move(QPoint p) { QTest::mouseMove(Window.windowHandle(), Host->mapTo(&Window, p)); }
    void Press(QPoint p) { QTest::mousePress(Host, Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(Host, Qt::LeftButton, {}, p); }
    // A point inside the turned caption at the view's outer edge, level with the data view's middle.
    QPoint CaptionPoint() const {
        const TRect view = Levels().GetDrawRect();
        return {view.Right - 6, (Host->GetDataViewRect().Top + Host->GetDataViewRect().Bottom) / 2};
    }
    // The view's outer strip, where the caption stands (away from the bar's colours).
    TRect CaptionStrip() const {
        const TRect view = Levels().GetDrawRect();
        return {view.Right - 24, view.Top, view.Right, view.Bottom};
    }

    QWidget Window;
    TLevelHost* Host;
};

struct TMarkCase {
    const char* Name;
    double Min, Max, Value;
    int32_t Row; // from the data view's top; -1: no mark
};

// The mark stands at the level of the value under the mouse; a level outside the range shows none,
// and an empty range counts as 1 wide.
TEST_F(LevelViewMouse, TrackingMarkStandsAtTheTrackedLevel) {
    const TMarkCase cases[] = {
        {"middle", 0, 100, 50, 100},
        {"top", 0, 100, 100, 0},
        {"below min", 0, 100, -1, -1},
        {"empty range", 5, 5, 5.5, 100},
    };
    const TRect data = Host->GetDataViewRect();
    for (const TMarkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Host->Min = c.Min;
        Host->Max = c.Max;
        Host->Value = c.Value;
        Move({data.Left + 20, data.Top + 30});
        Move({data.Left + 10, data.Top + 40});
        ASSERT_EQ(Levels().GetTrackedValue(), c.Value);
        const QImage image = Screen(*Host);
        const TRect view = Levels().GetDrawRect();
        const int32_t marked = CountColour(image, view, TrackRed);
        if (c.Row < 0) {
            EXPECT_EQ(marked, 0);
            continue;
        }
        EXPECT_GT(marked, 0);
        EXPECT_EQ(
            CountColour(image, {view.Left, data.Top + c.Row, view.Right, data.Top + c.Row + 1}, TrackRed),
            marked);
    }
}

// The caption is a button: hot under the mouse, a click goes to its OnClick and, unless that handles
// it, to the owner.
TEST_F(LevelViewMouse, CaptionButtonClicksReachTheOwnerUnlessHandled) {
    const QPoint caption = CaptionPoint();
    Move(caption);
    ASSERT_TRUE(Levels().GetButtonHot());
    EXPECT_TRUE(Host->GetCursorOverridden(coView));
    TKSViewButtonSettings& button = *Levels().GetButtonSettings();
    const TRect strip = CaptionStrip();
    QImage image = Screen(*Host);
    EXPECT_GT(CountColour(image, strip, button.GetMouseOverBorderColor()), 0);
    EXPECT_GT(CountColour(image, strip, button.GetMouseOverColor()), 0);

    int32_t handlerCalls = 0;
    button.OnClick = [&](TDKPersistent* sender, bool& handled) {
        EXPECT_EQ(sender, &Levels());
        ++handlerCalls;
        handled = true;
    };
    Press(caption);
    EXPECT_TRUE(Levels().GetButtonPressed());
    image = Screen(*Host);
    EXPECT_GT(CountColour(image, strip, button.GetMouseDownColor()), 0);
    EXPECT_EQ(CountColour(image, strip, button.GetMouseOverColor()), 0);
    Release(caption);
    EXPECT_FALSE(Levels().GetButtonPressed());
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(Levels().OwnerClicks, 0);
    EXPECT_FALSE(Levels().GetClicked());

    button.OnClick = [&](TDKPersistent*, bool&) { ++handlerCalls; };
    Press(caption);
    Release(caption);
    EXPECT_EQ(handlerCalls, 2);
    EXPECT_EQ(Levels().OwnerClicks, 1);
    EXPECT_TRUE(Levels().GetClicked());

    // Off the caption: not hot, the look and the cursor go.
    Move({caption.x(), Host->GetDataViewRect().Top + 2});
    EXPECT_FALSE(Levels().GetButtonHot());
    EXPECT_FALSE(Host->GetCursorOverridden(coView));
    EXPECT_EQ(CountColour(Screen(*Host), strip, button.GetMouseOverColor()), 0);
    Press({Levels().GetDrawRect().Left + 5, 50});
    EXPECT_EQ(Levels().OwnerClicks, 1);
}

} // namespace
