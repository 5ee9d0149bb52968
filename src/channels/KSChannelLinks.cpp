/*
 * Turns two channels' plot points into a filled zone or bars and keeps a link bound to its two
 * channels. The point helpers are pure: the outline, or the per-column envelope for reduced
 * traces, and the bar rectangles. TKSDisplayChannelLink attaches its two ends through Bind, which
 * also registers the link in each channel's element-link list. When a bound channel goes away,
 * ChannelRemoved marks that end lost and ChannelDeleted rebinds it to a neighbouring channel.
 * Indices read from a form before their channels exist wait as pending values until PopulateLink.
 * TKSDisplayChannelLinks forwards drawing, deletion and populate calls to each of its links.
 */
#include "KSChannelLinks.h"

#include "KSScopeChannels.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSHighlightInfo.h"

#include <algorithm>
#include <limits>
#include <string>

namespace ks::detail {
namespace {

// The brush colour a new link starts with.
constexpr TAlphaColor LinkColor = 0xFFFF0000;
// The highlighted zone's outline; given as RGB only, read as opaque.
constexpr TAlphaColor ZoneHighlightColor = 0xFF00FF00;
// The pen width of the zone's highlight outline, drawn under the fill so the thin fill pen leaves
// its outer part showing.
constexpr int32_t HighlightWidth = 3;
// The legend sample: 13 pixels wide, from 4 above to 5 below the row; bars 5 wide in its middle.
constexpr int32_t LegendWidth = 13;
constexpr int32_t LegendAbove = 4;
constexpr int32_t LegendBelow = 5;
constexpr int32_t LegendBarLeft = 4;
constexpr int32_t LegendBarRight = 9;
// More columns than any view has: the traces' pixels are clamped far outside it.
constexpr int64_t MaxEnvelopeColumns = 1 << 16;

// Plot coordinates (x along the X axis) to the screen's: a vertical display exchanges them.
TPoint ToScreen(TPoint p, bool vertical) {
    return vertical ? TPoint{p.Y, p.X} : p;
}

// Exchanges the edges the same way as the point overload: {1, 2, 3, 4} becomes {2, 1, 4, 3}.
TRect ToScreen(const TRect& r, bool vertical) {
    return vertical ? TRect{r.Top, r.Left, r.Bottom, r.Right} : r;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// In the enum's order; Properties stores ChannelLinkMode by these names.
const TDKIdentifiers KSScopeChannelLinkModeNames = {"clmZone", "clmBar"};

// The polygon closes from the second trace's first point back to the first trace's first point.
// For example, first (0,0),(1,1) and second (0,5),(1,6) give (0,0),(1,1),(1,6),(0,5). Two empty
// inputs give an empty outline.
std::vector<TPoint> KSChannelLinkOutline(const std::vector<TPoint>& first,
                                         const std::vector<TPoint>& second) {
    std::vector<TPoint> outline(first);
    outline.insert(outline.end(), second.rbegin(), second.rend());
    return outline;
}

// The first pass finds the column span and the second takes each column's least and greatest y
// over both traces. For example, first (0,2),(0,8),(1,3) and second (0,5),(2,4) give tops 2,3,4
// and bottoms 8,3,4, so the outline is (0,2),(1,3),(2,4),(2,4),(1,3),(0,8).
std::vector<TPoint> KSChannelLinkEnvelope(const std::vector<TPoint>& first,
                                          const std::vector<TPoint>& second) {
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    for (const std::vector<TPoint>* trace : {&first, &second})
        for (const TPoint& p : *trace) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
        }
    // left > right only when both traces are empty. The difference is taken in 64 bits so that a
    // span across the whole int32 range cannot overflow.
    if (left > right || int64_t(right) - left >= MaxEnvelopeColumns)
        return {};
    // Index c stands for column left + c.
    const size_t columns = size_t(right - left) + 1;
    std::vector<int32_t> top(columns, std::numeric_limits<int32_t>::max());
    std::vector<int32_t> bottom(columns, std::numeric_limits<int32_t>::min());
    for (const std::vector<TPoint>* trace : {&first, &second})
        for (const TPoint& p : *trace) {
            const size_t c = size_t(p.X - left);
            top[c] = std::min(top[c], p.Y);
            bottom[c] = std::max(bottom[c], p.Y);
        }
    std::vector<TPoint> outline;
    outline.reserve(2 * columns);
    // A column no point fell in keeps its sentinels (top > bottom), so it adds no point to either
    // edge.
    for (size_t c = 0; c < columns; ++c)
        if (top[c] <= bottom[c])
            outline.push_back({left + int32_t(c), top[c]});
    // Counts down from columns - 1 to 0 without wrapping the unsigned index.
    for (size_t c = columns; c-- > 0;)
        if (top[c] <= bottom[c])
            outline.push_back({left + int32_t(c), bottom[c]});
    return outline;
}

// Only the first trace's x is used; the second trace contributes only its height. Points beyond
// the shorter list get no bar. For example, width 5 with first (10,20) and second (10,8) gives {8,
// 8, 13, 20}. An even width of 4 at x 10 spans 8 to 12.
std::vector<TRect> KSChannelLinkBars(const std::vector<TPoint>& first, const std::vector<TPoint>& second,
                                     int32_t width) {
    std::vector<TRect> bars;
    const size_t count = std::min(first.size(), second.size());
    bars.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const int32_t left = first[i].X - width / 2;
        bars.push_back(
            {left, std::min(first[i].Y, second[i].Y), left + width, std::max(first[i].Y, second[i].Y)});
    }
    return bars;
}

// The brush's OnChange redraws the link, so editing the brush's colour or kind shows at once.
TKSDisplayChannelLink::TKSDisplayChannelLink(TDKCollection& collection, TKSScopeChannels& channels)
    : TKSOptionalDisplayCollectionItem(collection), Channels(channels),
      Brush(std::make_unique<TKSDisplayBrush>(this, TDKBrushData{LinkColor, bkSolid})) {
    Brush->OnChange = [this](TDKPersistentNotify*) { InvalidateItem(); };
}

// The link leaves each bound channel's list before the display is told the item is gone.
TKSDisplayChannelLink::~TKSDisplayChannelLink() {
    for (TKSScopeChannel* channel : {First, Second})
        if (channel)
            channel->RemoveElementLink(this);
    GetDisplay().ItemDestroyed(this);
}

// Takes the new end and clears its pending index under the display's change token, so an explicit
// set overrides an index still waiting from a form. The channels' link lists are updated after the
// token is released. Setting the channel an end already has only clears the pending index.
void TKSDisplayChannelLink::Bind(TKSScopeChannel*& end, int32_t& pending, TKSScopeChannel* channel) {
    TKSScopeChannel* old = end;
    {
        TDKLockToken token = GetLock().ChangeToken();
        pending = -1;
        if (channel == end)
            return;
        end = channel;
    }
    // One channel may be both ends: it keeps the link while either holds it.
    if (old && old != First && old != Second)
        old->RemoveElementLink(this);
    if (channel)
        channel->AddElementLink(this);
    InvalidateItem();
}

// IndexOf finds the bound channel's current position, which changes as channels before it are
// deleted.
int32_t TKSDisplayChannelLink::GetFirstChannelIndex() const {
    return First ? Channels.IndexOf(First) : -1;
}

int32_t TKSDisplayChannelLink::GetSecondChannelIndex() const {
    return Second ? Channels.IndexOf(Second) : -1;
}

// Indices outside 0 ... count - 1, including -1, are ignored, so an end cannot be unbound through
// its index.
void TKSDisplayChannelLink::SetFirstChannelIndex(int32_t value) {
    if (value >= 0 && value < Channels.GetCount())
        SetFirstChannel(Channels.GetItem(value));
}

void TKSDisplayChannelLink::SetSecondChannelIndex(int32_t value) {
    if (value >= 0 && value < Channels.GetCount())
        SetSecondChannel(Channels.GetItem(value));
}

// A link also needs two distinct channels to draw; Draw checks that.
bool TKSDisplayChannelLink::IsVisible() const {
    return GetVisible() && First && Second && First->GetVisible() && Second->GetVisible();
}

// If one channel is both ends, both ends become lost and are rebound by ChannelDeleted.
void TKSDisplayChannelLink::ChannelRemoved(TKSScopeChannel& channel) {
    if (First == &channel) {
        First = nullptr;
        FirstLost = true;
    }
    if (Second == &channel) {
        Second = nullptr;
        SecondLost = true;
    }
}

// First is replaced before Second, so when both were lost, Second avoids the channel First has
// just taken.
void TKSDisplayChannelLink::ChannelDeleted(int32_t index) {
    Replace(First, FirstLost, index);
    Replace(Second, SecondLost, index);
}

// The channels after the deleted one now start at its index.
void TKSDisplayChannelLink::Replace(TKSScopeChannel*& end, bool& lost, int32_t index) {
    // Only an end emptied by ChannelRemoved is rebound; an end unbound on purpose stays empty.
    if (!lost)
        return;
    lost = false;
    // If the other end was also lost, other is still null here and any channel qualifies.
    const TKSScopeChannel* other = &end == &First ? Second : First;
    // For example, with channels A, B, C, D and a link from B to D, deleting B (index 1) leaves A,
    // C, D. The search from index 1 finds C, which is not D, so First becomes C. When the deleted
    // channel was the last one, index equals count and the search wraps to the start. If no
    // channel qualifies, found stays null and the end is unbound.
    const int32_t count = Channels.GetCount();
    TKSScopeChannel* found = nullptr;
    for (int32_t i = index; i < count && !found; ++i)
        if (Channels.GetItem(i) != other)
            found = Channels.GetItem(i);
    for (int32_t i = 0; i < std::min(index, count) && !found; ++i)
        if (Channels.GetItem(i) != other)
            found = Channels.GetItem(i);
    if (&end == &First)
        SetFirstChannel(found);
    else
        SetSecondChannel(found);
}

// Pending indices are only consumed by a successful set; an index still out of range stays
// pending.
void TKSDisplayChannelLink::PopulateLink() {
    if (!First && PendingFirst >= 0)
        SetFirstChannelIndex(PendingFirst);
    if (!Second && PendingSecond >= 0)
        SetSecondChannelIndex(PendingSecond);
}

// Unbinding both ends first also clears both pending values, so a form's indices replace any
// earlier ones. An index with no channel yet becomes pending.
void TKSDisplayChannelLink::ReadChannelIndices(const std::vector<int32_t>& indices) {
    SetFirstChannel(nullptr);
    SetSecondChannel(nullptr);
    if (!indices.empty()) {
        SetFirstChannelIndex(indices[0]);
        if (!First)
            PendingFirst = indices[0];
    }
    if (indices.size() > 1) {
        SetSecondChannelIndex(indices[1]);
        if (!Second)
            PendingSecond = indices[1];
    }
}

// Always written, so a link without its channels reads back without them.
std::optional<std::vector<int32_t>> TKSDisplayChannelLink::WriteChannelIndices() const {
    // An unbound end writes its pending index, or -1 when there is none. This lets a form saved
    // before its channels were resolved keep their indices.
    return std::vector<int32_t>{First ? GetFirstChannelIndex() : PendingFirst,
                                Second ? GetSecondChannelIndex() : PendingSecond};
}

// Highlighting from the legend and highlighting from the mouse are each honoured only when the
// display's channel-link highlighting allows that source.
bool TKSDisplayChannelLink::GetHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    if (!info || !highlighting)
        return false;
    const TKSChannelItemHighlighting& kind = *highlighting->GetChannelLinks();
    return (info->LegendItem == this && kind.GetHiglightFromLegend()) ||
           (info->Item == this && kind.GetHiglightFromMouse());
}

