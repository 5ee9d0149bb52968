/*
 * Tests the scope's exports of PNG, SVG, PDF and CSV files and the clipboard copy. TExportScope
 * builds a 400 x 300 scope with one flat red trace over fixed axes, and a temporary directory for
 * the files. Each test saves through the scope and reads the file back. PNGs are decoded, and SVGs
 * are drawn over white with QSvgRenderer; the tests then count matching pixels in rectangles.
 * TDataScope adds channels whose CSV is split by ParseCsv and compared with the source samples
 * inside an X window.
 */
#include "common/TestImage.h"
#include "common/TestScope.h"

#include "channels/KSChannelData.h"
#include "channels/KSScopePoints.h"
#include "overlays/KSDisplayZone.h"
#include "scope/KSScopeDataView.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

constexpr TAlphaColor Trace = 0xFFFF0000;
// Lies inside the fixed Y range -1 ... 1, so the trace's row falls within the data view.
constexpr double TraceY = 0.25;

// A scope with a red, flat trace across X 0 ... 10 at Y 0.25, laid out over a fixed range.
struct TExportScope : TTestScope {
    // 400 x 300 is the control size that the PNG size, the SVG viewBox and the PDF media box are
    // checked against.
    TExportScope() : TTestScope(400, 300) {
        FixX(0.0, 10.0);
        FixY(-1.0, 1.0);
        TKSScopeChannel& channel = *Scope.GetChannels()->GetItem(0);
        channel.SetName("Flat");
        channel.SetColor(Trace);
        const std::vector<double> x{0.0, 10.0};
        const std::vector<double> y{TraceY, TraceY};
        channel.GetData()->SetXYData(x.data(), y.data(), 2);
        // Lays out the view with the new data before any save or pixel lookup.
        Scope.RefreshView();
    }
    std::string Path(const char* name) const { return Dir.filePath(name).toStdString(); }
    QByteArray Read(const char* name) const {
        QFile file(Dir.filePath(name));
        // A file that cannot be opened reads as empty, so the content checks fail instead of
        // throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The trace's pixels in the data view's middle, on the trace's row and one row either side.
    TRect TraceBand() const {
        const int32_t row = Scope.GetYAxis()->ScaleToPixel(TraceY);
        // Count excludes Bottom, so for a trace on row 150 the band covers rows 149, 150 and 151.
        return {View().Left + 20, row - 1, View().Right - 20, row + 2};
    }

    // QTemporaryDir removes its directory and files when destroyed, so each test starts empty.
    QTemporaryDir Dir;
};

// The SVG of a scope rendered like a viewer would, over white.
QImage RenderSvg(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage image(400, 300, QImage::Format_ARGB32);
    // Format_ARGB32 pixels start uninitialised; the white fill is the background that Reddish and
    // Bluish expect blends with.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Fits the document into the whole image, so pixels match the scope's only when the viewBox is
    // 400 x 300.
    renderer.render(&painter);
    return image;
}

// The pixels of r whose colour take accepts.
template <typename TTake> int32_t Count(const QImage& image, const TRect& r, TTake take) {
    // Each accepted pixel adds one, since take's bool converts to 0 or 1.
    int32_t count = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            count += take(image.pixelColor(x, y));
    return count;
}

// A pixel mostly red or mostly blue, smoothed edges blended with the white included.
bool Reddish(QColor c) {
    // Red blended with white keeps green equal to blue; at half blend (255, 128, 128) it passes
    // with a difference of 127. Greys fail because their difference is 0.
    return c.red() - c.green() > 60 && c.green() == c.blue();
}
bool Bluish(QColor c) {
    // Blue blended with white keeps red equal to green, so anti-aliased blue edges still count.
    return c.blue() - c.red() > 60 && c.red() == c.green();
}

TEST(ExportFormatsTest, PngIsDecodedAtTheControlSizeWithTheTrace) {
    TExportScope s;
    // The extension is upper case; the PNG is still expected.
    s.Scope.SaveToFile(s.Path("plot.PNG"));
    EXPECT_TRUE(s.Read("plot.PNG").startsWith("\x89PNG"));
    const QImage image(QString::fromStdString(s.Path("plot.PNG")));
    // Asserted, because the band's coordinates only hold at this size.
    ASSERT_EQ(image.size(), QSize(400, 300));
    const TRect band = s.TraceBand();
    // Allows two pixels fewer than the band's width, so smoothed line ends still pass.
    EXPECT_GE(CountColour(image, band, Trace), band.Width() - 2);
}

TEST(ExportFormatsTest, SvgDrawsTheTraceAsAPathAndTextAsText) {
    TExportScope s;
    s.Scope.SaveToFile(s.Path("plot.svg"));
    const QByteArray svg = s.Read("plot.svg");
    // Either element is accepted as the trace's shape.
    EXPECT_TRUE(svg.contains("<polyline") || svg.contains("<path")) << "the trace as a shape";
    EXPECT_TRUE(svg.contains("<text")) << "the tick labels as text";
    EXPECT_FALSE(svg.contains("<image")) << "no picture of the display inside";

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // The viewBox must equal the control size so that RenderSvg draws one unit per pixel.
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 400, 300));
    const QImage image = RenderSvg(svg);
    const TRect band = s.TraceBand();
    EXPECT_GE(CountColour(image, band, Trace), band.Width() - 2);
}

