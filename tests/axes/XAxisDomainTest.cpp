/*
 * Checks the free functions that pick the X axis's domain, sample rate, unit exponent, unit names
 * and title, and that convert between sample indices and scale values, using tables of cases with
 * worked numbers. KSGetXAxisDomain turns a ticks mode and channel flags into a domain.
 * KSGetUnitExponent turns that domain, a rate and a sample base into an exponent.
 * KSGetScopeXAxisLabelText and KSConvertToTime both take that same exponent, so the title names
 * the unit the values are in. KSCombineChannelXExtents merges per-channel ranges, and empty
 * channels and non-finite ends do not widen the result.
 */
#include "axes/KSXAxisDomain.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Non-finite values feed the cases where rates and extents must be skipped.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Explicit time, frequency and buffer-sample modes win over the channel flags. Auto takes
// frequency when that flag is set, intensity over axis, and falls back to samples when no flag is
// set.
TEST(XAxisDomainTest, DomainFromModeAndChannels) {
    const TKSChannelDomains none;
    const TKSChannelDomains frequency{true, false, false};
    const TKSChannelDomains intensityAndAxis{false, true, true};
    EXPECT_EQ(KSGetXAxisDomain(atmTime, frequency), xdTime);
    EXPECT_EQ(KSGetXAxisDomain(atmFrequency, none), xdFrequency);
    EXPECT_EQ(KSGetXAxisDomain(atmAuto, frequency), xdFrequency);
    EXPECT_EQ(KSGetXAxisDomain(atmAuto, intensityAndAxis), xdIntensity);
    EXPECT_EQ(KSGetXAxisDomain(atmAuto, {false, false, true}), xdAxis);
    EXPECT_EQ(KSGetXAxisDomain(atmAuto, none), xdSamples);
    EXPECT_EQ(KSGetXAxisDomain(atmBufferSamples, frequency), xdSamples);
}

// Zero, negative, NaN and infinite rates are skipped and the largest valid rate wins; with none
// left, as with an empty list, 10000 is returned.
TEST(XAxisDomainTest, SampleRateIsTheLargestValidRate) {
    EXPECT_EQ(KSGetSampleRate({}), 10000);
    const double rates[] = {0, -5, NaN, Inf};
    EXPECT_EQ(KSGetSampleRate(rates), 10000);
    const double mixed[] = {48000, NaN, 44100};
    EXPECT_EQ(KSGetSampleRate(mixed), 48000);
}

// 10000 per second over 1024 samples spans about 0.1 s and expects 3 (ms), while 1000 per second
// spans about 1 s and expects 0. A base of 0 behaves like 1, while a negative base and an infinite
// rate give 0. A unit scale of {false, 12} imposes 12, and the samples domain has no exponent.
TEST(XAxisDomainTest, UnitExponentTable) {
    struct Case {
        const char* name;
        TKSXAxisDomain domain;
        TKSUnitScale unit;
        double rate, base;
        int32_t expected;
    } const cases[] = {
        {"time, 10000/s over 1024: ms", xdTime, {}, 10000, 1024, 3},
        {"time, 1000/s over 1024: s", xdTime, {}, 1000, 1024, 0},
        {"time, 1 MHz over 1", xdTime, {}, 1e6, 1, 9},
        {"time, base 0 counts as 1", xdTime, {}, 1000, 0, 6},
        {"time, negative base", xdTime, {}, 1000, -1024, 0},
        {"frequency 10000", xdFrequency, {}, 10000, 1024, 3},
        {"frequency 999", xdFrequency, {}, 999, 1024, 0},
        {"frequency infinite", xdFrequency, {}, Inf, 1024, 0},
        {"fixed exponent", xdTime, {false, 12}, 10000, 1024, 12},
        {"samples", xdSamples, {}, 10000, 1024, 0},
    };
    // The case name is streamed so a failure names its row.
    for (const Case& c : cases)
        EXPECT_EQ(KSGetUnitExponent(c.domain, c.unit, c.rate, c.base), c.expected) << c.name;
}

