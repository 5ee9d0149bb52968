#include "KSDisplayChannel.h"

#include "display/KSDataDisplay.h"

#include <algorithm>

TKSDisplayChannel::TKSDisplayChannel(TDKCollection& collection)
    : TKSOptionalDisplayCollectionItem(collection), Points(std::make_unique<TKSScopePoints>(GetDisplay())) {
    X.Axis = AxisAt(adX, 0);
    Y.Axis = AxisAt(adY, 0);
}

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

TKSDisplayView* TKSDisplayChannel::AxisAt(TDirection direction, int32_t index) const {
    return direction == adX ? GetDisplay().GetXAxisAt(index) : GetDisplay().GetYAxisAt(index);
}

void TKSDisplayChannel::SetXAxis(TKSDisplayView* axis) {
    SetAxis(adX, axis);
}

void TKSDisplayChannel::SetYAxis(TKSDisplayView* axis) {
    SetAxis(adY, axis);
}

void TKSDisplayChannel::SetAxis(TDirection direction, TKSDisplayView* axis) {
    TKSDisplayView* bound = axis ? axis : AxisAt(direction, 0);
    {
        TDKLockToken token = GetLock().ChangeToken();
        TBinding& binding = Binding(direction);
        if (bound == binding.Axis)
            return;
        binding.Axis = bound;
        binding.Pending = 0;
    }
    AxesRebound();
    GetDisplay().InvalidateRecalc();
}

int32_t TKSDisplayChannel::GetAxisIndex(const TBinding& binding) const {
    if (!binding.Axis)
        return binding.Pending;
    return std::max(0, GetDisplay().IndexOfAxis(binding.Axis));
}

int32_t TKSDisplayChannel::GetXAxisIndex() const {
    return GetAxisIndex(X);
}

int32_t TKSDisplayChannel::GetYAxisIndex() const {
    return GetAxisIndex(Y);
}

void TKSDisplayChannel::SetXAxisIndex(int32_t value) {
    if (TKSDisplayView* axis = value >= 0 ? AxisAt(adX, value) : nullptr)
        SetAxis(adX, axis);
}

void TKSDisplayChannel::SetYAxisIndex(int32_t value) {
    if (TKSDisplayView* axis = value >= 0 ? AxisAt(adY, value) : nullptr)
        SetAxis(adY, axis);
}

void TKSDisplayChannel::RemoveAxis(TKSDisplayView* axis) {
    if (!axis)
        return;
    if (Y.Axis == axis)
        SetAxis(adY, nullptr);
    else if (X.Axis == axis)
        SetAxis(adX, nullptr);
}

void TKSDisplayChannel::PopulateLink() {
    for (TDirection direction : {adY, adX})
        if (Binding(direction).Pending > 0)
            ReadAxisIndex(direction, Binding(direction).Pending);
}

void TKSDisplayChannel::ReadAxisIndex(TDirection direction, int32_t index) {
    SetAxis(direction, nullptr);
    if (TKSDisplayView* axis = index >= 0 ? AxisAt(direction, index) : nullptr)
        SetAxis(direction, axis);
    else
        Binding(direction).Pending = std::max(0, index);
}

void TKSDisplayChannel::ReadAxisIndices(const std::vector<int32_t>& indices) {
    if (!indices.empty())
        ReadAxisIndex(adY, indices[0]);
    if (indices.size() > 1)
        ReadAxisIndex(adX, indices[1]);
}

std::optional<std::vector<int32_t>> TKSDisplayChannel::WriteAxisIndices() const {
    const int32_t y = GetYAxisIndex();
    const int32_t x = GetXAxisIndex();
    if (y == 0 && x == 0)
        return std::nullopt;
    return std::vector<int32_t>{y, x};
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
