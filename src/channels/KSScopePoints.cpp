/*
 * Builds a channel's point settings with an owned brush and pen, both starting from the same
 * colour value. An edit to either of them repaints the display. Assign copies the settings from
 * another instance. GetStyle bundles them for plotting, and Properties registers the streamed
 * properties with defaults equal to the member initialisers.
 */
#include "KSScopePoints.h"

TKSScopePoints::TKSScopePoints(TKSDataDisplay& display)
    : TKSDisplayPersistent(display), Brush(std::make_unique<TKSDisplayBrush>(this, TDKBrushData{0xFFFF0000})),
      Pen(std::make_unique<TKSDisplayPen>(this, TDKPenData{0xFFFF0000})) {
    // The brush and pen are owned members, so these handlers die with this object; an edit made
    // directly on the pen or brush still repaints.
    Brush->OnChange = [this](TDKPersistentNotify*) { InvalidateDisplay(); };
    Pen->OnChange = [this](TDKPersistentNotify*) { InvalidateDisplay(); };
}

TKSScopePoints::~TKSScopePoints() = default;

// A null value leaves the brush as it is; otherwise the settings are copied in, and the given
// object is not kept.
void TKSScopePoints::SetBrush(const TKSDisplayBrush* value) {
    if (value)
        Brush->Assign(*value);
}

void TKSScopePoints::SetPen(const TKSDisplayPen* value) {
    if (value)
        Pen->Assign(*value);
}

TKSPlotPointsStyle TKSScopePoints::GetStyle() const {
    return {Visible, Shape, Size, UseChannelColor, Pen->GetData(), Brush->GetData()};
}

// Copies through the setters, so each changed value repaints and a Visible change also runs
// VisibleChanged; another source type goes to the base Assign.
void TKSScopePoints::Assign(const TDKPersistent& source) {
    const auto* other = dynamic_cast<const TKSScopePoints*>(&source);
    if (!other)
        return TKSDisplayPersistent::Assign(source);
    SetVisible(other->Visible);
    SetShape(other->Shape);
    SetSize(other->Size);
    SetUseChannelColor(other->UseChannelColor);
    Brush->Assign(*other->Brush);
    Pen->Assign(*other->Pen);
}

// Brush and Pen are listed with getters only: they are edited in place, never replaced.
const TDKClassProperties& TKSScopePoints::Properties() {
    using T = TKSScopePoints;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayPersistent>("TKSScopePoints")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, false)
            .Enum("Shape", &T::GetShape, &T::SetShape, psCircle, KSScopePointsShapeNames)
            .UInt32("Size", &T::GetSize, &T::SetSize, 3u)
            .Bool("UseChannelColor", &T::GetUseChannelColor, &T::SetUseChannelColor, true)
            .Object("Brush", &T::GetBrush)
            .Object("Pen", &T::GetPen);
    return table;
}

// No properties of its own: the table only names the class over the inherited ones.
const TDKClassProperties& TKSScopeZonePoints::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSScopeZonePoints, TKSScopePoints>("TKSScopeZonePoints");
    return table;
}