// Exponents 0, 3, 6 and 9 get named prefixes on both units. Negative ones get frequency prefixes,
// but the time name stays Sec with the negated exponent in brackets, and an exponent like 12
// appends (E-12) to either base unit.
TEST(XAxisDomainTest, UnitNames) {
    struct Case {
        int32_t exponent;
        const char* frequency;
        const char* time;
    } const cases[] = {
        {0, "Hz", "Sec"},        {3, "kHz", "mSec"},
        {6, "MHz", "uSec"},      {9, "GHz", "nSec"},
        {-3, "mHz", "Sec (E3)"}, {-6, "uHz", "Sec (E6)"},
        {-9, "nHz", "Sec (E9)"}, {12, "Hz (E-12)", "Sec (E-12)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KSGetFrequencyUnitName(c.exponent), c.frequency) << c.exponent;
        EXPECT_EQ(KSGetTimeUnitName(c.exponent), c.time) << c.exponent;
    }
}

// The title follows the domain, and its unit is the one the tick values are converted to.
TEST(XAxisDomainTest, TitleNamesTheUnitOfTheValues) {
    // Builds a title the way a display would: domain from mode and channels, exponent from that
    // domain, then the label with an empty custom title and the third argument false.
    auto title = [](TKSDisplayAxisTicksMode mode, TKSChannelDomains channels, TKSUnitScale unit, double rate,
                    double base) {
        const TKSXAxisDomain domain = KSGetXAxisDomain(mode, channels);
        return KSGetScopeXAxisLabelText("", mode, false, domain, KSGetUnitExponent(domain, unit, rate, base));
    };
    // An empty rate list falls back to 10000, which over 1024 samples gives exponent 3, so the
    // title reads kHz.
    EXPECT_EQ(title(atmFrequency, {}, {}, KSGetSampleRate({}), 1024), "kHz");
    EXPECT_EQ(title(atmTime, {}, {false, 12}, 10000, 1024), "Sec (E-12)");
    EXPECT_EQ(title(atmTime, {}, {}, 10000, 1024), "mSec");
    // Sample 1023 at 10000 per second is 0.1023 s, and exponent 3 scales it to 102.3, the
    // milliseconds the title names.
    EXPECT_DOUBLE_EQ(KSConvertToTime(1023, 10000, KSGetUnitExponent(xdTime, {}, 10000, 1024)), 102.3);
    // 1000 samples per second over 1024 samples: the values are seconds and so is the title.
    EXPECT_EQ(title(atmTime, {}, {}, 1000, 1024), "Sec");
    EXPECT_DOUBLE_EQ(KSConvertToTime(1023, 1000, KSGetUnitExponent(xdTime, {}, 1000, 1024)), 1.023);
    // The expected 5 is half the rate, 5000 Hz, expressed in kHz by exponent 3.
    EXPECT_EQ(KSGetMaxFrequency(10000, 3), 5);

    // Auto without channel flags titles samples, and intensity when that flag is set; atmAxis and
    // atmManual give X Axis whatever the flags.
    EXPECT_EQ(title(atmAuto, {}, {}, 10000, 1024), "Samples");
    EXPECT_EQ(title(atmAuto, {false, true, false}, {}, 10000, 1024), "Intensity");
    EXPECT_EQ(title(atmAxis, {}, {}, 10000, 1024), "X Axis");
    EXPECT_EQ(title(atmManual, {true, false, false}, {}, 10000, 1024), "X Axis");
    // With the third argument true the title is X Axis even in the frequency domain, and a
    // non-empty custom title comes back as given.
    EXPECT_EQ(KSGetScopeXAxisLabelText("", atmAuto, true, xdFrequency, 3), "X Axis");
    EXPECT_EQ(KSGetScopeXAxisLabelText("Lag", atmTime, false, xdTime, 3), "Lag");
}

TEST(XAxisDomainTest, SampleConversions) {
    // Sample 512 is halfway through 0 .. 1024, so it maps halfway along the scale 0 .. 51.2, to
    // 25.6.
    EXPECT_DOUBLE_EQ(KSSampleToScale(512, {0, 51.2}, 0, 1024), 25.6);
    EXPECT_DOUBLE_EQ(KSSampleToScale(3, {0, 10}, 7, 7), 30); // empty sample span counts as 1
    // For the same empty span, the range form returns 0.
    EXPECT_DOUBLE_EQ(KSSampleToScaleRange(3, {0, 10}, 7, 7), 0);
    // The inverse maps 25.6 back to halfway through the sample range. The zero-count case still
    // lands halfway through 0 .. 2048, and the zero-width scale {4, 4} case expects 200.
    EXPECT_DOUBLE_EQ(KSScaleToSample(25.6, 1024, {0, 51.2}, {0, 1024}), 512);
    EXPECT_DOUBLE_EQ(KSScaleToSample(25.6, 0, {0, 51.2}, {0, 2048}), 1024);
    EXPECT_DOUBLE_EQ(KSScaleToSample(2, 100, {4, 4}, {0, 1}), 200);
}

TEST(XAxisDomainTest, ChannelXExtents) {
    // With no channels the range is 0 .. base - 1, here 1023.
    EXPECT_EQ(KSCombineChannelXExtents({}, 1024, 1024).MaxX, 1023);

    // Channels whose count is 0 are ignored. When all are, the range is 0 .. 1023 and Count is the
    // 300 passed in.
    const TKSXExtent empty[] = {{5, 9, 0}, {1, 2, 0}};
    const TKSXExtent allEmpty = KSCombineChannelXExtents(empty, 300, 1024);
    EXPECT_EQ(allEmpty.MinX, 0);
    EXPECT_EQ(allEmpty.MaxX, 1023);
    EXPECT_EQ(allEmpty.Count, 300u);

    // An empty first channel does not hold the range at its ends.
    const TKSXExtent channels[] = {{-50, 50, 0}, {10, 20, 100}, {-5, 15, 400}, {NaN, Inf, 7}};
    // Among the non-empty channels -5 is the lowest min and 20 the highest max, the last channel's
    // NaN and infinite ends are skipped, and Count takes the largest count, 400.
    const TKSXExtent combined = KSCombineChannelXExtents(channels, 300, 1024);
    EXPECT_EQ(combined.MinX, -5);
    EXPECT_EQ(combined.MaxX, 20);
    EXPECT_EQ(combined.Count, 400u);

    const TKSXExtent noFiniteX[] = {{NaN, NaN, 8}};
    // A channel of 8 samples with no finite X gives MaxX 7, one below its count.
    EXPECT_EQ(KSCombineChannelXExtents(noFiniteX, 0, 1024).MaxX, 7);
}

} // namespace
