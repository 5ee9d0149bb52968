#pragma once
// The numeric axis beside a level bar: its look (colour, font, precision, visibility, scale mode)
// and (TKSLevelAxis) the level range when it is not taken from the data, and custom tick labels.
// Thread contract: UI thread; setters take the owner's lock and notify it through OnChange.

#include "KSDisplayPen.h"
#include "axes/KSAxisMath.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TKSTrackingOptionalAxis;

// OnCustomLabel of a level axis: Sender (the level view), the tick's value, var its text.
using TKSLevelCustomLabelEvent =
    std::function<void(TKSTrackingOptionalAxis* Sender, double SampleValue, std::string& AxisLabel)>;

// The look of a level axis: colour, font, precision, visibility and scale mode.
class TKSBasicLevelAxis : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSBasicLevelAxis(TDKPersistent* owner = nullptr);
    ~TKSBasicLevelAxis() override;

    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }
    TKSDisplayFont* GetFont() const { return Font.get(); }
    void SetFont(const TKSDisplayFont* value);
    int32_t GetPrecision() const { return Precision; }
    void SetPrecision(int32_t value) { GetSetter().Setter(Precision, value, ChangeAction()); }
    bool GetFixedPrecision() const { return FixedPrecision; }
    void SetFixedPrecision(bool value) { GetSetter().Setter(FixedPrecision, value, ChangeAction()); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    TKSScaleMode GetScaleMode() const { return ScaleMode; }
    void SetScaleMode(TKSScaleMode value);

    // Besides OnChange: the colours follow the scale mode, so the owner recolours.
    std::function<void()> OnScaleModeChange;

    void Assign(const TDKPersistent& source) override;

private:
    TAlphaColor Color = 0xFFFFFFFF;
    std::unique_ptr<TKSDisplayFont> Font;
    int32_t Precision = 3;
    bool FixedPrecision = false;
    bool Visible = true;
    TKSScaleMode ScaleMode = smLinear;
};

// A level axis with its range (from the data or fixed at Min ... Max) and custom tick labels.
class TKSLevelAxis : public TKSBasicLevelAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSBasicLevelAxis::TKSBasicLevelAxis;

    // Whether the level range follows the data; Min and Max hold it otherwise, and while there is
    // no data.
    bool GetAutoscale() const { return Autoscale; }
    void SetAutoscale(bool value) { GetSetter().Setter(Autoscale, value, ChangeAction()); }
    double GetMin() const { return Min; }
    void SetMin(double value) { GetSetter().Setter(Min, value, ChangeAction()); }
    double GetMax() const { return Max; }
    void SetMax(double value) { GetSetter().Setter(Max, value, ChangeAction()); }

    TKSLevelCustomLabelEvent OnCustomLabel;
    // Inside OnCustomLabel: the text to show instead of the handler's AxisLabel.
    void SetNewTickText(const std::string& text) { NewTickText = text; }
    // The tick text after OnCustomLabel (the text itself without a handler).
    std::string CustomTickText(TKSTrackingOptionalAxis* sender, double value, std::string text);

    void Assign(const TDKPersistent& source) override;

private:
    bool Autoscale = true;
    double Min = 0.0;
    double Max = 1000.0;
    std::optional<std::string> NewTickText;
};