TEST(ExportFormatsTest, PdfIsOnePageOfTheControlSizeInPoints) {
    TExportScope s;
    s.Scope.SaveToFile(s.Path("plot.pdf"));
    const QByteArray pdf = s.Read("plot.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Latin-1 maps each byte to one character, so binary streams cannot break the search over the
    // dictionary text.
    const QString text = QString::fromLatin1(pdf);
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(text);
    ASSERT_TRUE(box.hasMatch());
    // Exact equality holds because both values are parsed from the text.
    EXPECT_EQ(box.captured(1).toDouble(), 400.0) << "a pixel is a point";
    EXPECT_EQ(box.captured(2).toDouble(), 300.0);
    // The word boundary keeps "/Type /Pages" from matching.
    EXPECT_EQ(text.count(QRegularExpression("/Type /Page\\b")), 1) << "one page";
    EXPECT_TRUE(pdf.contains("/FontFile")) << "text as text, with its font";
}

// Every format of SaveToFile refuses a path it cannot write, names it and a reason, leaves no
// file, and leaves the display as it was.
TEST(ExportFormatsTest, UnwritablePathsThrowAndLeaveNoFile) {
    TExportScope s;
    // The display is laid out first, so its view can be compared after each failed save.
    s.Render();
    const TRect view = s.View();
    for (const char* name :
         {"missing/plot.png", "missing/plot.svg", "missing/plot.pdf", "missing/plot.csv"}) {
        SCOPED_TRACE(name);
        const std::string path = s.Path(name);
        try {
            s.Scope.SaveToFile(path);
            // Reached only if SaveToFile returns normally.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            // A message more than 20 characters longer than the path is taken to hold a reason.
            EXPECT_GT(message.size(), path.size() + 20) << "and a reason: " << message;
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        // A failed export must not leave the scope in its printing state.
        EXPECT_FALSE(s.Scope.GetPrinting());
        EXPECT_EQ(s.View(), view);
    }
    EXPECT_EQ(s.Scope.GetBitmap().size(), QSize(400, 300));
}

// A display without data export refuses both roads and writes nothing.
TEST(ExportFormatsTest, ADisplayWithoutDataExportRefusesCsv) {
    QTemporaryDir dir;
    TKSDataDisplay display;
    const std::string path = dir.filePath("data.csv").toStdString();
    // A file save and a clipboard copy are both expected to throw.
    EXPECT_THROW(display.SaveToFile(path), std::runtime_error);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_THROW(display.CopyDataToClipboard(), std::runtime_error);
}

// Splits each line at every comma, with no quote handling, so a line "a,,b" gives {"a", "", "b"}
// and a quoted comma splits its cell.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Starts with one cell, so a line without commas still yields one.
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        rows.push_back(cells);
    }
    return rows;
}