// Only the legend highlight is set here. Clearing it empties LegendItem even when another item
// holds it.
void TKSDisplayChannelLink::SetHighlighted(bool value) {
    TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    if (!info || !highlighting)
        return;
    if (!value)
        info->LegendItem = nullptr;
    else if (highlighting->GetChannelLinks()->GetHiglightFromLegend())
        info->LegendItem = this;
    InvalidateItem();
}

// FirstPoints and SecondPoints are reused member buffers that the channels fill. Image output
// never draws the highlight.
void TKSDisplayChannelLink::Draw(TDKCanvas& canvas, const TRect& rect, bool ForImage) {
    if (!IsVisible() || First == Second)
        return;
    First->GetPlotPoints(rect, ForImage, FirstPoints);
    Second->GetPlotPoints(rect, ForImage, SecondPoints);
    if (FirstPoints.empty() || SecondPoints.empty())
        return;
    const bool highlighted = !ForImage && GetHighlighted();
    TDKCanvasSave save(canvas);
    const bool vertical = GetDisplay().IsVertical();
    if (Mode == clmZone) {
        // The envelope is used if either trace is reduced. It falls back to the plain outline when
        // it comes back empty because the traces span too many columns.
        const bool reduced =
            First->GetPlotCache().GetWindow().IsReduced() || Second->GetPlotCache().GetWindow().IsReduced();
        std::vector<TPoint> outline;
        if (reduced)
            outline = KSChannelLinkEnvelope(FirstPoints, SecondPoints);
        if (outline.empty())
            outline = KSChannelLinkOutline(FirstPoints, SecondPoints);
        for (TPoint& p : outline)
            p = ToScreen(p, vertical);
        // The thick highlight outline is drawn unfilled first. The fill with its 1-pixel pen in
        // the brush colour then covers the inner part of it.
        if (highlighted) {
            canvas.SetPen({ZoneHighlightColor, HighlightWidth, sdSolid, bkSolid});
            canvas.SetBrushKind(bkClear);
            canvas.Polygon(outline);
        }
        canvas.SetPen({Brush->GetColor(), 1, sdSolid, bkClear});
        canvas.SelectBrush(*Brush);
        canvas.Polygon(outline);
        return;
    }
    std::vector<TRect> bars = KSChannelLinkBars(FirstPoints, SecondPoints, Width);
    for (TRect& bar : bars)
        bar = ToScreen(bar, vertical);
    // Each highlighted bar gets a rectangle 1 pixel larger on every side in the highlight colour,
    // and the normal bar is drawn over it.
    if (highlighted) {
        canvas.SetBrush({GetDisplay().GetHighlighting()->GetChannelLinks()->GetColor(), bkSolid});
        for (const TRect& bar : bars)
            canvas.FillRect({bar.Left - 1, bar.Top - 1, bar.Right + 1, bar.Bottom + 1});
    }
    canvas.SelectBrush(*Brush);
    for (const TRect& bar : bars)
        canvas.FillRect(bar);
}

