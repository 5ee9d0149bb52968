// The waterfall under the mouse: the rubber band and the wheel through real Qt input, zoom limits,
// the hold under a rubber band, the hit point and its label formats, the lookups by axis values,
// the data export of the picture.
#include "DKCanvas.h"
#include "KSWaterfall.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"
#include "display/KSZoomControl.h"
#include "leveldisplay/KSLevelDisplayLevelView.h"
#include "waterfall/KSWaterfallDataView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A shown 400 x 300 waterfall keeping 8 buffers of 16 samples; buffer b holds b * 100 + sample.
struct WaterfallInteraction : ::testing::Test {
    void SetUp() override {
        Waterfall.SetBounds(0, 0, 400, 300);
        Waterfall.GetXAxis()->SetSamples(8);
        for (int b = 0; b < 8; ++b)
            Add(b);
        Waterfall.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Waterfall));
        Paint();
    }
    void Add(int b) {
        auto buffer = std::make_shared<TKSRealBuffer>(16u);
        for (uint32_t s = 0; s < 16; ++s)
            buffer->SetItem(s, b * 100.0 + s);
        Waterfall.AddBuffer(buffer);
    }
    void Paint() {
        Waterfall.RefreshView();
        Waterfall.repaint();
        View = Waterfall.GetDataViewRect();
    }
    TPoint Center() const { return {(View.Left + View.Right) / 2, (View.Top + View.Bottom) / 2}; }
    void Drag(TPoint from, TPoint to) {
        QTest::mousePress(&Waterfall, Qt::LeftButton, Qt::NoModifier, QPoint(from.X, from.Y));
        QTest::mouseMove(&Waterfall, QPoint(to.X, to.Y));
        DraggingHeld = Waterfall.GetHold();
        QTest::mouseRelease(&Waterfall, Qt::LeftButton, Qt::NoModifier, QPoint(to.X, to.Y));
    }
    void Wheel(TPoint at) {
        QWheelEvent event(QPointF(at.X, at.Y), QPointF(at.X, at.Y), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&Waterfall, &event);
    }
    // The visible buffers' span, in buffers.
    double BufferSpan() const {
        return Waterfall.GetXAxis()->GetMaxSample() - Waterfall.GetXAxis()->GetMinSample();
    }
    TKSWaterfallDataView& DataView() { return *Waterfall.GetDataView(); }

    TKSWaterfall Waterfall;
    TRect View;
    bool DraggingHeld = false;
};

} // namespace

// One direction of the band reaching 5 pixels is a zoom; a 4 x 4 band is a click. The history
// holds still while the band is drawn and runs again after (HoldOnZoom off, so the zoom does not
// hold it).
TEST_F(WaterfallInteraction, RubberBandZoomsWhenOneDirectionReachesFivePixels) {
    Waterfall.GetZooming()->SetHoldOnZoom(false);
    const TPoint c = Center();
    Drag(c, {c.X + 4, c.Y + 4});
    EXPECT_FALSE(Waterfall.IsZoomed());
    EXPECT_TRUE(DraggingHeld);
    EXPECT_FALSE(Waterfall.GetHold());

    Drag(c, {c.X + 4, c.Y + 40});
    EXPECT_TRUE(Waterfall.IsZoomed());
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    Waterfall.GetZoomedRanges(xMin, xMax, yMin, yMax);
    EXPECT_LT(yMax - yMin, 15.0 * 40 / View.Height() + 1.0);
    EXPECT_FALSE(Waterfall.GetHold());
}

// Wheel notches and the zoom-in key path narrow the buffers down to 2 and stop there.
TEST_F(WaterfallInteraction, ZoomNeverShowsFewerThanTwoBuffers) {
    for (int i = 0; i < 40; ++i)
        Wheel(Center());
    EXPECT_GE(BufferSpan(), 2.0 - 1e-9);
    EXPECT_FALSE(Waterfall.GetXAxis()->GetCanZoomIn());

    Waterfall.ZoomOff();
    for (int i = 0; i < 40; ++i)
        Waterfall.GetZoomControl()->ZoomIn();
    EXPECT_GE(BufferSpan(), 2.0 - 1e-9);
    EXPECT_FALSE(Waterfall.GetXAxis()->GetCanZoomIn());
}

