#pragma once
// Axis views: the step computation (TKSOptionalAxis), tick settings and the tick walk
// (TKSTrackingOptionalAxis), and the axis with a range, three value spaces, value mapping, labels,
// title and grid (TKSDisplayAxis), with its horizontal and vertical kinds. The formulas are the pure
// functions of KSAxisMath.h, KSAxisTicks.h and KSXAxisDomain.h; these classes gather their inputs.
// Thread contract: UI thread; setters take the display lock; painting holds its read token.

#include "KSAxisChannel.h"
#include "KSAxisSettings.h"
#include "KSZoomWindow.h"
#include "PWOperations.h"
#include "display/KSDisplayLabel.h"
#include "display/KSDisplayView.h"
#include "display/KSViewButtonSettings.h"
#include "display/KSZoomControl.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKSAxisToolBar;
class TKSTrackingOptionalAxis;
class TKSDisplayAxis;
class TKSZoomPin;

// OnCustomStep: Sender, SampleValue, var Step, var Draw.
using TKSCustomStepEvent =
    std::function<void(TKSTrackingOptionalAxis* Sender, double SampleValue, double& Step, bool& Draw)>;
// OnCustomLabel: Sender, SampleValue, var AxisLabel.
using TKSCustomAxisLabelEvent =
    std::function<void(TKSDisplayAxis* Sender, double SampleValue, std::string& AxisLabel)>;

// Draws one tick mark with the canvas's pen, and a major tick's label with its font and brush.
void KSDrawTickMark(TDKCanvas& canvas, const TKSTickMark& mark);
// The line the tick marks stand on, 2 pixels out from base, along the area's extent on that side.
void KSDrawTickBaseLine(TDKCanvas& canvas, TKSAxisSide side, int32_t base, const TRect& area);

// An axis view that chooses its major step, cached under the range width, dimension length and
// scale mode it was computed for.
class TKSOptionalAxis : public TKSOptionalView {
public:
    using TKSOptionalView::TKSOptionalView;

    // The major step in scale-tick units.
    virtual double GetStep();
    double GetStepProp() { return GetStep(); }
    void InvalidateStep() { StepValid = false; }
    // Whether the cached step was computed for the present range, dimension and scale mode.
    virtual bool IsValidStep() const;
    virtual double ComputeValueStep();
    virtual double ValidateStep(double step, TKSMajorTicksMode mode, bool decascaleExempt);

    virtual bool GetIsVertical() const = 0;
    virtual TKSScaleMode GetIntScaleMode() const = 0;
    virtual void SetIntScaleMode(TKSScaleMode value) = 0;
    // The zoomed pair whose width GetRangeWidth measures.
    virtual TKSValuePair GetStepRange() const = 0;
    double GetRangeWidth(bool log) const;
    virtual int32_t GetDimentionLength() const = 0;
    virtual double GetMinScaleLineDistance() const = 0;
    virtual int32_t GetMaxTextLength() const = 0;
    // Pixels between the view edge next to the plot and the axis's base line (a level bar's width).
    virtual int32_t GetAxesSpaceOffset() const { return 0; }
    virtual TKSMajorTicksMode GetMajorTicksMode() const { return mtmAuto; }
    virtual double GetUserStep() const { return 1.0; }

protected:
    TKSStepInput GetStepInput() const;

private:
    double Step = 1.0;
    TKSStepInput StepKey;
    bool StepValid = false;
};