// Channels of several lengths, with values that need every digit, in a zoomed-in window.
struct TDataScope : TExportScope {
    TDataScope() {
        for (uint32_t i = 0; i < 101; ++i) {
            SineX.push_back(i * 0.1); // 0.30000000000000004 and the like
            SineY.push_back(std::sin(i * 0.1) / 3.0);
        }
        for (uint32_t i = 0; i < 7; ++i) {
            SquareX.push_back(2.0 + i * 0.7);
            // Odd i gives 1e-300 and even i gives -12345.678901234567, at X 2.0, 2.7 ... 6.2.
            SquareY.push_back(i % 2 ? 1e-300 : -12345.678901234567);
        }
        Channel(0).SetName("Sine");
        Channel(0).GetData()->SetXYData(SineX.data(), SineY.data(), uint32_t(SineX.size()));
        Scope.GetChannels()->Add()->SetName("Square");
        Channel(1).GetData()->SetXYData(SquareX.data(), SquareY.data(), uint32_t(SquareX.size()));
        // A hidden third channel with Sine's data; it must not appear in the CSV.
        Scope.GetChannels()->Add()->SetVisible(false);
        Channel(2).GetData()->SetXYData(SineX.data(), SineY.data(), uint32_t(SineX.size()));
        Scope.RefreshView();
    }
    TKSScopeChannel& Channel(int32_t i) { return *Scope.GetChannels()->GetItem(i); }
    // Column pairs of the CSV read back; a blank cell ends a column.
    static void Columns(const std::vector<std::vector<std::string>>& rows, size_t pair,
                        std::vector<double>& x, std::vector<double>& y) {
        // Row 0 is the header; every later row holds two cells per visible channel.
        for (size_t r = 1; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), 4u) << "row " << r;
            // A blank X means the shorter channel has run out, so its Y must be blank too.
            if (rows[r][2 * pair].empty()) {
                EXPECT_TRUE(rows[r][2 * pair + 1].empty());
                continue;
            }
            // stod reads the text back; exact equality later needs every digit written.
            x.push_back(std::stod(rows[r][2 * pair]));
            y.push_back(std::stod(rows[r][2 * pair + 1]));
        }
    }
    // The samples whose X lies in min ... max.
    static void Inside(const std::vector<double>& x, const std::vector<double>& y, double min, double max,
                       std::vector<double>& xin, std::vector<double>& yin) {
        // Both bounds are inclusive.
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] >= min && x[i] <= max) {
                xin.push_back(x[i]);
                yin.push_back(y[i]);
            }
    }
    void ExpectVisible(const std::string& csv, double min, double max) {
        const auto rows = ParseCsv(csv);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Sine X", "Sine Y", "Square X", "Square Y"}))
            << "the hidden channel is left out";
        std::vector<double> x, y, xin, yin;
        Columns(rows, 0, x, y);
        Inside(SineX, SineY, min, max, xin, yin);
        EXPECT_EQ(x, xin);
        EXPECT_EQ(y, yin);
        // Sine has more samples in both windows checked, so it sets the row count.
        EXPECT_EQ(rows.size(), xin.size() + 1) << "one row per sample of the longest channel";
        // The comma operator clears all four vectors before Square's pair is read.
        x.clear(), y.clear(), xin.clear(), yin.clear();
        Columns(rows, 1, x, y);
        Inside(SquareX, SquareY, min, max, xin, yin);
        EXPECT_EQ(x, xin);
        EXPECT_EQ(y, yin);
    }

    std::vector<double> SineX, SineY, SquareX, SquareY;
};

TEST(ExportFormatsTest, CsvHoldsTheVisibleSamplesExactly) {
    TDataScope s;
    s.Scope.SaveToFile(s.Path("all.csv"));
    s.ExpectVisible(s.Read("all.csv").toStdString(), 0.0, 10.0);

    s.X().ZoomToData(2.45, 6.1);
    const TKSValuePair zoomed = s.X().GetDataZoomed();
    // The zoom is only checked as near, but Inside filters with the exact bounds 2.45 and 6.1;
    // Square keeps its five samples 2.7 ... 5.5.
    ASSERT_NEAR(zoomed.Min, 2.45, 1e-9);
    ASSERT_NEAR(zoomed.Max, 6.1, 1e-9);
    s.Scope.SaveDataToCsv(s.Path("zoomed.csv"));
    const std::string zoomedCsv = s.Read("zoomed.csv").toStdString();
    s.ExpectVisible(zoomedCsv, 2.45, 6.1);

    s.Scope.CopyDataToClipboard();
    // The clipboard must hold the same text as the zoomed file.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), zoomedCsv);
}

// What the X axis shows of a channel given Y only: its index ramp, cut to the window.
TEST(ExportFormatsTest, CsvOfAYOnlyChannelCountsItsIndex) {
    TExportScope s;
    const std::vector<double> y{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    s.Scope.GetChannels()->GetItem(0)->GetData()->SetYData(y.data(), uint32_t(y.size()));
    s.Scope.RefreshView();
    const auto rows = ParseCsv(*s.Scope.GetVisibleDataCsv());
    // The X range is fixed at 0 ... 10, so 11 of the 15 samples plus the header make 12 rows.
    ASSERT_EQ(rows.size(), 12u) << "indices 0 ... 10";
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "5"}));
    // Index 10 carries the 11th value, 15.
    EXPECT_EQ(rows[11], (std::vector<std::string>{"10", "15"}));
}

