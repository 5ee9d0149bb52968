/*
 * Hands out the default palette as a static vector built on the first call, and picks the palette
 * colour that occurs fewest times among the colours already used.
 */
#include "KSDefaultColors.h"

#include <algorithm>

const std::vector<TAlphaColor>& GLGetDefaultColors() {
    static const std::vector<TAlphaColor> colors = {
        0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFF0FBFF, 0xFF808000,
        0xFFFFFFFF, 0xFFD3D3D3, 0xFF800080, 0xFFFF00FF, 0xFF00FFFF, 0xFF008080, 0xFF000080};
    return colors;
}

TAlphaColor KSLeastUsedColor(const std::vector<TAlphaColor>& used, const std::vector<TAlphaColor>& palette) {
    if (palette.empty())
        return 0xFFFF0000;
    // Counts exact 32-bit matches, alpha included; each comparison recounts the whole used list.
    const auto uses = [&](TAlphaColor color) { return std::count(used.begin(), used.end(), color); };
    // min_element keeps the first of equal counts: palette order decides ties.
    return *std::min_element(palette.begin(), palette.end(),
                             [&](TAlphaColor a, TAlphaColor b) { return uses(a) < uses(b); });
}