// An axis with tick settings, the tick walk and the mouse-tracking mark's settings.
class TKSTrackingOptionalAxis : public TKSOptionalAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSTrackingOptionalAxis(TKSDataDisplay& display, TKSViewAlign defaultAlign,
                            TDKPersistent* owner = nullptr);
    ~TKSTrackingOptionalAxis() override;

    bool GetTrackCursor() const { return TrackCursor; }
    void SetTrackCursor(bool value);
    TAlphaColor GetTrackColor() const { return TrackColor; }
    void SetTrackColor(TAlphaColor value);
    TKSMajorTicks* GetMajorTicks() const { return MajorTicks.get(); }
    TKSMinorTicks* GetMinorTicks() const { return MinorTicks.get(); }
    TKSMajorTicksMode GetMajorTicksMode() const override { return MajorTicks->GetMode(); }
    double GetUserStep() const override { return MajorTicks->GetStep(); }

    TKSCustomStepEvent OnCustomStep;

    // The tracking mark: a line `length` pixels long across the axis standing on `side` of the
    // data view, at the mouse point's coordinate along it, in TrackColor.
    void DrawMouseMarker(TDKCanvas& canvas, TKSAxisSide side, TPoint mouse, int32_t length);

    // The walk (DrawTickLines): the ticks of the zoomed scale-tick range over the tick area, measured
    // from its far edge (the axes' own ticks and the grid) or from the mapping's offset.
    void WalkTicks(bool farEdge, bool allTicks, bool decascale, std::vector<TKSTick>& ticks);
    // Everything that walk reads but OnCustomStep.
    TKSTickWalk GetTickWalk(bool farEdge, bool allTicks, bool decascale);
    // OnCustomStep as the walk takes it (empty without a handler).
    TKSCustomStepFunc GetCustomStepFunc();

    // The zoomed scale-tick range the ticks label and the rectangle they are placed along.
    virtual TKSValuePair GetTickRange() const = 0;
    virtual TRect GetTickArea() const = 0;
    virtual TKSScaleInfo GetTickScaleInfo() const = 0;
    // Whether the walk runs Up (pixels decrease as values grow).
    virtual bool GetUseUpTickLines() const = 0;

protected:
    auto RefreshAction() {
        return [this] { InvalidateAxis(); };
    }
    // A change that moves ticks: a new step, then a repaint.
    void InvalidateAxis();

private:
    bool TrackCursor = true;
    TAlphaColor TrackColor = 0xFFFF0000;
    std::unique_ptr<TKSMajorTicks> MajorTicks;
    std::unique_ptr<TKSMinorTicks> MinorTicks;
};

