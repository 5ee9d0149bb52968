/*
 * Keeps a level view's colour stops as a persistent collection of items that each hold one colour.
 * Each new item receives its colour at creation through KSLeastUsedColorBesides, drawing on the
 * fixed list in KSLevelStopColors. Every item update calls the view's ColorsChanged. GetColorList
 * flattens the items into a plain colour vector in collection order.
 */
#include "KSLevelDisplayColors.h"

#include "KSLevelDisplayLevelView.h"
#include "display/KSDefaultColors.h"

#include <algorithm>

void TKSLevelDisplayColor::Assign(const TDKPersistent& source) {
    // Only another colour stop's colour is copied; any other source goes to the collection item's
    // Assign.
    if (auto* item = dynamic_cast<const TKSLevelDisplayColor*>(&source))
        SetColor(item->Color);
    else
        TDKCollectionItem::Assign(source);
}

const TDKClassProperties& TKSLevelDisplayColor::Properties() {
    using T = TKSLevelDisplayColor;
    // The collection chooses each new stop's colour, so every colour is stored.
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKCollectionItem>("TKSLevelDisplayColor")
                                                .Color("Color", &T::GetColor, &T::SetColor, 0xFF000000u)
                                                .StoredWhen([](const T&) { return true; });
    return table;
}

const std::vector<TAlphaColor>& KSLevelStopColors() {
    // Black first, so the stops of a fresh collection run from black upward.
    static const std::vector<TAlphaColor> colors = {
        0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFF00, 0xFFFF0000, 0xFF00FFFF, 0xFFF0FBFF, 0xFF808000,
        0xFFFFFFFF, 0xFFD3D3D3, 0xFF800080, 0xFFFF00FF, 0xFF00FFFF, 0xFF008080, 0xFF000080};
    return colors;
}

TKSLevelDisplayColors::TKSLevelDisplayColors(TKSBasicLevelDisplayLevelView& view)
    : TDKTypedCollection(&view), View(view) {}

TKSLevelDisplayColors::~TKSLevelDisplayColors() = default;

int32_t TKSLevelDisplayColors::GetCountOfColor(const TKSLevelDisplayColor* item, TAlphaColor colour) const {
    // The item itself is skipped: with stops red, red and blue, counting red beside the first red
    // gives 1.
    return int32_t(std::count_if(begin(), end(), [&](const TKSLevelDisplayColor* other) {
        return other != item && other->GetColor() == colour;
    }));
}

std::vector<TAlphaColor> TKSLevelDisplayColors::GetColorList() const {
    std::vector<TAlphaColor> colors;
    for (const TKSLevelDisplayColor* item : *this)
        colors.push_back(item->GetColor());
    return colors;
}

void TKSLevelDisplayColors::NewItemCreated(TDKCollectionItem* item) {
    auto& stop = static_cast<TKSLevelDisplayColor&>(*item);
    // The new stop, the whole collection and a reader of each stop's colour are passed, together
    // with the fixed stop list, to pick the colour.
    stop.SetColor(KSLeastUsedColorBesides(
        *this, stop, [](const TKSLevelDisplayColor& c) { return c.GetColor(); }, KSLevelStopColors()));
}

void TKSLevelDisplayColors::Update(TDKCollectionItem*) {
    // The argument is unused: a change to any item reaches the view the same way.
    View.ColorsChanged();
}
