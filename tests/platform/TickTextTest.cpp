#include "KSTickText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TickCase {
    double value, max, min;
    bool fixed;
    int precision;
    bool scientific;
    const char* expected;
};

TEST(TickTextTest, TableOfRanges) {
    const TickCase cases[] = {
        // Automatic decimals: enough for steps of 1, 2, 2.5, 5 over the range, trailing zeros dropped.
        {0, 1000, 0, false, 0, false, "0"},
        {250, 1000, 0, false, 0, false, "250"},
        {0.25, 1, 0, false, 0, false, "0.25"},
        {0.5, 1, 0, false, 0, false, "0.5"},
        {1, 1, 0, false, 0, false, "1"},
        {2.5, 10, 0, false, 0, false, "2.5"},
        {-3, 7, -3, false, 0, false, "-3"},
        {0.00025, 0.001, 0, false, 0, false, "0.00025"},
        // Float noise is rounded away.
        {0.1 + 0.2, 1, 0, false, 0, false, "0.3"},
        {0.30000000000000004, 0.5, 0.2, false, 0, false, "0.3"},
        // No "-0": a tick that lands near zero through accumulated steps prints as zero.
        {-1e-17, 1, -1, false, 0, false, "0"},
        {-0.0, 10, -10, false, 0, false, "0"},
        {-0.0001, 100, 0, false, 0, false, "0"},
        // Fixed precision gives exactly that many decimals.
        {2, 10, 0, true, 3, false, "2.000"},
        {-0.0001, 10, 0, true, 2, false, "0.00"},
        {1234.5678, 2000, 0, true, 0, false, "1235"},
        // A precision above zero caps the automatic count.
        {0.123, 0.5, 0, false, 1, false, "0.1"},
        // Scientific when asked.
        {2500, 10000, 0, false, 0, true, "2.5e3"},
        {0, 10000, 0, false, 0, true, "0"},
        {2500, 10000, 0, true, 2, true, "2.50e3"},
        // Scientific when the magnitude needs it.
        {2.5e12, 1e13, 0, false, 0, false, "2.5e12"},
        {-1.25e-9, 0, -5e-9, false, 0, false, "-1.25e-9"},
        {1.5e-11, 1e-10, 0, false, 0, false, "1.5e-11"},
        // Large values with a narrow range keep the digits that differ.
        {1000000.5, 1000001, 1000000, false, 0, false, "1000000.5"},
        // Ranges narrower than a double resolves show no more than its 15 reliable digits, in
        // scientific and in fixed notation.
        {99.50000000000001, 99.5 + 1.4e-14, 99.5, false, 0, false, "9.95e1"},
        {0.30000000000000004, 0.3 + 1e-16, 0.3, false, 0, false, "3e-1"},
        {123456789.123456789, 123456789.000001, 123456789, false, 0, false, "123456789.123457"},
        // An empty range uses the value's magnitude.
        {5, 5, 5, false, 0, false, "5"},
        {0, 0, 0, false, 0, false, "0"},
        // Non-finite values.
        {NAN, 1, 0, false, 0, false, "NaN"},
        {INFINITY, 1, 0, false, 0, false, "Inf"},
        {-INFINITY, 1, 0, false, 0, false, "-Inf"},
        {1.7976931348623157e308, 1.7976931348623157e308, -1.7976931348623157e308, false, 0, false, "1.8e308"},
    };
    for (const TickCase& k : cases)
        EXPECT_EQ(KSGetScaleTickText(k.value, k.max, k.min, k.fixed, k.precision, k.scientific), k.expected)
            << "value " << k.value << " range [" << k.min << ", " << k.max << "]";
}

TEST(TickTextTest, DecimalPointCount) {
    struct Case {
        double max, min;
        int precision;
        bool fixed;
        int expected;
    };
    const Case cases[] = {
        {1000, 0, 0, false, 0}, {100, 0, 0, false, 0},  {10, 0, 0, false, 1},  {1, 0, 0, false, 2},
        {0.5, 0, 0, false, 3},  {0.01, 0, 0, false, 4}, {1, 0, 1, false, 1},   {1000, 0, 4, true, 4},
        {1, 0, 40, true, 18},   {0, 0, 0, false, 2},    {-3, -7, 0, false, 2},
    };
    for (const Case& k : cases)
        EXPECT_EQ(KSGetDecimalPointCount(k.max, k.min, k.precision, k.fixed), k.expected)
            << "[" << k.min << ", " << k.max << "] p=" << k.precision << " fixed=" << k.fixed;
}

} // namespace
