/*
 * Gives an axis a toolbar of four buttons: zoom in, zoom out, zoom off, and a button that switches
 * the display's zooming to this axis's direction only. TKSAxisToolBarButtons owns the persistent
 * settings of each button and exposes them as named sub-objects. TKSAxisToolBar creates the
 * buttons from those settings, with actions that call back into the axis or the display's zooming.
 * UpdateButtons refreshes the glyph and enabled states from the axis's current state, and the
 * offset methods place the toolbar inside the axis view, beside the data view.
 */
#include "KSAxisToolBar.h"

#include "KSDisplayAxis.h"
#include "display/KSDisplayPersistent.h"

TKSAxisToolBarButtons::TKSAxisToolBarButtons(TKSBasicDisplayToolBar& toolBar) : TDKPersistent(&toolBar) {
    for (auto* button : {&ZoomIn, &ZoomOut, &ZoomOff, &ZoomOneDir})
        *button = std::make_unique<TKSDisplayToolBarButton>(toolBar, this);
}

TKSAxisToolBarButtons::~TKSAxisToolBarButtons() = default;

const TDKClassProperties& TKSAxisToolBarButtons::Properties() {
    using T = TKSAxisToolBarButtons;
    // Built once on first use; the names are the keys under which the four button settings are
    // listed.
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSAxisToolBarButtons")
                                                .Object("ZoomIn", &T::GetZoomIn)
                                                .Object("ZoomOut", &T::GetZoomOut)
                                                .Object("ZoomOff", &T::GetZoomOff)
                                                .Object("ZoomOneDir", &T::GetZoomOneDir);
    return table;
}

TKSAxisToolBar::TKSAxisToolBar(TKSDisplayAxis& axis)
    : TKSBasicDisplayToolBar(axis.GetDisplay(), &axis), Axis(axis),
      ButtonSettings(std::make_unique<TKSAxisToolBarButtons>(*this)) {
    // ButtonSettings is already built here, so each button is added with its settings object; the
    // actions capture this and act on the axis when clicked.
    TKSAxisToolBarButtons& s = *ButtonSettings;
    ZoomInButton = &AddButton(bgZoomIn, *s.GetZoomIn(), [this] { Axis.ZoomIn(); });
    ZoomOutButton = &AddButton(bgZoomOut, *s.GetZoomOut(), [this] { Axis.ZoomOut(); });
    ZoomOffButton = &AddButton(bgZoomOff, *s.GetZoomOff(), [this] { Axis.ZoomOff(); });
    // The axis is still being made, so its direction is unknown: drawing picks the glyph.
    ZoomOneDirButton = &AddButton(bgAxisX, *s.GetZoomOneDir(),
                                  [this] { GetDisplay().GetZooming()->SetMode(OwnZoomMode()); });
}

TKSAxisToolBar::~TKSAxisToolBar() = default;

bool TKSAxisToolBar::IsHorizontal() const {
    return !Axis.GetIsVertical();
}

TKSDisplayZoomMode TKSAxisToolBar::OwnZoomMode() const {
    return Axis.GetIsYAxis() ? zmYAxis : zmXAxis;
}

bool TKSAxisToolBar::IsVisible() const {
    return TKSBasicDisplayToolBar::IsVisible() && Axis.IsVisible();
}

bool TKSAxisToolBar::IsShowing() const {
    // Shown while visible and when auto-hide is off, the mouse is over the axis or the toolbar, or
    // the display is being designed.
    return IsVisible() && (!GetAutoHide() || Axis.GetMouseIn() || GetMouseIn() || GetDisplay().IsDesigning());
}

int32_t TKSAxisToolBar::GetCountRows() const {
    // A horizontal axis lays the buttons out in one row, a vertical axis in four.
    return IsHorizontal() ? 1 : 4;
}

int32_t TKSAxisToolBar::GetXOffset() const {
    // Left and right axes put the toolbar 3 pixels inside the view's outer edge; top and bottom
    // axes align it with the data view's left edge.
    const TRect view = Axis.GetDrawRect();
    switch (Axis.GetSide()) {
    case asLeft:
        return view.Left + 3;
    case asRight:
        return view.Right - GetRowWidth() - 3;
    default:
        return GetDisplay().GetDataViewRect().Left;
    }
}

int32_t TKSAxisToolBar::GetYOffset() const {
    // Top and bottom axes do the same vertically; left and right axes align it with the data
    // view's top.
    const TRect view = Axis.GetDrawRect();
    switch (Axis.GetSide()) {
    case asTop:
        return view.Top + 3;
    case asBottom:
        return view.Bottom - GetRowsHeight() - 3;
    default:
        return GetDisplay().GetDataViewRect().Top;
    }
}

void TKSAxisToolBar::UpdateButtons() {
    // The glyph follows the axis's direction on the screen.
    ZoomOneDirButton->SetGlyph(IsHorizontal() ? bgAxisX : bgAxisY);
    ZoomInButton->Enabled = Axis.GetCanZoomIn();
    ZoomOutButton->Enabled = Axis.GetCanZoomOut();
    // Zoom off is enabled only while the axis is zoomed.
    ZoomOffButton->Enabled = Axis.IsZoomed();
    // The one-direction button is enabled only while the display is not already zooming in this
    // axis's mode.
    ZoomOneDirButton->Enabled = GetDisplay().GetZooming()->GetMode() != OwnZoomMode();
}

const TDKClassProperties& TKSAxisToolBar::Properties() {
    using T = TKSAxisToolBar;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicDisplayToolBar>("TKSAxisToolBar").Object("Buttons", &T::GetButtons);
    return table;
}
