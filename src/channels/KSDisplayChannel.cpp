#include "KSDisplayChannel.h"

#include "display/KSDataDisplay.h"

TKSDisplayChannel::TKSDisplayChannel(TDKCollection& collection)
    : TKSOptionalDisplayCollectionItem(collection), Points(std::make_unique<TKSScopePoints>(GetDisplay())),
      Axes(GetDisplay(), GetLock(), [this] { AxesRebound(); }) {}

TKSDisplayChannel::~TKSDisplayChannel() = default;

void TKSDisplayChannel::SetPoints(const TKSScopePoints* value) {
    if (!value)
        return;
    Points->Assign(*value);
    InvalidateItem();
}

TKSPlotStyle TKSDisplayChannel::GetPlotStyle() const {
    TKSPlotStyle style;
    style.Color = Color;
    style.Width = Width;
    style.StrokeDash = StrokeDash;
    style.Mode = ChannelMode;
    style.Points = Points->GetStyle();
    return style;
}

bool TKSDisplayChannel::CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) {
    KSCustomLegendDraw(canvas, GetPlotStyle(), x, y);
    return true;
}

void TKSDisplayChannel::InitColor(TAlphaColor value) {
    TDKLockToken token = GetLock().ChangeToken();
    Color = DefaultColor = value;
}

void TKSDisplayChannel::Assign(const TDKPersistent& source) {
    if (const auto* other = dynamic_cast<const TKSDisplayChannel*>(&source)) {
        CopyProperties(source, Properties());
        SetPoints(other->GetPoints());
    } else
        TKSOptionalDisplayCollectionItem::Assign(source);
}

void TKSDisplayChannel::CopyProperties(const TDKPersistent& source, const TDKClassProperties& table) {
    for (const TDKPropertyInfo& p : table.GetProperties())
        if (p.IsPlain())
            p.Set(*this, p.Get(source));
}

const TDKClassProperties& TKSDisplayChannel::Properties() {
    using T = TKSDisplayChannel;
    // Name and Color are always stored: the name and palette colour a channel is made with
    // depend on the channels and pins made before it, which a form read in another history need
    // not repeat; and an empty name, the declared default, would read back as a made name.
    const auto always = [](const T&) { return true; };
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalDisplayCollectionItem>("TKSDisplayChannel")
            .StoredWhen("Name", always)
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor)
            .StoredWhen(always)
            .Int32("Width", &T::GetWidth, &T::SetWidth, 1)
            .Object("Points", &T::GetPoints)
            .Enum("ChannelMode", &T::GetChannelMode, &T::SetChannelMode, cmLine, KSScopeChannelModeNames)
            .Cursor("MouseCursor", &T::GetMouseCursor, &T::SetMouseCursor, 0)
            .Enum("StrokeDash", &T::GetStrokeDash, &T::SetStrokeDash, sdSolid, KSStrokeDashNames)
            .DefineIntegers("AxisIndex_", &T::ReadAxisIndices, &T::WriteAxisIndices);
    return table;
}
