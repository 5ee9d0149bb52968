// The display's toolbar: placement, rows, drawing from the four image lists, clicks by real mouse
// input (Hold and Run, disabled buttons, OnClick), AutoHide, the dialog actions, the recolouring of
// the button images and forms.

#include "axes/KSAxisSettings.h"
#include "axes/KSAxisValues.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "display/KSDisplayToolBar.h"
#include "display/KSZoomControl.h"

#include "DKForm.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using TKind = TKSDisplayButtonImages::TKind;

// Dialogs and the setup dialog answered by the test.
class TToolBarScope : public TKSScope {
public:
    using TKSScope::TKSScope;
    // Answers each dialog from the fields below instead of showing one. Every dialog is logged in
    // Asked, and the fileName parameter carries the answer back.
    bool ExecuteDialog(TKSDisplayDialog dialog, std::string& fileName) override {
        Asked.push_back(dialog);
        // An error dialog brings its message in fileName. It is kept in Error and answered at
        // once, so HoldWhileAsked and Answer stay as they were.
        if (dialog == ddError) {
            Error = fileName;
            return true;
        }
        // Read before answering, so the dialog tests can check that the display was held while the
        // dialog was up.
        HoldWhileAsked = GetHold();
        // With a file name to give, the printer is switched to PDF output at that path. A print
        // then writes a file the test can measure instead of reaching a device.
        if (dialog == ddPrint && !Answer.empty()) {
            GetPrinter().setOutputFormat(QPrinter::PdfFormat);
            GetPrinter().setOutputFileName(QString::fromStdString(Answer));
        }
        // An empty Answer acts as a cancel: the empty name goes back and false is returned.
        fileName = Answer;
        return !Answer.empty();
    }
    // Logs the legend entry a setup click asks for instead of opening the setup dialog.
    // DialogActions expects the single pair {0, 0}.
    void DoLegendClick(int32_t groupIndex, int32_t itemIndex) override {
        LegendClicks.push_back({groupIndex, itemIndex});
    }
    // Every dialog asked, in order, error dialogs included.
    std::vector<TKSDisplayDialog> Asked;
    bool HoldWhileAsked = false;
    // The file name handed back for Save and Print; empty cancels.
    std::string Answer;
    // The message passed with the last error dialog.
    std::string Error;
    std::vector<TPoint> LegendClicks;
};

