/*
 * Tests how TKSLevelColors maps a value within a range to an opaque colour. With no colours set,
 * value / range is scaled to a step from 0 to 1408 and walks 256-step bands of a default palette.
 * Set colours become equally spaced stops for ValueToColor; ValueToColorGBR uses three stops but
 * falls back to the palette for a single colour. Gray scale overrides both paths. Zero ranges and
 * the alpha of stops are checked as edge cases.
 */
#include "leveldisplay/KSLevelColors.h"

#include <gtest/gtest.h>

namespace {

constexpr TAlphaColor Red = 0xFFFF0000u;
constexpr TAlphaColor Green = 0xFF00FF00u;
constexpr TAlphaColor Blue = 0xFF0000FFu;

// Builds a mapper with the given stops; the vector is moved into SetColors.
TKSLevelColors WithColors(std::vector<TAlphaColor> colors) {
    TKSLevelColors levels;
    levels.SetColors(std::move(colors));
    return levels;
}

TEST(LevelColors, DKRGBInvIsOpaqueRedGreenBlue) {
    EXPECT_EQ(DKRGBInv(0x12, 0x34, 0x56), 0xFF123456u);
}

TEST(LevelColors, DefaultPaletteEndsAndMiddle) {
    const TKSLevelColors levels;
    EXPECT_EQ(levels.CalculateDefault(0.0, 10.0), DKRGBInv(0, 0, 0));
    EXPECT_EQ(levels.CalculateDefault(10.0, 10.0), DKRGBInv(255, 0, 128));
    EXPECT_EQ(levels.CalculateDefault(5.0, 10.0), DKRGBInv(0, 255, 63)); // k = 704
    EXPECT_EQ(levels.CalculateDefault(25.0, 10.0), DKRGBInv(255, 0, 128)) << "above the range: last step";
}

// Step k is reached with value k over range 1408, so each case names its step.
TEST(LevelColors, DefaultPaletteBands) {
    const struct {
        double k;
        TAlphaColor color;
    } cases[] = {
        {100, DKRGBInv(0, 0, 100)},    {255, DKRGBInv(0, 0, 255)},    {256, DKRGBInv(0, 0, 255)},
        {300, DKRGBInv(0, 44, 255)},   {511, DKRGBInv(0, 255, 255)},  {512, DKRGBInv(0, 255, 255)},
        {600, DKRGBInv(0, 255, 167)},  {767, DKRGBInv(0, 255, 0)},    {768, DKRGBInv(0, 255, 0)},
        {900, DKRGBInv(132, 255, 0)},  {1023, DKRGBInv(255, 255, 0)}, {1024, DKRGBInv(255, 255, 0)},
        {1100, DKRGBInv(255, 179, 0)}, {1279, DKRGBInv(255, 0, 0)},   {1280, DKRGBInv(255, 0, 0)},
        {1300, DKRGBInv(255, 0, 20)},  {2.5, DKRGBInv(0, 0, 2)},      {3.5, DKRGBInv(0, 0, 4)},
        {0.5, DKRGBInv(0, 0, 0)},
    };
    const TKSLevelColors levels;
    // Bands: 0-255 raises blue, 256-511 raises green, 512-767 lowers blue, 768-1023 raises red,
    // 1024-1279 lowers green, and from 1280 blue rises again. So 300 gives green 300 - 256 = 44
    // and 600 gives blue 255 - 88 = 167. Fractional steps round half to even: 2.5 to 2, 3.5 to 4,
    // 0.5 to 0.
    for (const auto& c : cases) {
        EXPECT_EQ(levels.CalculateDefault(c.k, 1408.0), c.color) << "k " << c.k;
        // With no colours set, ValueToColorGBR follows the same palette.
        EXPECT_EQ(levels.ValueToColorGBR(c.k, 1408.0), c.color) << "k " << c.k;
    }
}

TEST(LevelColors, ThreeStopsAreEquallySpaced) {
    const TKSLevelColors levels = WithColors({Red, Green, Blue});
    // The stops sit at 0, 4 and 8 of range 8, so 2 lies halfway from red to green.
    EXPECT_EQ(levels.ValueToColor(0.0, 8.0), Red);
    EXPECT_EQ(levels.ValueToColor(2.0, 8.0), DKRGBInv(127, 128, 0)); // halves round to even
    EXPECT_EQ(levels.ValueToColor(4.0, 8.0), Green);
    EXPECT_EQ(levels.ValueToColor(6.0, 8.0), DKRGBInv(0, 127, 128));
    EXPECT_EQ(levels.ValueToColor(8.0, 8.0), Blue);
    EXPECT_EQ(levels.ValueToColorGBR(6.0, 8.0), DKRGBInv(0, 127, 128)) << "the image uses the stops too";
}

TEST(LevelColors, OneColourRampsOnTheBarButNotInTheImage) {
    const TKSLevelColors levels = WithColors({DKRGBInv(200, 100, 50)});
    // A single colour ramps from black at 0 to the colour at the top of the range; 5 of 10 halves
    // each channel.
    EXPECT_EQ(levels.ValueToColor(0.0, 10.0), DKRGBInv(0, 0, 0));
    EXPECT_EQ(levels.ValueToColor(5.0, 10.0), DKRGBInv(100, 50, 25));
    EXPECT_EQ(levels.ValueToColor(2.5, 10.0), DKRGBInv(50, 25, 12)); // 12.5 rounds to 12
    EXPECT_EQ(levels.ValueToColor(10.0, 10.0), DKRGBInv(200, 100, 50));
    // The image path ignores the single colour and uses the default palette at step 704.
    EXPECT_EQ(levels.ValueToColorGBR(5.0, 10.0), DKRGBInv(0, 255, 63));
}

TEST(LevelColors, GrayScaleWinsOverColours) {
    TKSLevelColors levels = WithColors({Red, Blue});
    levels.SetGrayScale(true);
    EXPECT_EQ(levels.ValueToColor(5.0, 10.0), DKRGBInv(128, 128, 128)); // 127.5 rounds to 128
    // Gray runs from black at 0 to white at the top of the range.
    EXPECT_EQ(levels.ValueToColorGBR(10.0, 10.0), DKRGBInv(255, 255, 255));
    EXPECT_EQ(levels.ValueToColorGBR(0.0, 10.0), DKRGBInv(0, 0, 0));
}

TEST(LevelColors, ZeroRangeGivesValidOpaqueColours) {
    const TKSLevelColors none;
    EXPECT_EQ(none.ValueToColor(0.0, 0.0), DKRGBInv(0, 255, 63)) << "CalculateDefault: the middle step";
    // With a zero range, ValueToColorGBR gives black whatever the value.
    EXPECT_EQ(none.ValueToColorGBR(0.0, 0.0), DKRGBInv(0, 0, 0));
    EXPECT_EQ(none.ValueToColorGBR(3.0, 0.0), DKRGBInv(0, 0, 0));
    const TAlphaColor transparentRed = 0x00FF0000u;
    const TKSLevelColors stops = WithColors({transparentRed, Blue});
    // The zero-alpha red stop comes back opaque at value 0.
    EXPECT_EQ(stops.ValueToColor(0.0, 0.0), Red);
    EXPECT_EQ(stops.ValueToColor(1.0, 2.0), DKRGBInv(127, 0, 128)) << "stops' alpha is not used";
    // A single colour and gray scale also give black when the range is zero.
    EXPECT_EQ(WithColors({Green}).ValueToColor(1.0, 0.0), DKRGBInv(0, 0, 0));
    TKSLevelColors gray;
    gray.SetGrayScale(true);
    EXPECT_EQ(gray.ValueToColor(1.0, 0.0), DKRGBInv(0, 0, 0));
}

} // namespace
