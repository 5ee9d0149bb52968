#pragma once
// Pens, brushes and fonts as persistent settings: published values with defaults that an owner may
// change at creation (a value is stored in a form only when it differs from its default), and
// OnChange after every real change. Thread contract: UI thread; setters take the lock's change token.

#include "DKCanvas.h"
#include "DKPersistent.h"
#include "DKProperties.h"

extern const TDKIdentifiers KSStrokeDashNames;
extern const TDKIdentifiers KSBrushKindNames;

// What pens, brushes and fonts share: a value set with the owner's defaults, a colour, a default
// setter for owners during their creation, and Assign, each storing the whole set under the change
// token and running OnChange once.
template <class TData> class TKSDrawingToolSettings : public TDKPersistentNotify {
public:
    const TData& GetData() const { return Data; }
    TAlphaColor GetColor() const { return Data.Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Data.Color, value, ChangeAction()); }

    const TData& GetDefaults() const { return Defaults; }
    TAlphaColor GetDefaultColor() const { return Defaults.Color; }
    // For owners during their creation (a palette colour, a wider pen): sets default and value.
    void SetDefaults(const TData& defaults);
    void SetDefaultColor(TAlphaColor value) {
        TData defaults = Defaults;
        defaults.Color = value;
        SetDefaults(defaults);
    }

    void Assign(const TDKPersistent& source) override;

protected:
    TKSDrawingToolSettings(TDKPersistent* owner, const TData& defaults, IDKLock* lock)
        : TDKPersistentNotify(owner, lock), Data(defaults), Defaults(defaults) {}

    TData Data;
    TData Defaults;

private:
    void Store(const TData& value);
};

extern template class TKSDrawingToolSettings<TDKPenData>;
extern template class TKSDrawingToolSettings<TDKBrushData>;
extern template class TKSDrawingToolSettings<TDKFontData>;

// Outline settings: colour, width (at least 1), dash and kind (bkClear draws no outline).
class TKSDisplayPen : public TKSDrawingToolSettings<TDKPenData> {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayPen(TDKPersistent* owner = nullptr, const TDKPenData& defaults = {},
                           IDKLock* lock = nullptr);

    int32_t GetWidth() const { return Data.Width; }
    void SetWidth(int32_t value);
    TStrokeDash GetStrokeDash() const { return Data.StrokeDash; }
    void SetStrokeDash(TStrokeDash value);
    TKSBrushKind GetKind() const { return Data.Kind; }
    void SetKind(TKSBrushKind value);

    int32_t GetDefaultWidth() const { return Defaults.Width; }
    TStrokeDash GetDefaultStrokeDash() const { return Defaults.StrokeDash; }
    TKSBrushKind GetDefaultKind() const { return Defaults.Kind; }
};

// Fill settings: colour and kind (solid, clear or a hatch).
class TKSDisplayBrush : public TKSDrawingToolSettings<TDKBrushData> {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayBrush(TDKPersistent* owner = nullptr, const TDKBrushData& defaults = {},
                             IDKLock* lock = nullptr);

    TKSBrushKind GetKind() const { return Data.Kind; }
    void SetKind(TKSBrushKind value);

    TKSBrushKind GetDefaultKind() const { return Defaults.Kind; }
};

// Text settings: family, size in points at 96 DPI (at least 1), style set and colour.
class TKSDisplayFont : public TKSDrawingToolSettings<TDKFontData> {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayFont(TDKPersistent* owner = nullptr, const TDKFontData& defaults = {},
                            IDKLock* lock = nullptr);

    const std::string& GetFamily() const { return Data.Family; }
    void SetFamily(const std::string& value);
    double GetSize() const { return Data.Size; }
    void SetSize(double value);
    TFontStyles GetStyle() const { return Data.Style; }
    void SetStyle(TFontStyles value);

    const std::string& GetDefaultFamily() const { return Defaults.Family; }
    double GetDefaultSize() const { return Defaults.Size; }
    TFontStyles GetDefaultStyle() const { return Defaults.Style; }
    void SetDefaultSize(double value);
};
