#include "KSDisplayPen.h"

namespace ks::detail {

constexpr int32_t MinPenWidth = 1;
constexpr double MinFontSize = 1.0;

// Stores a whole value set under the change token and reports whether anything differed, so an
// Assign or a new default set runs the change action once.
template <class TData> bool StoreData(IDKLock& lock, TData& field, const TData& value) {
    TDKLockToken token = lock.ChangeToken();
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace ks::detail

using namespace ks::detail;

const TDKIdentifiers KSStrokeDashNames = {"sdSolid", "sdDash", "sdDot", "sdDashDot", "sdDashDotDot"};

namespace {
const TDKIdentifiers BrushKindNames = {"bkSolid",     "bkClear",     "bkHorizontal", "bkVertical",
                                       "bkFDiagonal", "bkBDiagonal", "bkCross",      "bkDiagCross"};
const TDKIdentifiers FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
} // namespace

// Defaults are the ones the owner gave at creation, so only what the user changed is stored.
const TDKClassProperties& TKSDisplayPen::Properties() {
    using T = TKSDisplayPen;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayPen")
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor)
            .Int32("Width", &T::GetWidth, &T::SetWidth, &T::GetDefaultWidth)
            .Enum("StrokeDash", &T::GetStrokeDash, &T::SetStrokeDash, &T::GetDefaultStrokeDash,
                  KSStrokeDashNames)
            .Enum("Kind", &T::GetKind, &T::SetKind, &T::GetDefaultKind, BrushKindNames);
    return table;
}

const TDKClassProperties& TKSDisplayBrush::Properties() {
    using T = TKSDisplayBrush;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayBrush")
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor)
            .Enum("Kind", &T::GetKind, &T::SetKind, &T::GetDefaultKind, BrushKindNames);
    return table;
}

const TDKClassProperties& TKSDisplayFont::Properties() {
    using T = TKSDisplayFont;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayFont")
            .String("Family", &T::GetFamily, &T::SetFamily, &T::GetDefaultFamily)
            .Double("Size", &T::GetSize, &T::SetSize, &T::GetDefaultSize)
            .Set("Style", &T::GetStyle, &T::SetStyle, &T::GetDefaultStyle, FontStyleNames)
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor);
    return table;
}

TKSDisplayPen::TKSDisplayPen(TDKPersistent* owner, const TDKPenData& defaults, IDKLock* lock)
    : TDKPersistentNotify(owner, lock), Data(defaults), Defaults(defaults) {}

void TKSDisplayPen::SetColor(TAlphaColor value) {
    GetSetter().Setter(Data.Color, value, ChangeAction());
}

void TKSDisplayPen::SetWidth(int32_t value) {
    GetSetter().SetterMin(Data.Width, value, MinPenWidth, ChangeAction());
}

void TKSDisplayPen::SetStrokeDash(TStrokeDash value) {
    GetSetter().Setter(Data.StrokeDash, value, ChangeAction());
}

void TKSDisplayPen::SetKind(TKSBrushKind value) {
    GetSetter().Setter(Data.Kind, value, ChangeAction());
}

void TKSDisplayPen::SetDefaultColor(TAlphaColor value) {
    TDKPenData defaults = Defaults;
    defaults.Color = value;
    SetDefaults(defaults);
}

void TKSDisplayPen::SetDefaults(const TDKPenData& defaults) {
    Defaults = defaults;
    Store(defaults);
}

void TKSDisplayPen::Assign(const TDKPersistent& source) {
    if (auto* pen = dynamic_cast<const TKSDisplayPen*>(&source))
        Store(pen->Data);
    else
        TDKPersistentNotify::Assign(source);
}

void TKSDisplayPen::Store(const TDKPenData& value) {
    if (StoreData(GetLock(), Data, value))
        Changed();
}

TKSDisplayBrush::TKSDisplayBrush(TDKPersistent* owner, const TDKBrushData& defaults, IDKLock* lock)
    : TDKPersistentNotify(owner, lock), Data(defaults), Defaults(defaults) {}

void TKSDisplayBrush::SetColor(TAlphaColor value) {
    GetSetter().Setter(Data.Color, value, ChangeAction());
}

void TKSDisplayBrush::SetKind(TKSBrushKind value) {
    GetSetter().Setter(Data.Kind, value, ChangeAction());
}

void TKSDisplayBrush::SetDefaultColor(TAlphaColor value) {
    TDKBrushData defaults = Defaults;
    defaults.Color = value;
    SetDefaults(defaults);
}

void TKSDisplayBrush::SetDefaults(const TDKBrushData& defaults) {
    Defaults = defaults;
    Store(defaults);
}

void TKSDisplayBrush::Assign(const TDKPersistent& source) {
    if (auto* brush = dynamic_cast<const TKSDisplayBrush*>(&source))
        Store(brush->Data);
    else
        TDKPersistentNotify::Assign(source);
}

void TKSDisplayBrush::Store(const TDKBrushData& value) {
    if (StoreData(GetLock(), Data, value))
        Changed();
}

TKSDisplayFont::TKSDisplayFont(TDKPersistent* owner, const TDKFontData& defaults, IDKLock* lock)
    : TDKPersistentNotify(owner, lock), Data(defaults), Defaults(defaults) {}

void TKSDisplayFont::SetFamily(const std::string& value) {
    GetSetter().Setter(Data.Family, value, ChangeAction());
}

void TKSDisplayFont::SetSize(double value) {
    GetSetter().SetterMin(Data.Size, value, MinFontSize, ChangeAction());
}

void TKSDisplayFont::SetStyle(TFontStyles value) {
    GetSetter().Setter(Data.Style, value, ChangeAction());
}

void TKSDisplayFont::SetColor(TAlphaColor value) {
    GetSetter().Setter(Data.Color, value, ChangeAction());
}

void TKSDisplayFont::SetDefaultColor(TAlphaColor value) {
    TDKFontData defaults = Defaults;
    defaults.Color = value;
    SetDefaults(defaults);
}

void TKSDisplayFont::SetDefaultSize(double value) {
    TDKFontData defaults = Defaults;
    defaults.Size = value;
    SetDefaults(defaults);
}

void TKSDisplayFont::SetDefaults(const TDKFontData& defaults) {
    Defaults = defaults;
    Store(defaults);
}

void TKSDisplayFont::Assign(const TDKPersistent& source) {
    if (auto* font = dynamic_cast<const TKSDisplayFont*>(&source))
        Store(font->Data);
    else
        TDKPersistentNotify::Assign(source);
}

void TKSDisplayFont::Store(const TDKFontData& value) {
    if (StoreData(GetLock(), Data, value))
        Changed();
}
