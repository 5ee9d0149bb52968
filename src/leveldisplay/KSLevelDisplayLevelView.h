#pragma once
// The level view: a colour bar beside the data view, one pixel line per pixel of the data view's
// length from the lowest level to the highest, with a numeric axis, a caption that acts as a button
// and a mark at the level of the value under the mouse. It owns the colour mapping (GrayScale,
// Colors), so the bar and its owner's image show the same colours.
// Thread contract: UI thread; setters take the display lock; painting holds its read token.

#include "KSLevelAxis.h"
#include "KSLevelColors.h"
#include "KSLevelDisplayColors.h"
#include "KSLevelDisplayLabel.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSViewButtonSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The current lowest or highest level.
using TKSLevelFunc = std::function<double()>;
// The data value under a point of the control.
using TKSGetValueAtFunc = std::function<double(int32_t X, int32_t Y)>;

class TKSBasicLevelDisplayLevelView : public TKSTrackingOptionalAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicLevelDisplayLevelView(TKSDataDisplay& display, TKSLevelFunc minFunc, TKSLevelFunc maxFunc,
                                  TKSGetValueAtFunc valueAtFunc, TDKPersistent* owner = nullptr);
    ~TKSBasicLevelDisplayLevelView() override;

    int32_t GetBarWidth() const { return BarWidth; }
    void SetBarWidth(int32_t value) {
        GetSetter().Setter(BarWidth, value, [this] { InvalidateDraw(); });
    }
    bool GetGrayScale() const { return GrayScale; }
    void SetGrayScale(bool value);
    TKSLevelDisplayColors* GetColors() const { return Colors.get(); }
    void SetColors(const TKSLevelDisplayColors* value);

    // The colours of the bar and of the owner's image (TKSLevelColors).
    TAlphaColor ValueToColor(double value, double range) const {
        return LevelColors.ValueToColor(value, range);
    }
    virtual TAlphaColor ValueToColorGBR(double value, double range) const {
        return LevelColors.ValueToColorGBR(value, range);
    }
    const TKSLevelColors& GetLevelColors() const { return LevelColors; }

    // The level under the mouse, -10000000 until the mouse has pointed at data.
    double GetTrackedValue() const { return TrackedValue; }
    bool GetButtonHot() const { return Hot; }
    bool GetButtonPressed() const { return Pressed; }
    // Whether a caption click reached the owner.
    bool GetClicked() const { return Clicked; }

    // The caption button's settings; the base answers its own defaults.
    virtual TKSViewButtonSettings* GetButtonSettings() const { return DefaultButton.get(); }
    virtual TKSBasicLevelAxis* GetAxis() const = 0;
    // The caption, null when the view has none, and its text.
    virtual TKSBasicOptionalLabel* GetCaption() const { return nullptr; }
    virtual std::string GetLabelText() const { return {}; }
    virtual std::string GetTickText(double value) const;

    // The owner's full recolouring (its ForceFullRedraw), then a new layout.
    void InvalidateDraw();
    // The data view's content moved or the level range changed: the tracked level follows.
    void MainViewScrolled(bool invalidate);
    // Updates hot from the caption box at (X, Y); force repaints it and sets the cursor anyway.
    bool ButtonHitTest(int32_t X, int32_t Y, bool force = false);
    // Called by the colour collection on any change.
    void ColorsChanged();

    // The axis view's questions.
    bool GetIsVertical() const override { return GetAlign() == vaLeft || GetAlign() == vaRight; }
    TKSScaleMode GetIntScaleMode() const override { return GetAxis()->GetScaleMode(); }
    void SetIntScaleMode(TKSScaleMode value) override { GetAxis()->SetScaleMode(value); }
    TKSValuePair GetStepRange() const override { return {MinFunc(), MaxFunc()}; }
    int32_t GetDimentionLength() const override { return GetIsVertical() ? GetHeight() : GetWidth(); }
    double GetMinScaleLineDistance() const override;
    int32_t GetMaxTextLength() const override;
    int32_t GetAxesSpaceOffset() const override { return BarWidth; }
    TKSValuePair GetTickRange() const override { return GetStepRange(); }
    TRect GetTickArea() const override;
    TKSScaleInfo GetTickScaleInfo() const override;
    bool GetUseUpTickLines() const override { return GetIsVertical(); }

    TPoint GetDefaultSize() const override;
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;
    virtual void DrawTicks(TDKCanvas& canvas, bool drawLine);

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) override;
    void MouseDown(TMouseButton Which, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                   bool& Handled) override;
    void MouseUp(TMouseButton Which, TShiftState Shift, int32_t X, int32_t Y, bool InRect) override;
    void MouseLeave() override;
    void MouseLeaveView() override;