// An axis with a range in three value spaces (data, scale-tick, scale-real), value mapping, tick
// labels, a title, its grid across the data view, and a zoom window with its zoom pin.
// Zoom operations run as changes of the display's zoom controller (IKSZoomControl), which saves
// undo, holds the display lock and reports; pin deliveries from other threads are applied on the
// UI thread (TKSZoomPin).
class TKSDisplayAxis : public TKSTrackingOptionalAxis, public IPWZoomAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // The end defaults of this kind of axis (streaming writes only values that differ from them).
    struct TEndDefaults {
        double MinValue = 0.0;
        double MaxValue = 0.0;
        double MaxTick = 0.0;
    };
    TKSDisplayAxis(TKSDataDisplay& display, TKSViewAlign defaultAlign, TEndDefaults defaults,
                   TDKPersistent* owner = nullptr);
    ~TKSDisplayAxis() override;

    // Published properties.
    TKSAxisValue* GetMin() const { return Min.get(); }
    TKSMaxAxisValue* GetMax() const { return Max.get(); }
    TKSAxisFormat* GetFormat() const { return Format.get(); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value);
    TKSDisplayFont* GetFont() const { return Font.get(); }
    TKSDisplayAxisZoom* GetZooming() const { return Zooming.get(); }
    TKSDisplayTitleLabel* GetAxisLabel() const { return AxisLabel.get(); }
    TKSAxisToolBar* GetToolBar() const { return ToolBar.get(); }
    TKSViewButtonSettings* GetButton() const { return Button.get(); }
    TKSCustomAxisLabelEvent OnCustomLabel;

    // The three value spaces: full (limit) and zoomed pairs, each end cached until
    // InvalidateMinMaxCache.
    TKSValuePair GetDataFull() const { return Read(Data.Full); }
    TKSValuePair GetDataZoomed() const { return Read(Data.Zoomed); }
    TKSValuePair GetRealFull() const { return Read(Real.Full); }
    TKSValuePair GetRealZoomed() const { return Read(Real.Zoomed); }
    TKSValuePair GetTickFull() const { return Read(Tick.Full); }
    TKSValuePair GetTickZoomed() const { return Read(Tick.Zoomed); }
    virtual void InvalidateMinMaxCache();
    double GetCurrentMin() const { return GetDataZoomed().Min; }
    double GetCurrentMax() const { return GetDataZoomed().Max; }

    // Orientation.
    TKSScaleMode GetIntScaleMode() const override { return ScaleMode; }
    void SetIntScaleMode(TKSScaleMode value) override;
    virtual TKSScaleMode GetScaleMode() const { return ScaleMode; }
    virtual bool GetIsReversedDirect() const { return Reversed; }
    virtual bool GetIsReversed() const { return Reversed; }
    virtual void SetReversed(bool value);
    virtual TKSAxisDirection GetDefaultHorizDir() const { return adToRight; }
    virtual TKSAxisDirection GetDefaultVertDir() const { return adToDown; }
    virtual TKSAxisDirection GetDirection() const;
    // The grid lines this axis draws across the data view; none in the base.
    virtual TKSDisplayGridDirectionalLinesSettings* GetViewGridOptions() const { return nullptr; }
    virtual bool GetIsYAxis() const = 0;
    virtual bool GetIsOposite() const;
    virtual bool GetScaleReversed() const;
    TKSViewScreenAlign GetScreenAlign() const override;

    // Mapping over the data view.
    int32_t GetPixelStart() const;
    int32_t GetPixelLength() const;
    TKSScaleInfo GetScaleInfo(double min, double max) const;
    int32_t ScaleToPixel(double value) const;
    int32_t GetPosFromValue(double value) const;
    double PixelToScale(double pixel) const;
    // The exact inverse of ScaleToPixel.
    double PixelToScaleTick(int32_t pixel) const;
    virtual double GetPositionFromMouse(double pixel, double min, double max, const TRect& rect) const;
    // The value under a point of the data view; false outside it.
    bool GetValueAt(int32_t x, int32_t y, double& value) const;
    // With CursorSettings.SnapToSample, a value inside a linked channel's sample span becomes the
    // nearest sample.
    virtual void AlignValue(double& value) const;
    // Whether cursors on this axis snap to samples (the scope axes' CursorSettings).
    virtual bool GetSnapToSample() const { return false; }

    // Conversions between the spaces (full pairs).
    double DataToScaleTick(double value) const;
    double ScaleTickToData(double value) const;
    double DataToScaleTickNoOffset(double value) const;
    double ScaleTickToDataNoOffset(double value) const;
    double ScaleRealToScaleTick(double value) const;
    double ScaleRealToData(double value) const;

    // The zoom window (scale-tick units) the zoomed pairs follow while the axis is zoomed; not
    // zoomed, the zoomed pairs are the full ones. SetZoomWindow stores a window kept within the
    // limits (CorrectMinMax), zoomed, and lays out again; it sends nothing and saves no undo.
    bool IsZoomed() const { return Zoomed; }
    double GetZoomMin() const { return ZoomMin; }
    double GetZoomMax() const { return ZoomMax; }
    void SetZoomWindow(double min, double max);
    TKSZoomPin* GetZoomPin() const { return ZoomPin.get(); }

    // Zoom operations (scale-tick units unless named Data), each one change of the display's zoom
    // controller; each but ZoomOff reports OnZoomChanged.
    void ZoomIn();
    void ZoomOut();
    void ZoomBy(double factor, bool saveUndo = true);
    void ZoomTo(double min, double max, bool saveUndo = true);
    void ZoomToData(double min, double max, bool saveUndo = true);
    void ZoomOff();
    // Virtual: an axis of samples may refuse windows narrower than its data can fill.
    virtual bool GetCanZoomIn() const;
    virtual bool GetCanZoomOut() const;

    // The steps the operations are made of. A factor below 1 narrows the window about its centre;
    // factors that are not finite and positive change nothing.
    void IntZoom(double factor, TKSZoomOperation op);
    void IntZoomBy(double factor) { IntZoom(factor, zoZoom); }
    void IntZoomToScale(double a, double b, TKSZoomOperation op, bool notifyPin);
    void IntZoomOff();
    void BasicZoomOff();
    // Keeps the window within the ends' Range limits and its width within Zooming.Range.
    void CorrectMinMax();
    // Those limits as KSZoomWindow.h takes them.
    TKSZoomLimits GetZoomLimits() const;
    // The zoomed scale-tick window (what a connected axis copies).
    void GetInternalZoomTo(double& min, double& max) const override;
    // Whether windows are kept from starting below the full minimum (all but scope Y axes).
    virtual bool GetRestrictMinMax() const { return true; }
    // A change received from a connected axis's pin: not sent on again.
    void ZoomFromPeer(TKSZoomOperation op, double min, double max);
    // Reduces a proposed shift of the window so both ends stay within their Range limits.
    void AdjustOffset(double& delta) const;

    // The wheel: zooms by factor about the point, keeping the value under it in place (the step a
    // wheel change of the zoom controller applies).
    void MouseWheelZoomInt(TPoint point, double factor);
    // Lets an axis change the factor a zoom (wheel notch or ZoomBy) scales the window's width
    // range by; none does here.
    virtual void AdjustZoomFactor(double /*range*/, double& /*factor*/) {}
    void MouseWheelUp(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseWheelDown(TShiftState Shift, int32_t X, int32_t Y) override;

    // Pan: the anchor is the button-down point with the zoomed window of that moment; a move
    // shifts the window by the pixel distance from down to current, so the content follows the
    // mouse. Only while zoomed.
    virtual void SetPanAnchor(TPoint point);
    // The window a pan starts from: the zoomed scale-tick pair unless the axis shows another.
    virtual TKSValuePair GetPanStartWindow() const { return GetTickZoomed(); }
    virtual void MouseMoveScale(TPoint down, TPoint current);
    // The title as a button (Button enabled, title visible): hot under the mouse, a left press
    // clicks it; elsewhere a left press on the view starts a pan (Zooming.MousePan).
    bool ButtonHitTest(int32_t X, int32_t Y);
    bool GetButtonHot() const { return ButtonHot; }
    bool GetButtonPressed() const { return ButtonPressed; }
    // The title's rectangle as drawn; empty when it is not shown.
    TRect GetAxisLabelRect() const;
    void MouseDown(TMouseButton Which, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                   bool& Handled) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) override;
    void MouseUp(TMouseButton Which, TShiftState Shift, int32_t X, int32_t Y, bool InRect) override;
    // An auto-hiding toolbar shows while the mouse is over the axis.
    void MouseEnterView() override;
    void MouseLeaveView() override;

    // Channels bound to the axis and items that name it.
    void AddChannelLink(IKSAxisChannel* channel);
    void RemoveChannelLink(IKSAxisChannel* channel);
    const std::vector<IKSAxisChannel*>& GetChannelLinks() const { return ChannelLinks; }
    void AddElement(IKSAxisElement* element);
    void RemoveElement(IKSAxisElement* element);
    // The axis's index among the display's axes of its direction.
    int32_t GetAxisIndex() const;
    // The X value of a draw-set position of a channel whose X is the index ramp; an axis that
    // maps samples to another scale (the scope's X axis) says how.
    virtual double SampleToScaleRange(double sample) const { return sample; }

    // What follows new channel data; nothing in the base. The scope runs a refresh in rounds over
    // its axes: the X axes take their sample counts, every axis drops its caches, then the Y axes
    // record their auto-scale history.
    virtual void PopulateMaxSample() {}
    virtual void PopulateScaleHistory() {}
    // The channels' streams started or stopped: what the axis remembered of the data is forgotten.
    virtual void InvalidateHistory() {}
    // The samples a channel bound to this axis as its X axis is scanned over for auto-scaling; the
    // base scans every sample (the channel clamps the end to what it holds).
    virtual double GetMinSample() const { return 0.0; }
    virtual double GetMaxSample() const;

    // Labels and title.
    virtual std::string GetTickText(double value);
    // Inside OnCustomLabel: the text to show instead of the handler's AxisLabel.
    void SetTickText(const std::string& text) { CustomTickText = text; }
    virtual std::string GetAxisLabelText() const { return {}; }

    // Step inputs.
    TKSValuePair GetStepRange() const override;
    int32_t GetDimentionLength() const override;
    double GetMinScaleLineDistance() const override;
    int32_t GetMaxTextLength() const override;

    // Ticks.
    TKSValuePair GetTickRange() const override { return GetTickZoomed(); }
    TRect GetTickArea() const override;
    TKSScaleInfo GetTickScaleInfo() const override;
    bool GetUseUpTickLines() const override;

    // Layout.
    TPoint GetDefaultSize() const override;
    int32_t GetDefaultOffsetBegin() const override;
    int32_t GetDefaultOffsetEnd() const override;

    // Drawing: background, ticks with the base line, title, and on the screen the toolbar.
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;
    void DrawEx(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical) override;
    virtual void DrawTicks(TDKCanvas& canvas, bool baseLine);
    virtual void DrawTick(TDKCanvas& canvas, const TKSTickMark& mark);
    // The title; while its button is hot or pressed (not in images) framed in the button's colours.
    virtual void DrawAxisLabel(TDKCanvas& canvas, bool forImage);
    // The axis's grid lines across the data view (the data view calls it).
    virtual void DrawGrid(TDKCanvas& canvas);
    // The side of the data view the axis stands on.
    TKSAxisSide GetSide() const;
    // The tracking mark's length: the axis's thickness without its title, less one.
    int32_t GetTrackLength() const;
    // The view edge next to the data view moved outwards by the axes space offset.
    int32_t GetTickBase() const;

