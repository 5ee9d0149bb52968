#pragma once
// The zoom buttons of an axis: zoom in, zoom out, zoom off and "zoom this direction only", drawn
// inside the axis view with the display's button images. One row on a horizontal axis, one column
// on a vertical one; shown, by default, while the mouse is over the axis.
// Thread contract: UI thread; setters take the display lock's change token.

#include "display/KSDisplayToolBar.h"

#include <memory>

class TKSDisplayAxis;

// The published buttons of an axis toolbar.
class TKSAxisToolBarButtons : public TDKPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSAxisToolBarButtons(TKSBasicDisplayToolBar& toolBar);
    ~TKSAxisToolBarButtons() override;

    TKSDisplayToolBarButton* GetZoomIn() const { return ZoomIn.get(); }
    TKSDisplayToolBarButton* GetZoomOut() const { return ZoomOut.get(); }
    TKSDisplayToolBarButton* GetZoomOff() const { return ZoomOff.get(); }
    TKSDisplayToolBarButton* GetZoomOneDir() const { return ZoomOneDir.get(); }

private:
    std::unique_ptr<TKSDisplayToolBarButton> ZoomIn, ZoomOut, ZoomOff, ZoomOneDir;
};

class TKSAxisToolBar : public TKSBasicDisplayToolBar {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSAxisToolBar(TKSDisplayAxis& axis);
    ~TKSAxisToolBar() override;

    TKSAxisToolBarButtons* GetButtons() const { return ButtonSettings.get(); }

    // Visible, and its axis too.
    bool IsVisible() const override;
    // Auto-hidden unless the mouse is over the axis or the toolbar.
    bool IsShowing() const override;
    // Inside the axis view, 3 pixels from its outer edge, starting along the axis where the data
    // view starts.
    int32_t GetXOffset() const override;
    int32_t GetYOffset() const override;
    int32_t GetCountRows() const override;
    void UpdateButtons() override;

private:
    bool IsHorizontal() const;
    TKSDisplayZoomMode OwnZoomMode() const;

    TKSDisplayAxis& Axis;
    std::unique_ptr<TKSAxisToolBarButtons> ButtonSettings;
    TKSDisplayIntToolBarButton* ZoomInButton;
    TKSDisplayIntToolBarButton* ZoomOutButton;
    TKSDisplayIntToolBarButton* ZoomOffButton;
    TKSDisplayIntToolBarButton* ZoomOneDirButton;
};