protected:
    // A caption click its handler left unhandled: the owner handles a click on this colour channel.
    virtual void DoLevelsClick() {}
    // The owner recolours everything; the base display repaints.
    virtual void ForceOwnerRedraw();
    // A change of the axis: new step and layout.
    void NotifyProp();

private:
    // Where the caption stands: its box, where its text starts, and the text's angle.
    struct TCaptionPlace {
        TRect Box;
        TPoint At;
        int32_t Angle = 0;
    };
    TCaptionPlace GetCaptionPlace(TDKCanvas& canvas) const;
    bool GetCaptionVisible() const;
    TKSAxisSide GetSide() const;
    // The view edge next to the data view moved outwards by the bar.
    int32_t GetTickBase() const;
    // The data view's length along the bar less one (n).
    int32_t GetLastLevelPixel() const;
    // The signed logarithm of a level on a logarithmic axis, else the level.
    double Transform(double value) const;
    // Max - min in transformed levels.
    double GetLevelRange() const;
    int32_t AxisTextHeight() const;
    int32_t AxisTextWidth(const std::string& text) const;
    // The wider of the tick texts of min and max.
    int32_t EndTextWidth() const;
    void DrawTrackingMarker(TDKCanvas& canvas);
    void DrawBar(TDKCanvas& canvas);
    void DrawCaption(TDKCanvas& canvas, bool print);
    void TrackValueAt(TPoint point);

    TKSLevelFunc MinFunc;
    TKSLevelFunc MaxFunc;
    TKSGetValueAtFunc ValueAtFunc;
    int32_t BarWidth = 14;
    bool GrayScale = false;
    std::unique_ptr<TKSLevelDisplayColors> Colors;
    std::unique_ptr<TKSViewButtonSettings> DefaultButton;
    TKSLevelColors LevelColors;
    double TrackedValue = -10000000.0;
    TPoint LastMouse{-1000, -1000};
    bool MouseInside = false;
    mutable int32_t TextSpace = 0;
    bool Hot = false;
    bool Pressed = false;
    bool Clicked = false;
    std::vector<TKSTick> Ticks;
    std::vector<TKSTickMark> Marks;
};

// A level view with its axis.
class TKSAxisDisplayLevelView : public TKSBasicLevelDisplayLevelView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSAxisDisplayLevelView(TKSDataDisplay& display, TKSLevelFunc minFunc, TKSLevelFunc maxFunc,
                            TKSGetValueAtFunc valueAtFunc, TDKPersistent* owner = nullptr);
    ~TKSAxisDisplayLevelView() override;

    TKSLevelAxis* GetAxis() const override { return Axis.get(); }
    void SetAxis(const TKSLevelAxis* value);
    std::string GetTickText(double value) const override;

private:
    std::unique_ptr<TKSLevelAxis> Axis;
};

// A level view with its axis and caption.
class TKSDisplayLevelView : public TKSAxisDisplayLevelView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayLevelView(TKSDataDisplay& display, TKSLevelFunc minFunc, TKSLevelFunc maxFunc,
                        TKSGetValueAtFunc valueAtFunc, TDKPersistent* owner = nullptr);
    ~TKSDisplayLevelView() override;

    TKSLevelDisplayLabel* GetLevelLabel() const { return LevelLabel.get(); }
    void SetLevelLabel(const TKSLevelDisplayLabel* value);
    TKSBasicOptionalLabel* GetCaption() const override { return LevelLabel.get(); }
    std::string GetLabelText() const override { return LevelLabel->GetText(); }

private:
    std::unique_ptr<TKSLevelDisplayLabel> LevelLabel;
};