protected:
    // Getters of the limit pairs.
    virtual double GetDataFullMin() const;
    virtual double GetDataFullMax() const;
    virtual double GetDataZoomedMin() const;
    virtual double GetDataZoomedMax() const;
    virtual double GetScaleFullRealMin() const;
    virtual double GetScaleFullRealMax() const;
    virtual double GetScaleZoomedRealMin() const;
    virtual double GetScaleZoomedRealMax() const;
    virtual double GetScaleFullTickMin() const;
    virtual double GetScaleFullTickMax() const;
    virtual double GetScaleZoomedTickMin() const;
    virtual double GetScaleZoomedTickMax() const;
    // Changes of the full scale-tick ends, as they are recomputed.
    virtual void ScaleMinChange(double) {}
    virtual void ScaleMaxChange(double) {}

    // A range change: caches and step dropped, layout and repaint.
    void RangeChanged();
    // Moves the window to the anchor's shifted by -delta (pixels already converted to scale-tick
    // units and signed so the content follows the mouse); the base keeps it inside the full range.
    virtual void MouseOffsetBy(double delta);
    void ShiftFromAnchor(double delta);
    // Moves the zoom window by delta without a new layout (the zoomed pairs follow).
    void ShiftZoomWindow(double delta);
    // Caching of the zoomed data and scale-tick pairs (off: recomputed at every read).
    void SetZoomedCaching(bool value);
    // Text measurement with the axis font on the display's canvas.
    int32_t TextWidth(const std::string& text) const;
    int32_t TextHeight() const;
    // Tick texts of the zoomed data ends (GetDefaultSize) and scale-tick ends (offsets, spacing).
    int32_t DataEndTextWidth(bool max) const;
    int32_t TickEndTextWidth(bool max) const;

    TKSScaleMode ScaleMode = smLinear;

