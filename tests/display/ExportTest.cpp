/*
 * Checks that a scope exports to BMP, JPEG, the clipboard and a printer with the expected size and
 * colours, and that failed exports throw while leaving the scope's state as it was. The fixture
 * hides the title and side views and gives the data view a red border, so corner probes read red
 * and centre probes read the control colour. Two probe subclasses override PaintToCanvasRgn and
 * ExecuteDialog. They record the hold, printing and width state at each rendering, and they answer
 * dialogs without showing a window.
 */
#include "DisplayFixture.h"

#include "display/KSDisplayTitle.h"
#include "scope/KSScopeDataView.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A scope whose left half of the data view is its own colour, so a mirrored picture shows.
class ExportTest : public ::testing::Test {
protected:
    // With the title hidden, the data view fills the whole plot, so its border runs along the
    // picture's outer pixels.
    ExportTest() {
        Scope.GetTitle()->SetVisible(false);
        Scope.SetColor(0xFF204060);
        Scope.GetDataView()->GetBorder()->GetPen()->SetColor(0xFFFF0000);
        HideSideViews(Scope);
    }
    // Every file goes inside the temporary directory, which QTemporaryDir removes together with
    // the fixture.
    std::string Path(const char* name) const { return Dir.filePath(name).toStdString(); }

    QTemporaryDir Dir;
    TKSScope Scope;
};

TEST_F(ExportTest, SaveToBitmapWritesBmpOfThePlotSize) {
    // An odd size shows that the file has exactly the bounds: the last pixel (320, 122) is still
    // the border's corner.
    Scope.SetBounds(0, 0, 321, 123);
    Scope.SaveToBitmap(Path("plot.bmp"));
    QImageReader reader(QString::fromStdString(Path("plot.bmp")));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(321, 123));
    EXPECT_EQ(PixelAt(image, 160, 60), 0xFF204060u);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 320, 122), 0xFFFF0000u);
}

TEST_F(ExportTest, SaveToJpegWritesAJpegOfTheControlSize) {
    // With no SetBounds the default 450 x 280 control size is expected; JPEG is lossy, so each
    // channel is compared within 6.
    Scope.SaveToJpeg(Path("plot.jpeg"));
    QImageReader reader(QString::fromStdString(Path("plot.jpeg")));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(450, 280));
    const QColor centre = image.pixelColor(225, 140);
    EXPECT_NEAR(centre.red(), 0x20, 6);
    EXPECT_NEAR(centre.green(), 0x40, 6);
    EXPECT_NEAR(centre.blue(), 0x60, 6);
}

TEST_F(ExportTest, UnwritablePathsThrowWithPathAndReason) {
    // Painting first creates the 450 x 280 screen picture that the last check expects to survive
    // the failed saves.
    PaintScreen(Scope);
    const std::string missing = Path("no/such/dir/plot.bmp");
    try {
        Scope.SaveToBitmap(missing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(missing), std::string::npos) << message;
        // The message must be more than 20 characters longer than the path, so it carries a reason
        // besides the path.
        EXPECT_GT(message.size(), missing.size() + 20) << "and a reason: " << message;
    }
    EXPECT_THROW(Scope.SaveToJpeg(missing), std::runtime_error);
    // An extension with no known encoder also throws, and the next check asserts that nothing was
    // left on disk.
    EXPECT_THROW(Scope.SaveToBitmap(Path("plot.unknownformat")), std::runtime_error);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("plot.unknownformat")))) << "no partial file";
    EXPECT_EQ(Scope.GetBitmap().size(), QSize(450, 280)) << "the screen picture is untouched";
}

TEST_F(ExportTest, ClipboardGetsAnUprightPicture) {
    // A 120 x 80 plot with a green, text-less title band: green at row 2 and the control colour at
    // row 78 prove the picture is not mirrored vertically.
    Scope.SetBounds(0, 0, 120, 80);
    Scope.GetDataView()->GetBorder()->SetVisible(false);
    Scope.GetTitle()->SetVisible(true);
    Scope.GetTitle()->GetBackground()->SetUseControlColor(false);
    Scope.GetTitle()->GetBackground()->SetColor(0xFF00FF00);
    Scope.GetTitle()->SetText("");
    Scope.CopyToClipboard();
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(image.depth(), 32);
    EXPECT_EQ(PixelAt(image, 60, 2), 0xFF00FF00u) << "the title band is at the top";
    EXPECT_EQ(PixelAt(image, 60, 78), 0xFF204060u);
}