// %X and %Y write the axes' tick texts, %q nothing, %% a percent sign, %D the default format, %Z
// the level under the point as the level axis writes it; an empty format is the default one.
TEST_F(WaterfallInteraction, LabelFormatCodes) {
    const TPoint c = Center();
    bool valid = false;
    const double z = DataView().GetIntValueAt(c.X, c.Y, valid);
    ASSERT_TRUE(valid);
    const std::string x = Waterfall.GetXAxis()->GetTickText(3.0);
    const std::string y = Waterfall.GetYAxis()->GetTickText(7.0);
    const std::string level = Waterfall.GetLevels()->GetTickText(z);
    struct TCase {
        std::string Format;
        std::string Expected;
    } cases[] = {
        {"%X / %y %q%%", x + " / " + y + " %"},
        {"%Z", level},
        {"<%D>", "<" + x + " : " + y + " : " + level + ">"},
        {"", x + " : " + y + " : " + level},
        {"end %", "end "},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(Waterfall.GetFormatLabelText(c, 3.0, 7.0, t.Format, "%X : %Y : %Z"), t.Expected)
            << t.Format;
}

// The hit point follows the mouse over the picture with the axes' values there, its label writes
// them, and it goes when the mouse leaves.
TEST_F(WaterfallInteraction, HitPointFollowsTheMouse) {
    Waterfall.GetHighlighting()->GetMouseHitPoint()->SetEnabled(true);
    const TPoint c = Center();
    QTest::mouseMove(&Waterfall, QPoint(c.X, c.Y));
    TPoint point;
    TKSRealPoint values;
    ASSERT_TRUE(DataView().GetHitPoint(point, values));
    EXPECT_EQ(point, c);
    EXPECT_DOUBLE_EQ(values.X, Waterfall.GetXAxis()->PixelToScaleTick(c.X));
    EXPECT_DOUBLE_EQ(values.Y, Waterfall.GetYAxis()->PixelToScaleTick(c.Y));
    EXPECT_EQ(DataView().GetFormatedLabelText(),
              Waterfall.GetFormatLabelText(c, values.X, values.Y, "", "%X : %Y : %Z"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Waterfall, &leave);
    EXPECT_FALSE(DataView().GetHitPoint(point, values));
}

// By axis values: a buffer, the time course of one sample (oldest first), a single value; nothing
// outside the history.
TEST_F(WaterfallInteraction, LookupsByAxisValues) {
    const IKSRealBuffer spectrum = Waterfall.GetBufferAtXScale(Waterfall.GetXAxis()->DataToScaleTick(2.0));
    ASSERT_TRUE(spectrum);
    ASSERT_EQ(spectrum->GetCount(), 16u);
    EXPECT_EQ(spectrum->GetItem(5), 205.0);

    const double sample5 = Waterfall.GetYAxis()->SampleToScale(5.0);
    const IKSRealBuffer course = Waterfall.GetBufferAtYScale(sample5);
    ASSERT_EQ(course->GetCount(), 8u);
    for (uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(course->GetItem(k), k * 100.0 + 5.0);
    EXPECT_EQ(Waterfall.GetValueAtScale(Waterfall.GetXAxis()->DataToScaleTick(7.0), sample5, -1.0), 705.0);

    EXPECT_FALSE(Waterfall.GetBufferAtXScale(Waterfall.GetXAxis()->DataToScaleTick(9.0)));
    EXPECT_EQ(Waterfall.GetBufferAtYScale(Waterfall.GetYAxis()->SampleToScale(40.0))->GetCount(), 0u);
    Waterfall.Clear();
    Paint();
    EXPECT_FALSE(Waterfall.GetBufferAtXScale(0.0));
    EXPECT_EQ(Waterfall.GetBufferAtYScale(sample5)->GetCount(), 0u);
}

// A drag in pan mode moves the zoomed window and is one undo entry; under HoldOnPan it holds.
TEST_F(WaterfallInteraction, PanIsOneUndoEntryAndHoldsUnderHoldOnPan) {
    Waterfall.ZoomToData(2.0, 5.0, 4.0, 10.0, false);
    Waterfall.GetZooming()->SetHoldOnPan(true);
    Waterfall.SetNavigateMode(nmPan);
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    Waterfall.GetZoomedRanges(xMin, xMax, yMin, yMax);
    ASSERT_FALSE(Waterfall.GetCanUndoZoom());
    const TPoint c = Center();
    QTest::mousePress(&Waterfall, Qt::LeftButton, Qt::NoModifier, QPoint(c.X, c.Y));
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(&Waterfall, QPoint(c.X + dx, c.Y));
    QTest::mouseRelease(&Waterfall, Qt::LeftButton, Qt::NoModifier, QPoint(c.X + 40, c.Y));
    double panMin = 0.0, panMax = 0.0;
    Waterfall.GetZoomedRanges(panMin, panMax, yMin, yMax);
    EXPECT_LT(panMin, xMin);
    EXPECT_TRUE(Waterfall.GetHold());
    Waterfall.UndoZoom();
    double undoneMin = 0.0, undoneMax = 0.0;
    Waterfall.GetZoomedRanges(undoneMin, undoneMax, yMin, yMax);
    EXPECT_DOUBLE_EQ(undoneMin, xMin);
    EXPECT_DOUBLE_EQ(undoneMax, xMax);
    EXPECT_FALSE(Waterfall.GetCanUndoZoom());
}

// The data export: a column per visible buffer and a row per visible sample, at their indices;
// zoomed, only the window's; to a file by the extension.
TEST_F(WaterfallInteraction, CsvHoldsTheVisiblePicture) {
    const std::optional<std::string> all = Waterfall.GetVisibleDataCsv();
    ASSERT_TRUE(all);
    std::vector<std::string> rows;
    std::istringstream lines(*all);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[0], "Sample \\ Buffer,0,1,2,3,4,5,6,7");
    EXPECT_EQ(rows[6], "5,5,105,205,305,405,505,605,705");

    Waterfall.GetXAxis()->ZoomTo(Waterfall.GetXAxis()->DataToScaleTick(2.0),
                                 Waterfall.GetXAxis()->DataToScaleTick(4.0));
    Waterfall.GetYAxis()->ZoomTo(Waterfall.GetYAxis()->SampleToScale(5.0),
                                 Waterfall.GetYAxis()->SampleToScale(7.0));
    Paint();
    const std::string window = "Sample \\ Buffer,2,3,4\n5,205,305,405\n6,206,306,406\n7,207,307,407\n";
    EXPECT_EQ(Waterfall.GetVisibleDataCsv(), window);

    QTemporaryDir dir;
    const QString path = dir.filePath("picture.CSV");
    Waterfall.SaveToFile(path.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), window);
}

// Buffers of different lengths leave the cells past a short one's end empty; an empty waterfall
// exports its header alone. What it exports is what it painted.
TEST(WaterfallCsv, ShortBuffersLeaveEmptyCells) {
    TKSWaterfall waterfall;
    waterfall.SetBounds(0, 0, 400, 300);
    waterfall.GetXAxis()->SetSamples(4);
    const auto paint = [&waterfall] { // a waterfall takes in its buffers as it paints
        QImage image = DKMakeBitmap(400, 300);
        waterfall.CopyToBitmap(image);
    };
    paint();
    EXPECT_EQ(waterfall.GetVisibleDataCsv(), "Sample \\ Buffer\n");
    for (const std::vector<double>& values : {std::vector<double>{1.0, 2.0, 3.0}, {4.0}, {0.1, -2.5e-7}}) {
        waterfall.AddBuffer(std::make_shared<TKSRealBuffer>(values.data(), uint32_t(values.size())));
    }
    paint();
    EXPECT_EQ(waterfall.GetVisibleDataCsv(), "Sample \\ Buffer,0,1,2\n0,1,4,0.1\n1,2,,-2.5e-07\n2,3,,\n");
}