private:
    // Both ends, always finite and ordered.
    static TKSValuePair Read(TKSScaleCachedMinMaxValue& pair);
    TKSLimitCachedMinMaxValue MakePair(double (TKSDisplayAxis::*min)() const,
                                       double (TKSDisplayAxis::*max)() const,
                                       double (TKSDisplayAxis::*zoomedMin)() const,
                                       double (TKSDisplayAxis::*zoomedMax)() const, bool tick);
    TKSAxisMap GetAxisMap() const;
    // Runs apply as one change of the display's zoom controller (applies it alone without one).
    void Zoom(TKSZoomChange change, const std::function<void()>& apply);
    // A wheel notch over the axis's view, when its wheel zoom is on.
    void WheelNotch(TPoint point, double factor);
    // Where the title's text starts, its angle, and the rectangle it covers.
    struct TLabelPlace {
        TPoint At;
        int32_t Angle = 0;
        TRect Rect;
    };
    TLabelPlace GetLabelPlace(TDKCanvas& canvas) const;
    void ClickButton();
    // Walks and lays out the tick marks anew unless what decides them is what they were made for.
    void UpdateTickMarks(TDKCanvas& canvas);
    void UpdateGridTicks();
    // Handlers may keep state: under either, nothing is kept from one paint to the next.
    bool HasTickHandlers() const { return bool(OnCustomStep) || bool(OnCustomLabel); }

    // What decides the marks and labels DrawTicks puts on the view, compared whole: the walk, where
    // the marks stand, the label font (text widths depend on the font alone) and what GetTickText
    // reads besides the tick value.
    struct TTickMarksKey {
        TKSTickWalk Walk;
        TKSAxisSide Side = asBottom;
        int32_t Base = 0;
        int32_t TextHeight = 0;
        TDKFontData Font;
        TKSValuePair TextRange;
        bool FixedPrecision = false;
        int32_t Precision = 0;
        TKSPrecisionMode PrecisionMode = dpmGeneral;
        friend bool operator==(const TTickMarksKey&, const TTickMarksKey&) = default;
    };

    struct TPanAnchor {
        TPoint Point;
        double Min = 0.0;
        double Max = 0.0;
    };

    std::unique_ptr<TKSAxisValue> Min;
    std::unique_ptr<TKSMaxAxisValue> Max;
    std::unique_ptr<TKSAxisFormat> Format;
    TAlphaColor Color = 0xFFFFFFFF;
    std::unique_ptr<TKSDisplayFont> Font;
    std::unique_ptr<TKSDisplayAxisZoom> Zooming;
    std::unique_ptr<TKSDisplayTitleLabel> AxisLabel;
    std::unique_ptr<TKSZoomPin> ZoomPin;
    mutable TKSLimitCachedMinMaxValue Data;
    mutable TKSLimitCachedMinMaxValue Real;
    mutable TKSLimitCachedMinMaxValue Tick;
    bool Reversed = false;
    bool Zoomed = false;
    double ZoomMin = -1.0;
    double ZoomMax = 1.0;
    TPanAnchor Anchor;
    bool Panning = false;
    bool ButtonHot = false;
    bool ButtonPressed = false;
    std::unique_ptr<TKSViewButtonSettings> Button;
    std::unique_ptr<TKSAxisToolBar> ToolBar;
    std::vector<IKSAxisChannel*> ChannelLinks;
    TKSAssociatedElementList Elements;
    std::optional<std::string> CustomTickText;
    // The last tick marks and grid ticks with what they were made for; reused by every paint, so
    // steady painting allocates nothing.
    std::optional<TTickMarksKey> MarksKey;
    std::vector<TKSTick> Ticks;
    std::vector<TKSTickMark> Marks;
    std::optional<TKSTickWalk> GridWalk;
    std::vector<TKSTick> GridTicks;
};

