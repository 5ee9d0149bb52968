#pragma once
// The colour mapping of a level scale, shared by the level bar and the waterfall image so both show
// the same colours. Every function takes a value already shifted to start at 0 and the width of the
// range, and answers an opaque colour 0xFFRRGGBB.
//
// Zero-width ranges: CalculateDefault answers the middle step 704. The other functions are asked
// with a zero range only by the hit-point marker (lowest level = highest level); they answer the
// colour of the range's bottom (fraction 0): black for grey, the one-colour ramp and the image's
// default palette, the first stop for colour stops. A value that is not a number counts as the
// bottom as well.
//
// Thread contract: pure functions; TKSLevelColors is a value, guarded by its owner.

#include "DKTypes.h"
#include "KSVector.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

inline constexpr TAlphaColor DKRGBInv(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// The default palette: steps 0 … KSDefaultPaletteLast from black through blue, cyan, green and
// yellow to red and on toward magenta, ending at (255, 0, 128).
inline constexpr int32_t KSDefaultPaletteLast = 1408;

// The colour of step k by its band (b = k mod 256).
inline constexpr TAlphaColor KSDefaultPaletteStepColor(int32_t k) {
    const uint8_t b = uint8_t(k & 0xFF);
    if (k < 256)
        return DKRGBInv(0, 0, b);
    if (k < 512)
        return DKRGBInv(0, b, 255);
    if (k < 768)
        return DKRGBInv(0, 255, 255 - b);
    if (k < 1024)
        return DKRGBInv(b, 255, 0);
    if (k < 1280)
        return DKRGBInv(255, 255 - b, 0);
    return DKRGBInv(255, 0, b);
}

// Every step's colour, so the palette costs one load per value in the image's colouring loop. The
// palette is quantised to its steps, so the table answers exactly what the bands give.
inline constexpr std::array<TAlphaColor, KSDefaultPaletteLast + 1> KSDefaultPaletteTable = [] {
    std::array<TAlphaColor, KSDefaultPaletteLast + 1> table{};
    for (int32_t k = 0; k <= KSDefaultPaletteLast; ++k)
        table[k] = KSDefaultPaletteStepColor(k);
    return table;
}();

// value / range, or 0 for a zero range or a value that is not a number.
inline double KSLevelFraction(double value, double range) {
    const double f = range != 0.0 ? value / range : 0.0;
    return f == f ? f : 0.0;
}

// Step round(value / range × 1408), at most 1408 and at least 0 (callers pass value ≥ 0; below 0 the
// bands would give blue shades that are not part of the palette).
// Inline, as it runs once per sample of the image: clamped first (which rounds to the same step),
// then rounded half to even by the add-and-subtract of 2^52 + 2^51, exact for these magnitudes.
inline int32_t KSDefaultPaletteStep(double value, double range) {
    constexpr double RoundMagic = 6755399441055744.0;
    double x = KSLevelFraction(value, range) * KSDefaultPaletteLast;
    x = x > KSDefaultPaletteLast ? KSDefaultPaletteLast : (x < 0.0 ? 0.0 : x);
    return static_cast<int32_t>((x + RoundMagic) - RoundMagic);
}

// The default palette without the zero-range guard (the image's colours).
inline TAlphaColor KSDefaultPaletteColor(double value, double range) {
    return KSDefaultPaletteTable[KSDefaultPaletteStep(value, range)];
}

// The colour settings of a level view: GrayScale and the colour stops (first stop = lowest level).
class TKSLevelColors {
public:
    bool GetGrayScale() const { return GrayScale; }
    void SetGrayScale(bool value) { GrayScale = value; }
    const std::vector<TAlphaColor>& GetColors() const { return Colors; }
    void SetColors(std::vector<TAlphaColor> value) { Colors = std::move(value); }

    // The level bar's colours: grey, else the stops, the one-colour ramp or the default palette.
    TAlphaColor ValueToColor(double value, double range) const;
    // The image's colours: as ValueToColor, but the default palette with fewer than two colours.
    TAlphaColor ValueToColorGBR(double value, double range) const;

    // The default palette; a zero range gives the middle step 704.
    TAlphaColor CalculateDefault(double value, double range) const;
    // A ramp from black to colour 0.
    TAlphaColor CalcFromColor(double value, double range) const;
    // Equally spaced stops over the range, the first at its bottom; needs two colours or more.
    TAlphaColor CalcFromColors(double value, double range) const;
    TAlphaColor GrayValueToColor(double value, double range) const;

private:
    bool GrayScale = false;
    std::vector<TAlphaColor> Colors;
};
