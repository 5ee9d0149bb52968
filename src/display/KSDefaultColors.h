#pragma once
// The default palette from which new channels, cursors, marker groups and zones take their colour.
// Thread contract: pure functions, any thread.

#include "DKTypes.h"

#include <vector>

// The 14 palette colours in order ($FF00FFFF twice, so it is chosen again only after every
// other colour has been used as often).
const std::vector<TAlphaColor>& GLGetDefaultColors();

// The palette colour used by the fewest of the given colours, the first in palette order on a
// tie; $FFFF0000 for an empty palette.
TAlphaColor KSLeastUsedColor(const std::vector<TAlphaColor>& used,
                             const std::vector<TAlphaColor>& palette = GLGetDefaultColors());
// The colour a new item of a collection takes: the one the other items use least (colourOf
// reads an item's colour), from the default palette or the collection's own.
template <class Items, class Item, class ColourOf>
TAlphaColor KSLeastUsedColorBesides(const Items& items, const Item& item, ColourOf colourOf,
                                    const std::vector<TAlphaColor>& palette = GLGetDefaultColors()) {
    std::vector<TAlphaColor> used;
    for (const auto* other : items)
        if (other != &item)
            used.push_back(colourOf(*other));
    return KSLeastUsedColor(used, palette);
}