// An axis vertical by default (left of the data view), in the display's Y axes list.
class TKSBasicDisplayYAxis : public TKSDisplayAxis {
public:
    TKSBasicDisplayYAxis(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSBasicDisplayYAxis() override;

    bool GetIsYAxis() const override { return true; }
    bool GetIsVertical() const override;
};

// A Y axis with a published ScaleMode; values grow upwards.
class TKSDisplayYAxis : public TKSBasicDisplayYAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSBasicDisplayYAxis::TKSBasicDisplayYAxis;

    void SetScaleMode(TKSScaleMode value) { SetIntScaleMode(value); }
    TKSAxisDirection GetDefaultHorizDir() const override { return adToLeft; }
    TKSAxisDirection GetDefaultVertDir() const override { return adToUp; }
};

// An axis horizontal by default (below the data view), in the display's X axes list, with the
// sample count of its channels.
class TKSBasicDisplayXAxis : public TKSDisplayAxis {
public:
    TKSBasicDisplayXAxis(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSBasicDisplayXAxis() override;

    bool GetIsYAxis() const override { return false; }
    bool GetIsVertical() const override;

    // AxisLabel.Text, or "X Axis" when empty.
    std::string GetAxisLabelText() const override;

    int32_t GetSamples() const { return Samples; }
    // The display X axis stores 0 as 1024.
    virtual void SetSamples(int32_t count);
    // The largest data count among the enabled linked channels, to SetSamples.
    void PopulateMaxSample() override;
    double GetMaxSample() const override;

protected:
    void StoreSamples(int32_t count);

private:
    int32_t Samples = 0;
};

// An X axis with a published ScaleMode.
class TKSDisplayXAxis : public TKSBasicDisplayXAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSBasicDisplayXAxis::TKSBasicDisplayXAxis;

    void SetScaleMode(TKSScaleMode value) { SetIntScaleMode(value); }
};

extern const TDKIdentifiers KSScaleModeNames;