// A 450 x 280 scope inside a larger window, so the mouse can leave it for the window.
class ToolBarTest : public ::testing::Test {
protected:
    // Host is the scope's parent and deletes it. Shows and Blank compare uncovered pixels against
    // the colour 0xFF102030.
    ToolBarTest() : Scope(new TToolBarScope(&Host)) {
        // The 600 x 400 window leaves a margin right of and below the 450 x 280 scope, and
        // MoveOut's point (550, 350) lies in it.
        Host.resize(600, 400);
        Scope->SetBounds(0, 0, 450, 280);
        Scope->SetColor(0xFF102030);
    }
    void Show() {
        Host.show();
        // Mouse moves need an exposed window. Tests that only paint through Screen skip Show.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    }
    TKSDisplayToolBar& Bar() const { return *Scope->GetToolBar(); }
    // The screen rendering (toolbar included), at the scope's size.
    QImage Screen() {
        // Painted into a fresh bitmap rather than grabbed from the window, so it also works before
        // Show.
        QImage image = DKMakeBitmap(Scope->GetWidth(), Scope->GetHeight());
        TDKCanvasImpl canvas(image);
        Scope->PaintToCanvas(image, canvas, false);
        return image;
    }
    // Finds the button by identity among the toolbar's buttons and returns its slot. A button that
    // is not found gives an empty rectangle.
    TRect RectOf(const TKSDisplayIntToolBarButton& button) const {
        for (int32_t i = 0; i < Bar().GetButtonCount(); ++i)
            if (&Bar().GetButton(i) == &button)
                return Bar().GetButtonRects()[size_t(i)];
        return {};
    }
    TKSDisplayIntToolBarButton& ButtonOf(TKSDisplayToolBarButton* settings) const {
        return *settings->GetButton();
    }
    // Integer division rounds the midpoint down.
    static QPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
    // Moves go through the window, which tells the widgets that the mouse entered and left them.
    void Move(QPoint p) { QTest::mouseMove(Host.windowHandle(), Scope->mapTo(&Host, p)); }
    // (550, 350) in window coordinates is inside Host but beyond the scope, so the scope sees the
    // mouse leave.
    void MoveOut() { QTest::mouseMove(Host.windowHandle(), QPoint(550, 350)); }
    // Presses and releases go straight to the scope in its own coordinates, with no modifier keys.
    void Press(QPoint p) { QTest::mousePress(Scope, Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(Scope, Qt::LeftButton, {}, p); }
    // The move comes first so the button is hovered before the press, as with a real click.
    void Click(const TRect& r) {
        Move(Centre(r));
        Press(Centre(r));
        Release(Centre(r));
    }
    // Whether the 16 x 16 block at r shows glyph of list kind over the display colour.
    ::testing::AssertionResult Shows(const QImage& image, const TRect& r, TKind kind, int32_t glyph) const {
        // The expected glyph comes from the toolbar's own list of that kind, so the check follows
        // whatever colours the lists were built with.
        const QImage g = Bar().GetButtonImages().GetList(kind).GetGlyph(glyph);
        for (int32_t y = 0; y < g.height(); ++y)
            for (int32_t x = 0; x < g.width(); ++x) {
                // Transparent glyph pixels let the display colour through, so there the scope's
                // colour is expected.
                const QRgb want = qAlpha(g.pixel(x, y)) ? g.pixel(x, y) : Scope->GetColor();
                const QRgb got = image.pixel(r.Left + x, r.Top + y);
                // The first differing pixel ends the check, and the message gives its position and
                // both colours.
                if (got != want)
                    return ::testing::AssertionFailure()
                           << "list " << kind << " glyph " << glyph << " at (" << x << ", " << y
                           << "): " << std::hex << got << " instead of " << want;
            }
        return ::testing::AssertionSuccess();
    }
    bool Blank(const QImage& image, const TRect& r) const {
        // True only when every pixel of r has the display colour, meaning nothing is drawn there.
        return CountColour(image, r, Scope->GetColor()) == r.Width() * r.Height();
    }

    QWidget Host;
    TToolBarScope* Scope; // owned by Host
};

// By default the toolbar is 102 x 35, from x 346 to 448 and y 3 to 38, against the right edge of a
// 450-wide scope. Its buttons sit at a 17-pixel pitch, six to a row.
TEST(ToolBarPlacement, DefaultIsTopRightInTwoRowsOfSix) {
    TTestScope s(450, 280);
    TKSDisplayToolBar& bar = *s.Scope.GetToolBar();
    EXPECT_EQ(bar.GetDrawRect(), (TRect{346, 3, 448, 38})) << "102 x 35";
    const std::vector<TRect> rects = bar.GetButtonRects();
    std::vector<TPoint> corners;
    // Only visible buttons are collected, so of each pair sharing a slot, just the one shown
    // counts.
    for (int32_t i = 0; i < bar.GetButtonCount(); ++i)
        if (bar.GetButton(i).IsVisible())
            corners.push_back({rects[size_t(i)].Left, rects[size_t(i)].Top});
    ASSERT_EQ(corners.size(), 12u) << "one of Run and Hold, one of the two modes, and ten more";
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ(corners[i], (TPoint{346 + 17 * int32_t(i % 6), 3 + 17 * int32_t(i / 6)})) << i;
}

// Each case sets the mode, the offsets and the host view. It then checks the top-left corner, and
// that the size stays 102 x 35 whatever the placement.
TEST(ToolBarPlacement, ByCoordinateModeOnThePlotOrTheDataView) {
    TTestScope s(450, 280);
    TKSDisplayToolBar& bar = *s.Scope.GetToolBar();
    TKSToolBarPosition& position = *bar.GetPosition();
    const TRect view = s.View();
    struct TCase {
        TKSCoordinateMode Mode;
        int32_t CX, CY;
        TKSToolBarHostView Host;
        TPoint Want;
    };
    // Traced for the 450 x 280 display: right-bottom with offsets 3 gives (346, 244), centre gives
    // (175, 124), and left-centre with CY 4 gives (2, 120). The data view cases measure from the
    // view's rectangle, with width Right - Left - 1. An unlisted mode value, 12, gives (0, 0).
    const TCase cases[] = {
        {cmoLeftTop, 5, 7, thvDisplay, {5, 7}},
        {cmoRightBottom, 3, 3, thvDisplay, {450 - 3 - 102 + 1, 280 - 3 - 34 + 1}},
        {cmoCenterCenter, 0, 0, thvDisplay, {(450 - 102) / 2 + 1, (280 - 34) / 2 + 1}},
        {cmoLeftCenter, 2, 4, thvDisplay, {2, (280 - 34) / 2 - 4 + 1}},
        {cmoLeftTop, 3, 3, thvDataView, {view.Left + 3, view.Top + 3}},
        {cmoRightBottom,
         3,
         3,
         thvDataView,
         {view.Left + (view.Right - view.Left - 1) - 3 - 102 + 1,
          view.Top + (view.Bottom - view.Top - 1) - 3 - 34 + 1}},
        {TKSCoordinateMode(12), 3, 3, thvDisplay, {0, 0}},
    };
    for (const TCase& c : cases) {
        position.SetCoordinateMode(c.Mode);
        position.SetCX(c.CX);
        position.SetCY(c.CY);
        position.SetHostView(c.Host);
        const TRect r = bar.GetDrawRect();
        EXPECT_EQ((TPoint{r.Left, r.Top}), c.Want) << "mode " << c.Mode << " host " << c.Host;
        EXPECT_EQ((TPoint{r.Width(), r.Height()}), (TPoint{102, 35}));
    }
}

// Hidden buttons give up their slots to the ones after them, while the toolbar keeps its size and
// rows. With Copy and Setup hidden, the ten visible buttons fill 6 + 4.
TEST(ToolBarPlacement, HiddenButtonsKeepTheRowsAndTheSize) {
    TTestScope s(450, 280);
    TKSDisplayToolBar& bar = *s.Scope.GetToolBar();
    bar.GetButtons()->GetCopy()->SetVisible(false);
    bar.GetButtons()->GetSetup()->SetVisible(false);
    EXPECT_EQ(bar.GetDrawRect(), (TRect{346, 3, 448, 38}));
    const std::vector<TRect> rects = bar.GetButtonRects();
    std::vector<int32_t> perRow(2, 0);
    for (int32_t i = 0; i < bar.GetButtonCount(); ++i)
        if (bar.GetButton(i).IsVisible())
            ++perRow[size_t((rects[size_t(i)].Top - 3) / 17)];
    EXPECT_EQ(perRow, (std::vector<int32_t>{6, 4}));
    // A hidden button gets an empty rectangle rather than a slot.
    EXPECT_TRUE(rects[size_t(4)].IsEmpty()) << "Copy, fifth in the list, is not placed";
}

TEST_F(ToolBarTest, DrawsTheNormalAndDisabledListsWhereTheButtonsAre) {
    // With AutoHide off the toolbar paints without the mouse over the display, so this test needs
    // no Show and no mouse.
    Bar().SetAutoHide(false);
    const QImage image = Screen();
    const TKSDisplayToolBarButtons& b = *Bar().GetButtons();
    // The mode button shows the pan glyph while zooming; after a switch to pan it shows the zoom
    // glyph.
    EXPECT_TRUE(Shows(image, RectOf(ButtonOf(b.GetHold())), TKSDisplayButtonImages::bikNormal, bgHold));
    EXPECT_TRUE(
        Shows(image, RectOf(ButtonOf(b.GetZoomMode())), TKSDisplayButtonImages::bikNormal, bgPanMode));
    EXPECT_TRUE(Shows(image, RectOf(ButtonOf(b.GetZoomIn())), TKSDisplayButtonImages::bikNormal, bgZoomIn));
    // Nothing zoomed: no zoom off or history; zooming both ways already.
    for (TKSDisplayToolBarButton* off :
         {b.GetZoomOff(), b.GetZoomPrevious(), b.GetZoomNext(), b.GetXYZoomOn()})
        EXPECT_TRUE(Shows(image, RectOf(ButtonOf(off)), TKSDisplayButtonImages::bikDisabled,
                          ButtonOf(off).GetGlyph()));
}

TEST_F(ToolBarTest, HoldBecomesRunDrawnPressedUntilReleased) {
    Show();
    // Hold and Run share this slot, so it is taken once and reused after the swap.
    const TRect slot = RectOf(ButtonOf(Bar().GetButtons()->GetHold()));
    const QPoint p = Centre(slot);
    Move(p);
    // Read through TDKCustomControl: the cursor the control shows, which is a hand while over a
    // button.
    EXPECT_EQ(static_cast<TDKCustomControl*>(Scope)->GetCursor(), crHandPoint);
    EXPECT_TRUE(Shows(Screen(), slot, TKSDisplayButtonImages::bikHover, bgHold));
    // The press alone acts: Hold is on before any release, and the slot already shows Run in the
    // pressed colours.
    Press(p);
    EXPECT_TRUE(Scope->GetHold());
    EXPECT_TRUE(Shows(Screen(), slot, TKSDisplayButtonImages::bikPressed, bgRun)) << "Run in Hold's place";
    // After the release the mouse is still over the button, so Run is drawn in the hover colours.
    Release(p);
    EXPECT_TRUE(Shows(Screen(), slot, TKSDisplayButtonImages::bikHover, bgRun));
    // A full click on Run turns hold off again.
    Click(slot);
    EXPECT_FALSE(Scope->GetHold());
    // Leaving for the window outside the scope gives the display its cursor back.
    MoveOut();
    EXPECT_EQ(static_cast<TDKCustomControl*>(Scope)->GetCursor(), Scope->GetCursor());
}

TEST_F(ToolBarTest, ZoomButtonsFollowTheZoomStateAndDisabledOnesIgnoreClicks) {
    Show();
    Screen();
    // Neither main axis may reach beyond its window of now.
    for (TKSDisplayAxis* axis : std::vector<TKSDisplayAxis*>{Scope->GetXAxis(), Scope->GetYAxis()}) {
        // Each main axis's current window becomes its enabled low and high range limits, so no
        // zoom can reach beyond it.
        const TKSValuePair window = axis->GetTickZoomed();
        for (auto [limit, value] : {std::pair{axis->GetMin()->GetRange()->GetLow(), window.Min},
                                    std::pair{axis->GetMax()->GetRange()->GetHigh(), window.Max}}) {
            limit->SetValue(value);
            limit->SetEnabled(true);
        }
    }
    Screen(); // the enabled flags come from the last drawing
    const TKSDisplayToolBarButtons& b = *Bar().GetButtons();
    const TRect zoomIn = RectOf(ButtonOf(b.GetZoomIn()));
    const TRect zoomOut = RectOf(ButtonOf(b.GetZoomOut()));
    const TRect previous = RectOf(ButtonOf(b.GetZoomPrevious()));
    // With the limits at the window, zoom out is unavailable.
    ASSERT_FALSE(Scope->GetCanZoomOut());
    // Clicking the disabled Zoom Out changes nothing: there is no zoom, and the button is not left
    // pressed.
    Click(zoomOut);
    Screen();
    EXPECT_FALSE(Scope->IsZoomed());
    EXPECT_FALSE(ButtonOf(b.GetZoomOut()).Pressed);
    // Zoom In is enabled. After it, Zoom Out and Previous are drawn from the normal list.
    Click(zoomIn);
    EXPECT_TRUE(Scope->IsZoomed());
    const QImage zoomed = Screen();
    EXPECT_TRUE(Shows(zoomed, zoomOut, TKSDisplayButtonImages::bikNormal, bgZoomOut));
    EXPECT_TRUE(Shows(zoomed, previous, TKSDisplayButtonImages::bikNormal, bgZoomPrevious));
    // Previous goes back to the unzoomed state, Next forward to the zoom again, and Zoom Off
    // clears it. Each Screen between clicks refreshes the enabled flags that the next click needs.
    Click(previous);
    EXPECT_FALSE(Scope->IsZoomed()) << "back through the history";
    Screen();
    Click(RectOf(ButtonOf(b.GetZoomNext())));
    EXPECT_TRUE(Scope->IsZoomed());
    Screen();
    Click(RectOf(ButtonOf(b.GetZoomOff())));
    EXPECT_FALSE(Scope->IsZoomed());

    // X-only zooming enables the both-axes button, and clicking it sets zmBoth.
    Scope->GetZooming()->SetMode(zmXAxis);
    Screen();
    Click(RectOf(ButtonOf(b.GetXYZoomOn())));
    EXPECT_EQ(Scope->GetZooming()->GetMode(), zmBoth);
    const TRect mode = RectOf(ButtonOf(b.GetZoomMode()));
    // The mode button toggles between zoom and pan. In pan it shows the zoom glyph, hovered
    // because the mouse is still on it.
    Click(mode);
    EXPECT_EQ(Scope->GetNavigateMode(), nmPan);
    EXPECT_TRUE(Shows(Screen(), mode, TKSDisplayButtonImages::bikHover, bgZoomMode))
        << "the way back to zooming";
    Click(mode);
    EXPECT_EQ(Scope->GetNavigateMode(), nmZoom);
}

TEST_F(ToolBarTest, HandledOnClickSuppressesTheActionButNotThePress) {
    Show();
    TKSDisplayToolBarButton* settings = Bar().GetButtons()->GetHold();
    std::vector<TDKPersistent*> senders;
    // The handler sees handled false on entry and sets it to true, which must keep Hold from
    // toggling.
    settings->OnClick = [&](TDKPersistent* sender, bool& handled) {
        EXPECT_FALSE(handled);
        senders.push_back(sender);
        handled = true;
    };
    const TRect slot = RectOf(ButtonOf(settings));
    Move(Centre(slot));
    Press(Centre(slot));
    // The press went to the handler only: hold stays off, yet the button is still drawn pressed
    // and then hovered.
    EXPECT_FALSE(Scope->GetHold());
    EXPECT_EQ(senders, (std::vector<TDKPersistent*>{settings}));
    EXPECT_TRUE(Shows(Screen(), slot, TKSDisplayButtonImages::bikPressed, bgHold));
    Release(Centre(slot));
    EXPECT_TRUE(Shows(Screen(), slot, TKSDisplayButtonImages::bikHover, bgHold));

    // With no handler, PerformClick runs the action without any mouse input and turns Hold on.
    settings->OnClick = nullptr;
    settings->PerformClick();
    EXPECT_TRUE(Scope->GetHold());
}

TEST_F(ToolBarTest, AutoHideShowsTheToolBarOnlyWhileTheMouseIsOverTheDisplay) {
    Show();
    // The default toolbar rectangle, top right, 102 x 35.
    const TRect bar = {346, 3, 448, 38};
    MoveOut();
    EXPECT_TRUE(Blank(Screen(), bar)) << "the mouse is outside the display";
    Move({100, 200});
    EXPECT_FALSE(Blank(Screen(), bar));
    MoveOut();
    EXPECT_TRUE(Blank(Screen(), bar)) << "the mouse left";
    // With AutoHide off the toolbar paints wherever the mouse is, and hiding it with SetVisible
    // removes it again.
    Bar().SetAutoHide(false);
    EXPECT_FALSE(Blank(Screen(), bar));
    Bar().SetVisible(false);
    EXPECT_TRUE(Blank(Screen(), bar));
    EXPECT_FALSE(Bar().IsVisible()) << "nor does it take the mouse";
    // Even visible with AutoHide off, the toolbar is left out of CopyToBitmap's image.
    QImage image = DKMakeBitmap(450, 280);
    Bar().SetVisible(true);
    Scope->CopyToBitmap(image);
    EXPECT_TRUE(Blank(image, bar)) << "never in an image";
}

TEST_F(ToolBarTest, DialogActionsHoldTheDisplayAndSaveByExtension) {
    QTemporaryDir dir;
    const TKSDisplayToolBarButtons& b = *Bar().GetButtons();
    struct TCase {
        const char* Name;
        const char* Format;
    };
    // JPG in capitals and jpeg both give a JPEG file, and bmp gives a BMP. The format is checked
    // by reading the written file.
    for (const TCase& c : {TCase{"shot.JPG", "jpeg"}, TCase{"shot.jpeg", "jpeg"}, TCase{"shot.bmp", "bmp"}}) {
        Scope->Answer = dir.filePath(c.Name).toStdString();
        // PerformClick runs Save as a click would: the display is held while the dialog is asked
        // and runs again once the file is saved.
        b.GetSave()->PerformClick();
        EXPECT_EQ(QImageReader(dir.filePath(c.Name)).format(), c.Format) << c.Name;
        EXPECT_TRUE(Scope->HoldWhileAsked);
        EXPECT_FALSE(Scope->GetHold()) << "back to running once saved";
    }
    // The print answer also switches the printer to PDF in ExecuteDialog, so a non-empty file
    // shows the page was printed.
    Scope->Answer = dir.filePath("page.pdf").toStdString();
    b.GetPrint()->PerformClick();
    EXPECT_TRUE(QFileInfo(dir.filePath("page.pdf")).size() > 0);
    EXPECT_FALSE(Scope->GetHold());

    Scope->Answer.clear(); // cancelled: the display stays on hold
    b.GetSave()->PerformClick();
    EXPECT_TRUE(Scope->GetHold());
    // Hold is cleared before Print, so the held state seen afterwards comes from the cancelled
    // print.
    Scope->SetHold(false);
    b.GetPrint()->PerformClick();
    EXPECT_TRUE(Scope->GetHold());
    // Six dialogs: three saves, a print, then the cancelled save and the cancelled print.
    EXPECT_EQ(Scope->Asked,
              (std::vector<TKSDisplayDialog>{ddSave, ddSave, ddSave, ddPrint, ddSave, ddPrint}));

    // An unwritable file: the user is told why, and the display runs again.
    Scope->SetHold(false);
    // A subdirectory that does not exist cannot be written to, so saving ends in ddError with the
    // path in its message.
    Scope->Answer = dir.filePath("missing/shot.bmp").toStdString();
    b.GetSave()->PerformClick();
    EXPECT_EQ(Scope->Asked.back(), ddError);
    EXPECT_NE(Scope->Error.find("missing/shot.bmp"), std::string::npos) << Scope->Error;
    EXPECT_FALSE(Scope->GetHold());

    // Setup goes through DoLegendClick with group 0 and item 0.
    b.GetSetup()->PerformClick();
    EXPECT_EQ(Scope->LegendClicks, (std::vector<TPoint>{{0, 0}}));
    // Cleared first, so the 450 x 280 image afterwards can only come from Copy.
    QGuiApplication::clipboard()->clear();
    b.GetCopy()->PerformClick();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(450, 280));
}

TEST(ToolBarForm, SettingsRoundTrip) {
    TKSScope scope;
    TKSDisplayToolBar& bar = *scope.GetToolBar();
    bar.SetAutoHide(false);
    bar.SetGlyphColor(0xFF00FFFF);
    bar.SetCursor(crDefault);
    bar.GetPosition()->SetCoordinateMode(cmoLeftBottom);
    bar.GetPosition()->SetCX(7);
    bar.GetPosition()->SetHostView(thvDataView);
    bar.GetButtons()->GetCopy()->SetVisible(false);
    // The lines checked are the settings changed here from their defaults.
    const std::string text = DKWriteForm(scope, "Scope1");
    for (const char* line :
         {"  ToolBar.AutoHide = False\n", "  ToolBar.GlyphColor = $FF00FFFF\n",
          "  ToolBar.Position.CoordinateMode = cmoLeftBottom\n", "  ToolBar.Position.CX = 7\n",
          "  ToolBar.Position.HostView = thvDataView\n", "  ToolBar.Buttons.Copy.Visible = False\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    TKSScope copy;
    DKReadForm(text, copy);
    // Writing the read copy must give the same text, so the round trip neither loses nor adds a
    // setting.
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), text);
    TKSDisplayToolBar& read = *copy.GetToolBar();
    EXPECT_FALSE(read.GetAutoHide());
    EXPECT_EQ(read.GetCursor(), crDefault);
    EXPECT_EQ(read.GetPosition()->GetHostView(), thvDataView);
    EXPECT_FALSE(read.GetButtons()->GetCopy()->GetVisible());
    // Reading GlyphColor rebuilds the button images: a glyph-coloured pixel of Hold, at (4, 5),
    // takes the colour read.
    EXPECT_EQ(read.GetButtonImages().GetList(TKSDisplayButtonImages::bikNormal).GetGlyph(bgHold).pixel(4, 5),
              0xFF00FFFFu)
        << "the images follow the colour read";
}

// A strip of one glyph whose first pixels are the template colours.
QImage TemplatePixels(const std::vector<QRgb>& pixels) {
    // Every pixel not given stays 0xFF123456. The last template entry checks that the recolouring
    // turns that colour transparent.
    QImage strip(KSButtonGlyphSize, KSButtonGlyphSize, QImage::Format_ARGB32);
    strip.fill(0xFF123456);
    for (size_t i = 0; i < pixels.size(); ++i)
        strip.setPixel(int(i), 0, pixels[i]);
    return strip;
}

// White and transparent white become glyph, grey border, light grey the mid colour, and black
// face. Pure blue becomes border only with replaceBlue, and any other colour becomes transparent.
TEST(ButtonImages, RecolouringOfTheTemplateColours) {
    const std::vector<QRgb> templ = {0xFFFFFFFF, 0x00FFFFFF, 0xFF808080, 0xFF0000FF,
                                     0xFFD3D3D3, 0xFF000000, 0xFF123456};
    const TAlphaColor glyph = 0xFF1020F0, border = 0xFF00AA00, face = 0xFF405000;
    // Mid: blue from glyph's blue and face's red, green from the greens, red from glyph's red and
    // face's blue.
    const TAlphaColor mid = 0xFF083898;
    for (bool replaceBlue : {true, false}) {
        TDKImageList list(KSButtonGlyphSize, KSButtonGlyphSize);
        list.AddStrip(TemplatePixels(templ), 0xFF010203);
        KSAssignButtonColors(list, glyph, border, face, replaceBlue);
        const QImage g = list.GetGlyph(0);
        // The expected colour for each template pixel, in the template's order.
        const std::vector<TAlphaColor> want = {glyph, glyph, border, replaceBlue ? border : 0u,
                                               mid,   face,  0u};
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(g.pixel(int(i), 0), want[i])
                << "template " << std::hex << templ[i] << " blue " << replaceBlue;
    }
}

TEST(ButtonImages, FourListsFromTheTemplateInTheirColours) {
    TKSButtonColors colors;
    colors.Disabled = 0xFF404040;
    const TKSDisplayButtonImages images(colors);
    const QImage strip = KSButtonTemplateStrip();
    // 288 pixels wide, room for 18 glyphs of 16 x 16 side by side.
    ASSERT_EQ(strip.size(), QSize(288, 16));
    struct TCase {
        TKind Kind;
        TAlphaColor Glyph, Border, Face;
    };
    // Normal, hover and pressed share the glyph colour and differ in border and face. Disabled
    // draws strokes and border in the disabled colour over the normal face.
    const TCase cases[] = {
        {TKSDisplayButtonImages::bikNormal, colors.Glyph, colors.Border, colors.Face},
        {TKSDisplayButtonImages::bikHover, colors.Glyph, colors.OverBorder, colors.OverFace},
        {TKSDisplayButtonImages::bikPressed, colors.Glyph, colors.DownBorder, colors.DownFace},
        {TKSDisplayButtonImages::bikDisabled, colors.Disabled, colors.Disabled, colors.Face},
    };
    for (const TCase& c : cases) {
        const TDKImageList& list = images.GetList(c.Kind);
        ASSERT_EQ(list.GetCount(), KSButtonGlyphCount);
        for (int32_t glyph = 0; glyph < KSButtonGlyphCount; ++glyph) {
            const QImage g = list.GetGlyph(glyph);
            // For each glyph: a transparent corner, the border at (0, 5), the face at (1, 1), and
            // at least 10 stroke pixels in the 14 x 14 interior.
            EXPECT_EQ(g.pixel(0, 0), 0u) << "the corner is outside the button";
            EXPECT_EQ(g.pixel(0, 5), c.Border);
            EXPECT_EQ(g.pixel(1, 1), c.Face);
            int32_t strokes = 0;
            for (int32_t y = 1; y < 15; ++y)
                for (int32_t x = 1; x < 15; ++x)
                    strokes += g.pixel(x, y) == c.Glyph;
            EXPECT_GE(strokes, 10) << "glyph " << glyph << " list " << c.Kind;
        }
    }
}

// Every glyph differs from every other, so no button shows another's picture.
TEST(ButtonImages, EveryGlyphIsItsOwn) {
    // Glyphs are compared as 16 x 16 slices of the template strip, each pair once, since b starts
    // above a.
    const QImage strip = KSButtonTemplateStrip();
    for (int32_t a = 0; a < KSButtonGlyphCount; ++a)
        for (int32_t b = a + 1; b < KSButtonGlyphCount; ++b)
            EXPECT_NE(strip.copy(a * 16, 0, 16, 16), strip.copy(b * 16, 0, 16, 16)) << a << " " << b;
}

// At a device pixel ratio of 2, the 16 x 16 bitmap holds 32 x 32 pixels, and drawing must double
// each glyph pixel without smoothing.
TEST(ButtonImages, NearestNeighbourAtPixelRatioTwo) {
    const TKSDisplayButtonImages images;
    QImage image = DKMakeBitmap(16, 16, 2.0);
    image.fill(0xFF000000);
    {
        TDKCanvasImpl canvas(image);
        images.Draw(canvas, TKSDisplayButtonImages::bikNormal, bgZoomIn, 0, 0);
    }
    const QImage g = images.GetList(TKSDisplayButtonImages::bikNormal).GetGlyph(bgZoomIn);
    int32_t mismatches = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const QRgb src = g.pixel(x / 2, y / 2);
            // Pixel (x, y) must match glyph pixel (x / 2, y / 2); for example, (5, 7) comes from
            // (2, 3). Transparent glyph pixels leave the black fill.
            mismatches += image.pixel(x, y) != (qAlpha(src) ? src : 0xFF000000u);
        }
    EXPECT_EQ(mismatches, 0) << "every glyph pixel a 2 x 2 block of its own colour";
}

} // namespace
