/*
 * Links a scope cursor to channels: each link holds one channel, or a pending index read before
 * the channels exist, and registers itself with that channel. Drawing a cursor walks its links and
 * has each visible channel on the cursor's axis report where its trace meets the cursor line; the
 * link draws a marker there and an optional label. A snapshot of the same crossings, in data
 * units, comes from KSSampleCrossings, which interpolates between consecutive samples. The cursor
 * reaches PopulateLink after loading, which resolves pending indices.
 */
#include "KSCursorChannelLink.h"

#include "axes/KSDisplayAxis.h"
#include "channels/KSChannelData.h"
#include "channels/KSScopeChannels.h"

#include <cmath>

namespace ks::detail {
namespace {

// Default colour of the crossing marker's pen and brush.
constexpr TAlphaColor MarkerColor = KSOpaque(0x0000FF);
// The label stands this far right of the crossing, one text height above it.
constexpr int32_t LabelOffset = 4;
// The channel label's font is this much smaller than a display label's.
constexpr double LabelSizeDrop = 2.0;

// Copies the values into a new shared buffer; an empty vector gives a buffer of count zero.
IKSRealBuffer ToBuffer(const std::vector<double>& values) {
    return std::make_shared<TKSRealBuffer>(values.data(), uint32_t(values.size()));
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// Walks the samples pairwise and records every point where along equals v, together with the
// fractional sample index and the interpolated other value. Example: along {0, 2}, other {10, 20},
// v = 1 gives t = 0.5, index 0.5, other 15. No samples give empty crossings.
TKSSampleCrossings KSSampleCrossings(const double* along, const double* other, uint32_t count, double v) {
    TKSSampleCrossings crossings;
    const auto add = [&](double index, double value) {
        crossings.Index.push_back(index);
        crossings.Along.push_back(v);
        crossings.Other.push_back(value);
    };
    for (uint32_t i = 0; i < count; ++i) {
        const double a = along[i];
        // A sample exactly on v is recorded once here; the segment test below is skipped for it.
        if (a == v) {
            add(i, other[i]);
            continue;
        }
        // The last sample has no following segment to test.
        if (i + 1 == count)
            break;
        const double b = along[i + 1];
        // Both bounds are strict, so a segment's end equal to v is left to the equality branch of
        // its own index, and a flat segment (a == b) never divides by zero.
        if ((a < v && v < b) || (b < v && v < a)) {
            const double t = (v - a) / (b - a);
            add(i + t, other[i] + t * (other[i + 1] - other[i]));
        }
    }
    return crossings;
}

// The vertical crossings run along x, so their Along values are x and Other are y; the horizontal
// crossings run along y, so the two are swapped.
TKSCursorChannelDataSnapshot::TKSCursorChannelDataSnapshot(IKSChannelDataSnapshot channelData,
                                                           TKSSampleCrossings vertical,
                                                           TKSSampleCrossings horizontal)
    : ChannelData(std::move(channelData)), VIndex(ToBuffer(vertical.Index)), VX(ToBuffer(vertical.Along)),
      VY(ToBuffer(vertical.Other)), HIndex(ToBuffer(horizontal.Index)), HX(ToBuffer(horizontal.Other)),
      HY(ToBuffer(horizontal.Along)) {}

// ---------------------------------------------------------------------------------------------
// Element channel link

TKSDisplayElementChannelLink::TKSDisplayElementChannelLink(TDKCollection& collection,
                                                           TKSScopeChannels& channels)
    : TKSDisplaySelectableCollectionItem(collection), Channels(channels) {}

// Leaves the channel's link list and lets the display drop any reference to this item.
TKSDisplayElementChannelLink::~TKSDisplayElementChannelLink() {
    if (Channel)
        Channel->RemoveElementLink(this);
    GetDisplay().ItemDestroyed(this);
}

// Clears any pending index even when the channel is unchanged; only the fields change under the
// lock, while the channels' link lists and the notifications are updated after it is released.
void TKSDisplayElementChannelLink::SetChannel(TKSScopeChannel* channel) {
    TKSScopeChannel* old = Channel;
    {
        TDKLockToken token = GetLock().ChangeToken();
        Pending = -1;
        if (channel == Channel)
            return;
        Channel = channel;
    }
    if (old)
        old->RemoveElementLink(this);
    if (channel)
        channel->AddElementLink(this);
    ChannelChanged(old);
    InvalidateItem();
}

// -1 while no channel is linked.
int32_t TKSDisplayElementChannelLink::GetChannelIndex() const {
    return Channel ? Channels.IndexOf(Channel) : -1;
}

// An index outside the channel list is ignored and the current channel stays.
void TKSDisplayElementChannelLink::SetChannelIndex(int32_t value) {
    if (value >= 0 && value < Channels.GetCount())
        SetChannel(Channels.GetItem(value));
}

// A channel going away unlinks only the links that hold it.
void TKSDisplayElementChannelLink::ChannelRemoved(TKSScopeChannel& channel) {
    if (Channel == &channel)
        SetChannel(nullptr);
}

// Resolves an index read before the channels existed, once they do.
void TKSDisplayElementChannelLink::PopulateLink() {
    if (!Channel && Pending >= 0)
        SetChannelIndex(Pending);
}

std::string TKSDisplayElementChannelLink::GetDisplayName() const {
    return Channel ? Channel->GetName() : TKSDisplaySelectableCollectionItem::GetDisplayName();
}

// Only the first index is used. SetChannel(nullptr) first resets Pending to -1. An index that does
// not resolve yet is kept as Pending for PopulateLink, so reading 3 with two channels loaded
// leaves Pending = 3.
void TKSDisplayElementChannelLink::ReadChannelIndex(const std::vector<int32_t>& indices) {
    SetChannel(nullptr);
    if (indices.empty())
        return;
    SetChannelIndex(indices[0]);
    if (!Channel)
        Pending = indices[0];
}

// Always written, so a link without a channel reads back without one.
std::optional<std::vector<int32_t>> TKSDisplayElementChannelLink::WriteChannelIndex() const {
    // An unresolved pending index is written back unchanged; with neither channel nor pending
    // index the value is -1.
    return std::vector<int32_t>{Channel ? GetChannelIndex() : Pending};
}

const TDKClassProperties& TKSDisplayElementChannelLink::Properties() {
    using T = TKSDisplayElementChannelLink;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplaySelectableCollectionItem>("TKSDisplayElementChannelLink")
            .DefineIntegers("ChannelIndex", &T::ReadChannelIndex, &T::WriteChannelIndex);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Crossing read-back

// The cursor's values become data units through the channel's own axes.
IKSCursorChannelDataSnapshot TKSDisplayCursorChannelLinkData::GetDrawDataSnapshot() const {
    // A link without a channel has no crossings to report.
    TKSScopeChannel* channel = Link.GetChannel();
    if (!channel)
        return nullptr;
    IKSChannelDataSnapshot data = channel->GetData()->GetDataSnapshot();
    const TKSRealBuffer& x = *data->GetXData();
    const TKSRealBuffer& y = *data->GetYData();
    // The shorter of the two buffers bounds the scan, so neither is read past its end.
    const uint32_t count = std::min(x.GetCount(), y.GetCount());
    const TKSScopeCursor& cursor = Link.GetCursor();
    TKSSampleCrossings vertical, horizontal;
    // The cursor's position is in scale ticks and goes to data units through the channel's axis; a
    // missing axis leaves that direction's crossings empty.
    if (cursor.HasVertical())
        if (const TKSDisplayAxis* axis = channel->GetAxisXAxis())
            vertical = KSSampleCrossings(x.GetRead(), y.GetRead(), count,
                                         axis->ScaleTickToData(cursor.GetPosition()->GetX()));
    if (cursor.HasHorizontal())
        if (const TKSDisplayAxis* axis = channel->GetAxisYAxis())
            horizontal = KSSampleCrossings(y.GetRead(), x.GetRead(), count,
                                           axis->ScaleTickToData(cursor.GetPosition()->GetY()));
    return std::make_shared<TKSCursorChannelDataSnapshot>(std::move(data), std::move(vertical),
                                                          std::move(horizontal));
}

// ---------------------------------------------------------------------------------------------
// Cursor channel link

TKSDisplayCursorChannelLink::TKSDisplayCursorChannelLink(TDKCollection& collection,
                                                         TKSScopeChannels& channels, TKSScopeCursor& cursor)
    : TKSDisplayElementChannelLink(collection, channels), Cursor(cursor),
      Pen(std::make_unique<TKSDisplayPen>(this, TDKPenData{MarkerColor, 1, sdSolid, bkSolid})),
      Brush(std::make_unique<TKSDisplayBrush>(this, TDKBrushData{MarkerColor, bkClear})),
      ChannelLabel(std::make_unique<TKSDisplayLabel>(this, false)),
      Data(std::make_unique<TKSDisplayCursorChannelLinkData>(*this)) {
    // The channel label's font defaults smaller than the display's.
    ChannelLabel->GetFont()->SetDefaultSize(ChannelLabel->GetFont()->GetDefaultSize() - LabelSizeDrop);
    // Any change to pen, brush or label repaints the link.
    const auto repaint = [this](TDKPersistentNotify*) { InvalidateItem(); };
    Pen->OnChange = repaint;
    Brush->OnChange = repaint;
    ChannelLabel->OnChange = repaint;
}

TKSDisplayCursorChannelLink::~TKSDisplayCursorChannelLink() = default;

// Draws one crossing marker at its pixel and, when the channel label is visible, its formatted
// text.
void TKSDisplayCursorChannelLink::DrawCrossing(TDKCanvas& canvas, const TKSIntersection& crossing, bool vLine,
                                               bool ghost) const {
    const TKSScopeChannel* channel = GetChannel();
    if (!channel)
        return;
    const int32_t x = crossing.Pixel.X;
    const int32_t y = crossing.Pixel.Y;
    // A ghost crossing keeps whatever pen and brush the caller selected.
    if (!ghost) {
        canvas.SelectPen(*Pen);
        canvas.SelectBrush(*Brush);
        // The channel's colour replaces both the pen's and the brush's colour.
        if (UseChannelColor) {
            canvas.SetPenColor(channel->GetColor());
            canvas.SetBrushColor(channel->GetColor());
        }
    }
    // The strokes run across the cursor's line: a horizontal line's are turned a quarter.
    TKSDisplayMarkerShape shape = Shape;
    if (!vLine && (Shape == msHorizontalStroke || Shape == msVerticalStroke))
        shape = Shape == msHorizontalStroke ? msVerticalStroke : msHorizontalStroke;
    KSDisplayMarkerDrawSize(canvas, x, y, shape, Size, false, false);
    if (!ChannelLabel->GetVisible())
        return;
    const TKSDisplayAxis* xAxis = channel->GetAxisXAxis();
    // The x value goes back to scale ticks for the label; the y value is passed as it is.
    const double xValue = xAxis ? xAxis->DataToScaleTick(crossing.XValue) : crossing.XValue;
    // The last argument is "%Y" on a vertical line and "%X" on a horizontal one, the coordinate
    // the line does not fix.
    const std::string text = GetDisplay().GetFormatLabelText(crossing.Pixel, xValue, crossing.YValue,
                                                             ChannelLabel->GetText(), vLine ? "%Y" : "%X");
    // Restores the canvas's font and brush once the label is drawn.
    TDKCanvasSave save(canvas);
    canvas.SelectFont(*ChannelLabel->GetFont());
    canvas.SetBrushKind(bkClear);
    // The label's top sits one text height above the crossing.
    canvas.TextOut(x + LabelOffset, y - canvas.TextHeight("Xg"), text);
}

const TDKClassProperties& TKSDisplayCursorChannelLink::Properties() {
    using T = TKSDisplayCursorChannelLink;
    // Built once on first call; the defaults are channel colour on, size 3 and an ellipse shape.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayElementChannelLink>("TKSDisplayCursorChannelLink")
            .Bool("UseChannelColor", &T::GetUseChannelColor, &T::SetUseChannelColor, true)
            .UInt32("Size", &T::GetSize, &T::SetSize, 3u)
            .Enum("Shape", &T::GetShape, &T::SetShape, msEllipse, KSDisplayMarkerShapeNames)
            .Object("Pen", &T::GetPen)
            .Object("Brush", &T::GetBrush)
            .Object("ChannelLabel", &T::GetChannelLabel);
    return table;
}

TKSDisplayCursorChannelLinks::TKSDisplayCursorChannelLinks(TKSDataDisplay& display,
                                                           TKSScopeChannels& channels, TKSScopeCursor& cursor)
    : TKSDisplayCollection(display, &cursor), Channels(channels), Cursor(cursor) {}

// Links unregister from their channels while they are destroyed.
TKSDisplayCursorChannelLinks::~TKSDisplayCursorChannelLinks() {
    // Each link's destructor removes it from its channel and notifies the display.
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayCursorChannelLinks::CreateItem() {
    return std::make_unique<TKSDisplayCursorChannelLink>(*this, Channels, Cursor);
}

// Creates an empty link and then assigns the channel, which registers the link with it.
TKSDisplayCursorChannelLink* TKSDisplayCursorChannelLinks::Add(TKSScopeChannel* channel) {
    TKSDisplayCursorChannelLink* link = Add();
    link->SetChannel(channel);
    return link;
}

// ---------------------------------------------------------------------------------------------
// Scope cursor

TKSScopeCursor::TKSScopeCursor(TDKCollection& collection, TKSScopeChannels& channels)
    : TKSDisplayCursor(collection),
      Channels(std::make_unique<TKSDisplayCursorChannelLinks>(GetDisplay(), channels, *this)) {}

TKSScopeCursor::~TKSScopeCursor() = default;

// Resolves the cursor's own pending references before those of its channel links.
void TKSScopeCursor::PopulateLink() {
    TKSDisplayCursor::PopulateLink();
    for (TKSDisplayCursorChannelLink* link : *Channels)
        link->PopulateLink();
}

// Only channels on the cursor's own axis are crossed; their crossings come in data units, one per
// pixel they fall on (a noisy trace may cross a line hundreds of thousands of times).
void TKSScopeCursor::DrawVChannelIntersections(TDKCanvas& canvas, double value, int32_t, bool ghost) {
    const TKSDisplayAxis* axis = GetXAxis();
    for (const TKSDisplayCursorChannelLink* link : *Channels) {
        TKSScopeChannel* channel = link->GetChannel();
        // Skips links whose channel is missing, hidden or on a different x axis; with no cursor
        // axis nothing is drawn.
        if (!axis || !channel || !channel->GetVisible() || channel->GetAxisXAxis() != axis)
            continue;
        // The channel reports each crossing it draws; the callback's flag is ignored.
        channel->CalcDrawnVIntersections(
            [&](const TKSIntersection& crossing, bool) { link->DrawCrossing(canvas, crossing, true, ghost); },
            axis->ScaleTickToData(value));
    }
}

void TKSScopeCursor::DrawHChannelIntersections(TDKCanvas& canvas, double value, int32_t, bool ghost) {
    const TKSDisplayAxis* axis = GetYAxis();
    for (const TKSDisplayCursorChannelLink* link : *Channels) {
        TKSScopeChannel* channel = link->GetChannel();
        // Same filter as for vertical lines, against the channel's y axis.
        if (!axis || !channel || !channel->GetVisible() || channel->GetAxisYAxis() != axis)
            continue;
        channel->CalcDrawnHIntersections([&](const TKSIntersection& crossing,
                                             bool) { link->DrawCrossing(canvas, crossing, false, ghost); },
                                         axis->ScaleTickToData(value));
    }
}

const TDKClassProperties& TKSScopeCursor::Properties() {
    using T = TKSScopeCursor;
    // The axis indices are exposed as properties but never stored.
    const auto never = [](const T&) { return false; };
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSDisplayCursor>("TKSScopeCursor")
                                                .Collection("Channels", &T::GetChannels)
                                                .Int32("XAxisIndex", &T::GetXAxisIndex, &T::SetXAxisIndex, 0)
                                                .StoredWhen(never)
                                                .Int32("YAxisIndex", &T::GetYAxisIndex, &T::SetYAxisIndex, 0)
                                                .StoredWhen(never);
    return table;
}

TKSScopeCursors::TKSScopeCursors(TKSDataDisplay& display, TKSScopeChannels& channels)
    : TKSDisplayCursors(display), Channels(channels) {}

// Every new cursor shares the collection's channel list.
std::unique_ptr<TDKCollectionItem> TKSScopeCursors::CreateItem() {
    return std::make_unique<TKSScopeCursor>(*this, Channels);
}