// The zone sample fills the whole box and the bar sample a narrower middle strip. The first
// channel's colour marks the box's top row and the second's the row 4 below the row, the box's
// last row. Always reports that it drew the legend.
bool TKSDisplayChannelLink::CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) {
    TDKCanvasSave save(canvas);
    canvas.SelectBrush(*Brush);
    if (Mode == clmZone)
        canvas.FillRect({x, y - LegendAbove, x + LegendWidth, y + LegendBelow});
    else
        canvas.FillRect({x + LegendBarLeft, y - LegendAbove, x + LegendBarRight, y + LegendBelow});
    if (First && Second) {
        canvas.SetPen({First->GetColor(), 1, sdSolid, bkSolid});
        canvas.Line(x, y - LegendAbove, x + LegendWidth, y - LegendAbove);
        canvas.SetPenColor(Second->GetColor());
        canvas.Line(x, y + LegendAbove, x + LegendWidth, y + LegendAbove);
    }
    return true;
}

// Built once on first call. Name is always stored, while the two index properties are never
// stored; the ends go through ChannelIndex_ instead, which can carry pending indices.
const TDKClassProperties& TKSDisplayChannelLink::Properties() {
    using T = TKSDisplayChannelLink;
    // The channels are stored as "ChannelIndex_" (first, second), not as properties of their own.
    const auto never = [](const T&) { return false; };
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalDisplayCollectionItem>("TKSDisplayChannelLink")
            .StoredWhen("Name", [](const T&) { return true; })
            .Int32("FirstChannelIndex", &T::GetFirstChannelIndex, &T::SetFirstChannelIndex, -1)
            .StoredWhen(never)
            .Int32("SecondChannelIndex", &T::GetSecondChannelIndex, &T::SetSecondChannelIndex, -1)
            .StoredWhen(never)
            .Object("Brush", &T::GetBrush)
            .Int32("Width", &T::GetWidth, &T::SetWidth, 5)
            .Enum("ChannelLinkMode", &T::GetChannelLinkMode, &T::SetChannelLinkMode, clmZone,
                  KSScopeChannelLinkModeNames)
            .DefineIntegers("ChannelIndex_", &T::ReadChannelIndices, &T::WriteChannelIndices);
    return table;
}

