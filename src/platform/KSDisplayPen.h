#pragma once
// Pens, brushes and fonts as persistent settings: published values with defaults that an owner may
// change at creation (a value is stored in a form only when it differs from its default), and
// OnChange after every real change. Thread contract: UI thread; setters take the lock's change token.

#include "DKCanvas.h"
#include "DKPersistent.h"
#include "DKProperties.h"

extern const TDKIdentifiers KSStrokeDashNames;

// Outline settings: colour, width (at least 1), dash and kind (bkClear draws no outline).
class TKSDisplayPen : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayPen(TDKPersistent* owner = nullptr, const TDKPenData& defaults = {},
                           IDKLock* lock = nullptr);

    const TDKPenData& GetData() const { return Data; }
    TAlphaColor GetColor() const { return Data.Color; }
    void SetColor(TAlphaColor value);
    int32_t GetWidth() const { return Data.Width; }
    void SetWidth(int32_t value);
    TStrokeDash GetStrokeDash() const { return Data.StrokeDash; }
    void SetStrokeDash(TStrokeDash value);
    TKSBrushKind GetKind() const { return Data.Kind; }
    void SetKind(TKSBrushKind value);

    const TDKPenData& GetDefaults() const { return Defaults; }
    TAlphaColor GetDefaultColor() const { return Defaults.Color; }
    int32_t GetDefaultWidth() const { return Defaults.Width; }
    TStrokeDash GetDefaultStrokeDash() const { return Defaults.StrokeDash; }
    TKSBrushKind GetDefaultKind() const { return Defaults.Kind; }
    // For owners during their creation (a palette colour, a wider pen): sets default and value.
    void SetDefaultColor(TAlphaColor value);
    void SetDefaults(const TDKPenData& defaults);

    void Assign(const TDKPersistent& source) override;

private:
    void Store(const TDKPenData& value);

    TDKPenData Data;
    TDKPenData Defaults;
};

// Fill settings: colour and kind (solid, clear or a hatch).
class TKSDisplayBrush : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayBrush(TDKPersistent* owner = nullptr, const TDKBrushData& defaults = {},
                             IDKLock* lock = nullptr);

    const TDKBrushData& GetData() const { return Data; }
    TAlphaColor GetColor() const { return Data.Color; }
    void SetColor(TAlphaColor value);
    TKSBrushKind GetKind() const { return Data.Kind; }
    void SetKind(TKSBrushKind value);

    const TDKBrushData& GetDefaults() const { return Defaults; }
    TAlphaColor GetDefaultColor() const { return Defaults.Color; }
    TKSBrushKind GetDefaultKind() const { return Defaults.Kind; }
    void SetDefaultColor(TAlphaColor value);
    void SetDefaults(const TDKBrushData& defaults);

    void Assign(const TDKPersistent& source) override;

private:
    void Store(const TDKBrushData& value);

    TDKBrushData Data;
    TDKBrushData Defaults;
};

// Text settings: family, size in points at 96 DPI (at least 1), style set and colour.
class TKSDisplayFont : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayFont(TDKPersistent* owner = nullptr, const TDKFontData& defaults = {},
                            IDKLock* lock = nullptr);

    const TDKFontData& GetData() const { return Data; }
    const std::string& GetFamily() const { return Data.Family; }
    void SetFamily(const std::string& value);
    double GetSize() const { return Data.Size; }
    void SetSize(double value);
    TFontStyles GetStyle() const { return Data.Style; }
    void SetStyle(TFontStyles value);
    TAlphaColor GetColor() const { return Data.Color; }
    void SetColor(TAlphaColor value);

    const TDKFontData& GetDefaults() const { return Defaults; }
    const std::string& GetDefaultFamily() const { return Defaults.Family; }
    double GetDefaultSize() const { return Defaults.Size; }
    TFontStyles GetDefaultStyle() const { return Defaults.Style; }
    TAlphaColor GetDefaultColor() const { return Defaults.Color; }
    void SetDefaultColor(TAlphaColor value);
    void SetDefaultSize(double value);
    void SetDefaults(const TDKFontData& defaults);

    void Assign(const TDKPersistent& source) override;

private:
    void Store(const TDKFontData& value);

    TDKFontData Data;
    TDKFontData Defaults;
};
