/*
 * Maps a level, already shifted to start at 0, to an opaque colour by one of four schemes, chosen
 * in order: grey, colour stops, a one-colour ramp or the default palette. Each scheme derives a
 * fraction or a segment from value and range and builds the colour one component at a time,
 * rounded to a byte.
 */
#include "KSLevelColors.h"

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

uint8_t Component(TAlphaColor color, int shift) {
    return uint8_t((color >> shift) & 0xFF);
}

// round(x) kept to one byte.
uint8_t RoundToByte(double x) {
    // Clamping makes out-of-range results saturate at 0 or 255 instead of wrapping.
    return uint8_t(std::clamp(ks::RoundToInt32(x), 0, 255));
}

// from + round(t × (to − from)) per component.
TAlphaColor Blend(TAlphaColor from, TAlphaColor to, double t) {
    uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        // Shifts 16, 8 and 0 select red, green and blue.
        const int32_t a = Component(from, 16 - 8 * i);
        const int32_t b = Component(to, 16 - 8 * i);
        // The difference is rounded before it is added: a = 10, b = 20, t = 0.3 gives 10 + 3 = 13.
        c[i] = RoundToByte(a + double(ks::RoundToInt32(t * (b - a))));
    }
    return DKRGBInv(c[0], c[1], c[2]);
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TAlphaColor TKSLevelColors::ValueToColor(double value, double range) const {
    if (GrayScale)
        return GrayValueToColor(value, range);
    if (Colors.size() >= 2)
        return CalcFromColors(value, range);
    return Colors.size() == 1 ? CalcFromColor(value, range) : CalculateDefault(value, range);
}

TAlphaColor TKSLevelColors::ValueToColorGBR(double value, double range) const {
    if (GrayScale)
        return GrayValueToColor(value, range);
    return Colors.size() >= 2 ? CalcFromColors(value, range) : KSDefaultPaletteColor(value, range);
}

TAlphaColor TKSLevelColors::CalculateDefault(double value, double range) const {
    // With a zero range every value would divide by zero, so the middle step is used instead.
    return range == 0.0 ? KSDefaultPaletteTable[KSDefaultPaletteLast / 2]
                        : KSDefaultPaletteColor(value, range);
}

TAlphaColor TKSLevelColors::CalcFromColor(double value, double range) const {
    const double f = KSLevelFraction(value, range);
    const TAlphaColor color = Colors.at(0);
    // For colour 0xFF804020 at fraction 0.5, this gives (64, 32, 16).
    return DKRGBInv(RoundToByte(f * Component(color, 16)), RoundToByte(f * Component(color, 8)),
                    RoundToByte(f * Component(color, 0)));
}

TAlphaColor TKSLevelColors::CalcFromColors(double value, double range) const {
    const TAlphaColor first = Colors.at(0);
    const int32_t segments = int32_t(Colors.size()) - 1;
    // value != value holds only for NaN. A zero range, too few stops or NaN all give the first
    // stop, made opaque.
    if (range == 0.0 || segments < 1 || value != value)
        return first | 0xFF000000u;
    const double f = value / range;
    const double last = segments - 1;
    // f == 1 would truncate to segments, one past the last pair, so it is mapped to the last
    // segment. Example: 3 stops, range 100, value 75 gives f 0.75, k = trunc(1.5) = 1 and t = (75
    // - 50) / 50 = 0.5, halfway between stops 1 and 2.
    const auto k = int32_t(f == 1.0 ? last : std::clamp(std::trunc(f * segments), 0.0, last));
    const double t = (value - range * k / segments) / (range / segments);
    return Blend(Colors[k], Colors[k + 1], t);
}

TAlphaColor TKSLevelColors::GrayValueToColor(double value, double range) const {
    // Fraction 0.25 gives 63.75, which rounds to 64.
    const uint8_t g = RoundToByte(KSLevelFraction(value, range) * 255.0);
    return DKRGBInv(g, g, g);
}