TKSDisplayChannelLinks::TKSDisplayChannelLinks(TKSDataDisplay& display, TKSScopeChannels& channels)
    : TKSOptionalDisplayCollection(display, &display), Channels(channels) {}

// Links leave their channels' lists while the collection is whole.
TKSDisplayChannelLinks::~TKSDisplayChannelLinks() {
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayChannelLinks::CreateItem() {
    return std::make_unique<TKSDisplayChannelLink>(*this, Channels);
}

// The name uses the count after the item was added, so the third link is "Link3"; a name already
// in use after deletions is not avoided.
void TKSDisplayChannelLinks::AfterNewItemCreated(TDKCollectionItem* item) {
    TKSOptionalDisplayCollection::AfterNewItemCreated(item);
    static_cast<TKSDisplayChannelLink*>(item)->SetName("Link" + std::to_string(GetCount()));
}

void TKSDisplayChannelLinks::Draw(TDKCanvas& canvas, const TRect& rect, bool ForImage) {
    for (TKSDisplayChannelLink* link : *this)
        link->Draw(canvas, rect, ForImage);
}

// Each link rebinds only the ends it lost through ChannelRemoved.
void TKSDisplayChannelLinks::ChannelDeleted(int32_t index) {
    for (TKSDisplayChannelLink* link : *this)
        link->ChannelDeleted(index);
}

// Called once the channels of a read form exist.
void TKSDisplayChannelLinks::PopulateLinks() {
    for (TKSDisplayChannelLink* link : *this)
        link->PopulateLink();
}