// Records the hold and print state and the plot size at each rendering.
class TProbeScope : public TKSScope {
public:
    // The state is recorded before delegating, so each rendering (screen or page) adds exactly one
    // entry.
    void PaintToCanvasRgn(QImage& bitmap, TDKCanvas& canvas, const TRect& rect, const TDKRegion& region,
                          bool ForImage) override {
        Seen.push_back({GetHold(), GetPrinting(), PlotWidth()});
        TKSScope::PaintToCanvasRgn(bitmap, canvas, rect, region, ForImage);
    }
    struct TState {
        bool Hold;
        bool Printing;
        int32_t Width;
    };
    std::vector<TState> Seen;
};

// Seen[0] comes from the screen paint and Seen[1] from the page. The printer is at screen
// resolution, so printer.width() is in the same pixels as PlotWidth. Afterwards hold and printing
// are back to false and a layout is pending, so the next screen paint lays out at 450 again.
TEST(PrintTest, RendersAPageOnHoldAndLaysOutAgainAfterwards) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    TProbeScope scope;
    HideSideViews(scope);
    PaintScreen(scope);
    scope.Print(printer);
    ASSERT_EQ(scope.Seen.size(), 2u);
    EXPECT_TRUE(scope.Seen[1].Hold);
    EXPECT_TRUE(scope.Seen[1].Printing);
    EXPECT_EQ(scope.Seen[1].Width, printer.width()) << "laid out for the page";
    EXPECT_FALSE(scope.GetHold()) << "hold as it was";
    EXPECT_FALSE(scope.GetPrinting());
    EXPECT_TRUE(scope.GetRecalcPending());
    EXPECT_GT(QFileInfo(dir.filePath("page.pdf")).size(), 500);

    // A hold that was already on before printing stays on afterwards.
    scope.SetHold(true);
    scope.Print(printer);
    EXPECT_TRUE(scope.GetHold());
    PaintScreen(scope);
    EXPECT_EQ(scope.Seen.back().Width, 450);
    EXPECT_EQ(scope.GetDataView()->GetStoredRect().Right, 450) << "laid out for the screen again";
}

// An output file in a missing directory keeps the printer from starting; Print throws and still
// restores hold and printing.
TEST(PrintTest, APrinterThatCannotStartThrows) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/nonexistent-dir/page.pdf");
    TKSScope scope;
    EXPECT_THROW(scope.Print(printer), std::runtime_error);
    EXPECT_FALSE(scope.GetHold());
    EXPECT_FALSE(scope.GetPrinting());
}

// Dialogs answered by the test through the one hook.
class TDialogScope : public TKSScope {
public:
    // The dialog kind and the hold state at the moment of asking are recorded; an empty Answer
    // acts as a cancel and returns false.
    bool ExecuteDialog(TKSDisplayDialog dialog, std::string& fileName) override {
        Asked.push_back(dialog);
        HoldWhileAsked = GetHold();
        fileName = Answer;
        return !Answer.empty();
    }
    std::vector<TKSDisplayDialog> Asked;
    bool HoldWhileAsked = false;
    std::string Answer;
};

TEST(ExportDialogTest, SaveAsksForANameAndPicksTheEncoderByExtension) {
    QTemporaryDir dir;
    TDialogScope scope;
    // The upper-case ".JPG" still selects the JPEG encoder, so the extension is matched without
    // regard to case.
    scope.Answer = dir.filePath("shot.JPG").toStdString();
    EXPECT_TRUE(scope.SaveWithDialog());
    // The hold is on while the dialog is open and is released once the save finishes.
    EXPECT_TRUE(scope.HoldWhileAsked);
    EXPECT_FALSE(scope.GetHold());
    EXPECT_EQ(QImageReader(dir.filePath("shot.JPG")).format(), "jpeg");

    scope.Answer = dir.filePath("shot.bmp").toStdString();
    EXPECT_TRUE(scope.SaveWithDialog());
    EXPECT_EQ(QImageReader(dir.filePath("shot.bmp")).format(), "bmp");

    scope.Answer.clear(); // cancelled
    EXPECT_FALSE(scope.PrintWithDialog());
    // The print dialog is asked for even though it is then cancelled, and nothing is printed.
    EXPECT_EQ(scope.Asked, (std::vector<TKSDisplayDialog>{ddSave, ddSave, ddPrint}));
    EXPECT_FALSE(scope.GetHold()) << "a cancelled dialog gives the hold state back";
}

} // namespace