TEST(ExportFormatsTest, CsvQuotesNamesThatNeedItAndNamesUnnamedChannels) {
    TExportScope s;
    s.Scope.GetChannels()->GetItem(0)->SetName("Volts, \"raw\"");
    // The unnamed channel at index 1 is expected to be headed "Channel 1".
    s.Scope.GetChannels()->Add()->SetName("");
    const auto rows = ParseCsv(*s.Scope.GetVisibleDataCsv());
    ASSERT_FALSE(rows.empty());
    const std::string header =
        s.Scope.GetVisibleDataCsv()->substr(0, s.Scope.GetVisibleDataCsv()->find('\n'));
    // Names holding a comma or quote are wrapped in quotes with inner quotes doubled; plain names
    // stay bare.
    EXPECT_EQ(header, "\"Volts, \"\"raw\"\" X\",\"Volts, \"\"raw\"\" Y\",Channel 1 X,Channel 1 Y");
}

// A trace zoomed past the data view's edges stays inside it, as on the screen.
TEST(ExportFormatsTest, SvgKeepsAZoomedTraceInsideTheDataView) {
    TExportScope s;
    std::vector<double> x, y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(i * 0.1);
        // Amplitude 3 runs past the Y range -1 ... 1, so the trace leaves the view at the top and
        // bottom.
        y.push_back(std::sin(i * 0.3) * 3.0);
    }
    s.Scope.GetChannels()->GetItem(0)->GetData()->SetXYData(x.data(), y.data(), uint32_t(x.size()));
    s.Scope.RefreshView();
    // The data, at X 0 ... 10, also extends past the left and right edges of the 3 ... 6 window.
    s.X().ZoomToData(3.0, 6.0);
    s.Scope.SaveToSvg(s.Path("zoomed.svg"));
    const QImage image = RenderSvg(s.Read("zoomed.svg"));
    const TRect view = s.View();
    EXPECT_GT(Count(image, view, Reddish), 200);
    // Equal counts mean that no red pixel lies outside the view.
    EXPECT_EQ(Count(image, {0, 0, 400, 300}, Reddish), Count(image, view, Reddish));
}

// Filled and outlined shapes larger than the data view (a polygon zone, an elliptic zone, the
// trace's point marks at the view's edges) are cut at its edges too.
TEST(ExportFormatsTest, SvgCutsShapesAtTheDataView) {
    TExportScope s;
    TKSScopeChannel& channel = *s.Scope.GetChannels()->GetItem(0);
    channel.GetPoints()->SetVisible(true);
    channel.GetPoints()->SetSize(12);
    TKSDisplayZone& zone = *s.Scope.GetZones()->Add();
    // The polygon spans X -5 ... 15 and Y -0.5 ... -5, past the left, right and bottom edges.
    for (const TKSRealPoint p : {TKSRealPoint{-5, -0.5}, {15, -0.5}, {15, -5}, {-5, -5}})
        zone.GetPoints()->Add(p.X, p.Y);
    TKSDisplayEllipticZone& ellipse = *s.Scope.GetEllipses()->Add();
    // The ellipse runs above the top edge, from Y 0.6 to 3.
    ellipse.GetPoint1()->SetX(-5.0);
    ellipse.GetPoint1()->SetY(0.6);
    ellipse.GetPoint2()->SetX(15.0);
    ellipse.GetPoint2()->SetY(3.0);
    for (TKSBasicDisplayZone* shape :
         {static_cast<TKSBasicDisplayZone*>(&zone), static_cast<TKSBasicDisplayZone*>(&ellipse)}) {
        shape->GetBrush()->SetKind(bkSolid);
        shape->GetBrush()->SetColor(0xFF0000C0);
        shape->GetPen()->SetColor(0xFF0000C0);
        shape->GetPen()->SetWidth(3);
    }
    s.Scope.RefreshView();
    s.Scope.SaveToSvg(s.Path("shapes.svg"));
    const QImage image = RenderSvg(s.Read("shapes.svg"));
    const TRect view = s.View();
    // A wide pen cut at the edge may reach half its width past it.
    const int32_t m = 2;
    // Four strips around the view, each kept m pixels clear of its edges.
    const TRect outside[] = {{0, 0, 400, view.Top - m},
                             {0, view.Bottom + m, 400, 300},
                             {0, view.Top, view.Left - m, view.Bottom},
                             {view.Right + m, view.Top, 400, view.Bottom}};
    // The polygon alone fills the quarter of the view's height below Y -0.5, and the ellipse adds
    // more above.
    EXPECT_GT(Count(image, view, Bluish), view.Width() * view.Height() / 4);
    for (const TRect& r : outside) {
        EXPECT_EQ(Count(image, r, Bluish), 0) << r.Left << "," << r.Top;
        // Also checks that the size-12 point marks at X 0 and 10 are cut at the view.
        EXPECT_EQ(Count(image, r, Reddish), 0) << r.Left << "," << r.Top;
    }
}

} // namespace
