/*
 * Implements the title bands. Each title measures its band from its font unless ViewSize fixes it,
 * fills its background and draws its text centred on the plot, rotated for bands on the left or
 * right. The main title owns a collection of additional titles. Each item creates and owns one
 * title, bound to the display that owns the collection. When the collection changes as a whole,
 * all additional title views are moved to sit right after the main title in collection order, and
 * the display is laid out again.
 */
#include "KSDisplayTitle.h"

#include "DKCanvas.h"
#include "KSDataDisplay.h"

namespace ks::detail {

const TDKFontData TitleFont{"Arial", 16, fsBold, 0xFFFFFFFF};
constexpr int32_t TitleTextMargin = 16; // around the text height of an automatic band
constexpr int32_t TitleTextInset = 4;   // from the band's outer edge to the text

} // namespace ks::detail

using namespace ks::detail;

// Every title starts on the top edge. The owner is the collection item for an additional title and
// null for the main title.
TKSBasicDisplayTitle::TKSBasicDisplayTitle(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSOptionalView(display, vaTop, owner), Font(std::make_unique<TKSDisplayFont>(this, TitleFont)) {
    // A font change calls for a new layout rather than only a repaint, because an automatic band's
    // thickness comes from the font's text height.
    Font->OnChange = [this](TDKPersistentNotify*) { InvalidateRecalc(); };
}

TKSBasicDisplayTitle::~TKSBasicDisplayTitle() = default;

// The String property's default is read from DefaultText, so the text is compared against this
// value as well as replaced by it.
void TKSBasicDisplayTitle::SetTextDefault(const std::string& value) {
    DefaultText = value;
    SetText(value);
}

void TKSBasicDisplayTitle::SetFont(const TKSDisplayFont* value) {
    if (value)
        Font->Assign(*value);
}

// A fixed ViewSize wins; the font is measured only for an automatic band.
int32_t TKSBasicDisplayTitle::GetThickness() const {
    if (!GetViewSize()->GetAutoSize())
        return int32_t(GetViewSize()->GetSize());
    TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
    // The font is selected on the display's shared bitmap canvas only for the measurement, and the
    // scope restores the canvas afterwards.
    TDKFontScope font(canvas, *Font);
    // "Xg" covers both tall and descending letters; with a text height of 19 the band is 35 thick.
    return canvas.TextHeight("Xg") + TitleTextMargin;
}

TPoint TKSBasicDisplayTitle::GetDefaultSize() const {
    const int32_t thickness = GetThickness();
    // Top and bottom bands are sized across their height; left and right bands across their width.
    if (GetAlign() == vaTop || GetAlign() == vaBottom)
        return {-1, thickness};
    return {thickness, -1};
}

void TKSBasicDisplayTitle::Draw(TKSDisplayDrawPart, TDKCanvas& canvas, bool, bool) {
    const TRect r = GetDrawRect();
    const TKSDataDisplay& display = GetDisplay();
    // The font and text angle chosen below are undone when save goes out of scope.
    TDKCanvasSave save(canvas);
    FillBackground(canvas, r);
    canvas.SelectFont(*Font);
    const int32_t w = canvas.TextWidth(Text);
    switch (GetScreenAlign()) {
    case vsaRight:
        canvas.SetTextAngle(270);
        // Rotated text starts half its width above the plot's vertical centre, at the inset from
        // the band's right edge.
        canvas.TextOut(r.Right - TitleTextInset, display.PlotHeight() / 2 - w / 2, Text);
        break;
    case vsaLeft:
        canvas.SetTextAngle(90);
        // Here the start lies below the centre by the larger half of the width: for w = 101 the
        // right case starts 50 above and this case 51 below.
        canvas.TextOut(r.Left + TitleTextInset, display.PlotHeight() / 2 + w - w / 2, Text);
        break;
    default:
        // Top and bottom bands both put the text at the inset below the band's top edge, centred
        // on the plot width.
        canvas.TextOut(display.PlotWidth() / 2 - w / 2, r.Top + TitleTextInset, Text);
        break;
    }
}

const TDKClassProperties& TKSBasicDisplayTitle::Properties() {
    using T = TKSBasicDisplayTitle;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSOptionalView>("TKSBasicDisplayTitle")
                                                .String("Text", &T::GetText, &T::SetText, &T::GetDefaultText)
                                                .Object("Font", &T::GetFont);
    return table;
}

TKSAdditionalDisplayTitle::TKSAdditionalDisplayTitle(TKSDataDisplay& display,
                                                     TKSDisplayTitleCollectionItem& item)
    : TKSBasicDisplayTitle(display, &item) {}

const TDKClassProperties& TKSAdditionalDisplayTitle::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSAdditionalDisplayTitle, TKSBasicDisplayTitle>("TKSAdditionalDisplayTitle");
    return table;
}

namespace {

// Runs in the item's initialiser list before the title exists; a collection that has no owning
// display makes creating the item throw.
TKSDataDisplay& ItemDisplay(TDKCollection& collection) {
    if (TKSDataDisplay* display = KSFindOwnerDisplay(&collection))
        return *display;
    throw std::logic_error("An additional title needs a collection that belongs to a display");
}

} // namespace

TKSDisplayTitleCollectionItem::TKSDisplayTitleCollectionItem(TDKCollection& collection)
    : TDKCollectionItem(collection),
      Title(std::make_unique<TKSAdditionalDisplayTitle>(ItemDisplay(collection), *this)) {}

TKSDisplayTitleCollectionItem::~TKSDisplayTitleCollectionItem() = default;

const TDKClassProperties& TKSDisplayTitleCollectionItem::Properties() {
    using T = TKSDisplayTitleCollectionItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKCollectionItem>("TKSDisplayTitleCollectionItem").Object("Title", &T::GetTitle);
    return table;
}

TKSDisplayTitleCollection::TKSDisplayTitleCollection(TKSDisplayTitle& title)
    : TDKTypedCollection(&title), MainTitle(title) {}

// A null item is taken as a change to the whole collection, which reorders the views and lays the
// display out again. A change to one item goes only to the base.
void TKSDisplayTitleCollection::Update(TDKCollectionItem* item) {
    if (!item) {
        ReorderViews();
        MainTitle.GetDisplay().InvalidateRecalc();
    }
    TDKTypedCollection::Update(item);
}

// All additional titles are removed first, then inserted as a chain. With items A and B the views
// read main title, A, B, whatever their earlier places.
void TKSDisplayTitleCollection::ReorderViews() {
    TKSDisplayViews& views = MainTitle.GetDisplay().GetViews();
    for (TKSDisplayTitleCollectionItem* item : *this)
        views.Remove(item->GetTitle());
    const TKSDisplayView* anchor = &MainTitle;
    for (TKSDisplayTitleCollectionItem* item : *this) {
        views.AddAfter(anchor, item->GetTitle());
        anchor = item->GetTitle();
    }
}

// The collection is owned by the main title and is created after the base title, so it can refer
// back to it.
TKSDisplayTitle::TKSDisplayTitle(TKSDataDisplay& display)
    : TKSBasicDisplayTitle(display, nullptr),
      AdditionalTitles(std::make_unique<TKSDisplayTitleCollection>(*this)) {}

TKSDisplayTitle::~TKSDisplayTitle() = default;

const TDKClassProperties& TKSDisplayTitle::Properties() {
    using T = TKSDisplayTitle;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicDisplayTitle>("TKSDisplayTitle")
                                                .Collection("AdditionalTitles", &T::GetAdditionalTitles);
    return table;
}
