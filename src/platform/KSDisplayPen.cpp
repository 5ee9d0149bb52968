/*
 * Defines the pens, brushes and fonts as persistent settings built on one template. Each setting
 * holds its current Data beside the Defaults its owner gave. Single-field setters go through
 * GetSetter. Whole-set changes (SetDefaults, Assign) go through Store, which compares and replaces
 * the entire set under the change token and then runs Changed once. The property tables read each
 * default from the instance through its GetDefault getters.
 */
#include "KSDisplayPen.h"

namespace ks::detail {

// The lower bounds that SetWidth and SetSize hand to SetterMin.
constexpr int32_t MinPenWidth = 1;
constexpr double MinFontSize = 1.0;

} // namespace ks::detail

using namespace ks::detail;

// Identifier lists that the Enum and Set properties below use to name values in a form.
const TDKIdentifiers KSStrokeDashNames = {"sdSolid", "sdDash", "sdDot", "sdDashDot", "sdDashDotDot"};

const TDKIdentifiers KSBrushKindNames = {"bkSolid",     "bkClear",     "bkHorizontal", "bkVertical",
                                         "bkFDiagonal", "bkBDiagonal", "bkCross",      "bkDiagCross"};

namespace {
const TDKIdentifiers FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
} // namespace

// Defaults are the ones the owner gave at creation, so only what the user changed is stored.
const TDKClassProperties& TKSDisplayPen::Properties() {
    using T = TKSDisplayPen;
    // The pen's Kind uses the brush kind identifiers, so a pen and a brush name their kinds alike.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayPen")
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor)
            .Int32("Width", &T::GetWidth, &T::SetWidth, &T::GetDefaultWidth)
            .Enum("StrokeDash", &T::GetStrokeDash, &T::SetStrokeDash, &T::GetDefaultStrokeDash,
                  KSStrokeDashNames)
            .Enum("Kind", &T::GetKind, &T::SetKind, &T::GetDefaultKind, KSBrushKindNames);
    return table;
}

const TDKClassProperties& TKSDisplayBrush::Properties() {
    using T = TKSDisplayBrush;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayBrush")
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor)
            .Enum("Kind", &T::GetKind, &T::SetKind, &T::GetDefaultKind, KSBrushKindNames);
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

// Defaults change first, and Store then replaces the whole current set with them. Any value
// changed earlier on another field is lost as well. Changed runs only if the result differs from
// the current data.
template <class TData> void TKSDrawingToolSettings<TData>::SetDefaults(const TData& defaults) {
    Defaults = defaults;
    Store(defaults);
}

template <class TData> void TKSDrawingToolSettings<TData>::Assign(const TDKPersistent& source) {
    // Only a source of the same instantiation is copied, and only its current Data, not its
    // Defaults. A brush given to a pen falls to the base Assign.
    if (auto* tool = dynamic_cast<const TKSDrawingToolSettings*>(&source))
        Store(tool->Data);
    else
        TDKPersistentNotify::Assign(source);
}

// Compares and stores under the change token, so a whole set changes at most once.
template <class TData> void TKSDrawingToolSettings<TData>::Store(const TData& value) {
    {
        // The token is scoped to this block, so Changed runs after it is released. An equal set
        // returns early with no notification.
        TDKLockToken token = GetLock().ChangeToken();
        if (Data == value)
            return;
        Data = value;
    }
    Changed();
}

// Explicit instantiations that the extern template declarations in the header rely on.
template class TKSDrawingToolSettings<TDKPenData>;
template class TKSDrawingToolSettings<TDKBrushData>;
template class TKSDrawingToolSettings<TDKFontData>;

TKSDisplayPen::TKSDisplayPen(TDKPersistent* owner, const TDKPenData& defaults, IDKLock* lock)
    : TKSDrawingToolSettings(owner, defaults, lock) {}

void TKSDisplayPen::SetWidth(int32_t value) {
    // Holds the width to at least MinPenWidth.
    GetSetter().SetterMin(Data.Width, value, MinPenWidth, ChangeAction());
}

void TKSDisplayPen::SetStrokeDash(TStrokeDash value) {
    GetSetter().Setter(Data.StrokeDash, value, ChangeAction());
}

void TKSDisplayPen::SetKind(TKSBrushKind value) {
    GetSetter().Setter(Data.Kind, value, ChangeAction());
}

TKSDisplayBrush::TKSDisplayBrush(TDKPersistent* owner, const TDKBrushData& defaults, IDKLock* lock)
    : TKSDrawingToolSettings(owner, defaults, lock) {}

void TKSDisplayBrush::SetKind(TKSBrushKind value) {
    GetSetter().Setter(Data.Kind, value, ChangeAction());
}

TKSDisplayFont::TKSDisplayFont(TDKPersistent* owner, const TDKFontData& defaults, IDKLock* lock)
    : TKSDrawingToolSettings(owner, defaults, lock) {}

void TKSDisplayFont::SetFamily(const std::string& value) {
    GetSetter().Setter(Data.Family, value, ChangeAction());
}

void TKSDisplayFont::SetSize(double value) {
    // Holds the size to at least MinFontSize.
    GetSetter().SetterMin(Data.Size, value, MinFontSize, ChangeAction());
}

void TKSDisplayFont::SetStyle(TFontStyles value) {
    GetSetter().Setter(Data.Style, value, ChangeAction());
}

void TKSDisplayFont::SetDefaultSize(double value) {
    // Copies the defaults and changes only the size. SetDefaults then resets every current font
    // field to those defaults. For example, a user-set size 12 with SetDefaultSize(10) ends at 10
    // and runs Changed once.
    TDKFontData defaults = Defaults;
    defaults.Size = value;
    SetDefaults(defaults);
}
