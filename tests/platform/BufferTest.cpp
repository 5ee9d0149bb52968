/*
 * Checks the buffer classes and the ks:: vector routines, each test on its own with no shared
 * state. TKSRealBuffer takes arrays of any numeric element type and holds doubles. It can resize,
 * read and write items with range checks that throw ERangeError, report minimum and maximum over a
 * range, and copy ranges between buffers or within one. TKSComplexBuffer holds its values as two
 * real buffers, and TKSBlockBuffer holds raw chars. The ks:: routines work on plain arrays:
 * scaling, offsetting, clamping, moving, rounding to int32 with saturation, and min/max scans that
 * skip NaN or every non-finite value.
 */
#include "KSBuffers.h"
#include "KSVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Builds a real buffer straight from a typed array and compares each item exactly. The values are
// ones a double holds exactly or that the conversion rounds to a known double: 1 << 53 is
// 9007199254740992, and UINT64_MAX becomes 2^64, which is also the double value of the literal
// 18446744073709551615.0. 3e38f is compared with its own double value because 3e38 is not exact in
// float.
template <class E> void ExpectConverted(const std::vector<E>& input, const std::vector<double>& expected) {
    TKSRealBuffer buffer(input.data(), static_cast<uint32_t>(input.size()));
    ASSERT_EQ(buffer.GetCount(), expected.size());
    for (uint32_t i = 0; i < buffer.GetCount(); ++i)
        EXPECT_EQ(buffer.GetItem(i), expected[i]) << typeid(E).name() << " item " << i;
}

TEST(BufferTest, ConvertsEveryElementTypeToDouble) {
    ExpectConverted<double>({1.5, -2.25, 1e300}, {1.5, -2.25, 1e300});
    ExpectConverted<float>({1.5f, -0.125f, 3e38f}, {1.5, -0.125, static_cast<double>(3e38f)});
    ExpectConverted<int16_t>({-32768, 0, 32767}, {-32768, 0, 32767});
    ExpectConverted<uint16_t>({0, 65535}, {0, 65535});
    ExpectConverted<int32_t>({INT32_MIN, -1, INT32_MAX}, {-2147483648.0, -1, 2147483647.0});
    ExpectConverted<uint32_t>({0, UINT32_MAX}, {0, 4294967295.0});
    ExpectConverted<int64_t>({INT64_MIN, -5, int64_t(1) << 53},
                             {-9223372036854775808.0, -5, 9007199254740992.0});
    ExpectConverted<uint64_t>({0, UINT64_MAX}, {0, 18446744073709551615.0});

    // An integer buffer converts into a real buffer through the constructor, keeping the sign of
    // -4.
    TKSIntegerBuffer ints(std::vector<int32_t>{3, -4}.data(), 2);
    TKSRealBuffer fromInts(ints);
    EXPECT_EQ(fromInts.GetItem(1), -4.0);
}

TEST(BufferTest, ResizeKeepsOrDropsContent) {
    const double values[] = {1, 2, 3};
    TKSRealBuffer b(values, 3);
    // Growing keeps the old items and fills the new ones with zero: {1, 2, 3} becomes {1, 2, 3, 0,
    // 0}. Shrinking keeps the front.
    b.Resize(5);
    EXPECT_EQ(b.GetCount(), 5u);
    EXPECT_EQ(b.GetItem(2), 3.0);
    EXPECT_EQ(b.GetItem(4), 0.0);
    b.Resize(2);
    EXPECT_EQ(b.GetItem(1), 2.0);
    // With false the content is dropped, so all four items read zero, even the two that held 1 and
    // 2.
    b.Resize(4, false);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(b.GetItem(i), 0.0);
    b.Resize(0);
    EXPECT_EQ(b.GetCount(), 0u);
}

TEST(BufferTest, ItemAccessOutsideTheCountThrowsRangeError) {
    TKSRealBuffer b(3);
    b.SetItem(2, 7.0);
    // GetWrite exposes the stored doubles, so SetItem shows there directly.
    EXPECT_EQ(b.GetWrite()[2], 7.0);
    try {
        b.GetItem(3);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        // The message names the bad index.
        EXPECT_STREQ(e.what(), "Index out of range = 3");
    }
    EXPECT_THROW(b.SetItem(10, 1.0), ERangeError);
    // A range must end within the count: 2 + 2 passes 3, and a start of 4 fails even with a count
    // of 0. A start equal to the count with a count of 0 is accepted, as the (3, 0) case below
    // shows.
    EXPECT_THROW(b.GetMinMax(2, 2), ERangeError);
    EXPECT_THROW(b.GetMinMax(4, 0), ERangeError);
}

TEST(BufferTest, MinMaxOverAllAndRanges) {
    const double values[] = {4, -1, NAN, 9, 2, -7, 5};
    TKSRealBuffer b(values, 7);
    struct Case {
        uint32_t from, count;
        double min, max;
    };
    // NaN items are skipped: (2, 2) covers {NaN, 9} and gives 9 and 9. A range of only NaN, or an
    // empty one, gives NaN for both.
    const Case cases[] = {{0, 7, -7, 9}, {0, 2, -1, 4}, {2, 1, NAN, NAN},
                          {2, 2, 9, 9},  {4, 3, -7, 5}, {3, 0, NAN, NAN}};
    for (const Case& k : cases) {
        auto [min, max] = b.GetMinMax(k.from, k.count);
        if (std::isnan(k.min)) {
            EXPECT_TRUE(std::isnan(min) && std::isnan(max)) << k.from << "+" << k.count;
        } else {
            EXPECT_EQ(min, k.min) << k.from << "+" << k.count;
            EXPECT_EQ(max, k.max) << k.from << "+" << k.count;
        }
    }
    EXPECT_EQ(b.GetMin(), -7);
    EXPECT_EQ(b.GetMax(), 9);

    const double infinite[] = {-INFINITY, 1};
    // Infinities are values, not skipped, so -INFINITY is the minimum.
    EXPECT_EQ(TKSRealBuffer(infinite, 2).GetMin(), -INFINITY);

    const int32_t ints[] = {3, -8, 12};
    TKSIntegerBuffer ib(ints, 3);
    EXPECT_EQ(ib.GetMinMax(), std::make_pair(-8, 12));
    // The integer buffer reports an empty range as (0, 0), where the real buffer reports NaN.
    EXPECT_EQ(ib.GetMinMax(1, 0), std::make_pair(0, 0));
}

TEST(BufferTest, CopyRangeChecksBothSidesAndAllowsOverlap) {
    const double src[] = {1, 2, 3, 4, 5};
    TKSRealBuffer source(src, 5);
    TKSRealBuffer target(4);
    // The arguments are source, source start, target start and count: source items 1 and 2 (values
    // 2 and 3) land at target 2 and 3, and the rest stay zero.
    target.CopyRange(source, 1, 2, 2);
    EXPECT_EQ(target, TKSRealBuffer(std::vector<double>{0, 0, 2, 3}.data(), 4));
    // Both ranges are checked: source 4 + 2 passes 5, and target 3 + 2 passes 4.
    EXPECT_THROW(target.CopyRange(source, 4, 0, 2), ERangeError);
    EXPECT_THROW(target.CopyRange(source, 0, 3, 2), ERangeError);

    // Copying within one buffer onto an overlapping range works as memmove does: every item is
    // read before it is overwritten.
    source.CopyRange(source, 0, 1, 4); // overlapping move to the back
    EXPECT_EQ(source, TKSRealBuffer(std::vector<double>{1, 1, 2, 3, 4}.data(), 5));
}

TEST(BufferTest, ComplexSplitsIntoTwoRealBuffers) {
    const std::complex<double> values[] = {{1, -1}, {2.5, 3}};
    TKSComplexBuffer c(values, 2);
    // Real and imaginary parts sit in separate real buffers, and Resize grows both to 3, so their
    // counts stay equal.
    EXPECT_EQ(c.GetCount(), 2u);
    EXPECT_EQ(c.GetReal()->GetItem(1), 2.5);
    EXPECT_EQ(c.GetImag()->GetItem(0), -1.0);
    c.SetItem(0, {7, 8});
    EXPECT_EQ(c.GetItem(0), std::complex<double>(7, 8));
    c.Resize(3);
    EXPECT_EQ(c.GetReal()->GetCount(), 3u);
    EXPECT_EQ(c.GetImag()->GetCount(), 3u);
    EXPECT_THROW(c.GetItem(3), ERangeError);

    const char bytes[] = "abc";
    // The block buffer holds the raw chars; the array's trailing zero is outside the count of 3.
    TKSBlockBuffer block(bytes, 3);
    EXPECT_EQ(block.GetItem(2), 'c');
}

TEST(VectorTest, ArithmeticRoutines) {
    const double src[] = {1, -2, 0.5, NAN};
    double dst[4];
    // Only three items are processed by these calls, so the NaN in src[3] stays out until Clamp
    // takes four.
    ks::Scale(src, dst, 3, 2.0);
    EXPECT_EQ((std::vector<double>(dst, dst + 3)), (std::vector<double>{2, -4, 1}));
    ks::Offset(src, dst, 3, 10.0);
    EXPECT_EQ((std::vector<double>(dst, dst + 3)), (std::vector<double>{11, 8, 10.5}));
    // SubtractFrom computes the constant minus each item: 1 - (-2) = 3.
    ks::SubtractFrom(1.0, src, dst, 3);
    EXPECT_EQ((std::vector<double>(dst, dst + 3)), (std::vector<double>{0, 3, 0.5}));
    // Clamping keeps NaN as NaN instead of moving it to either bound.
    ks::Clamp(src, dst, 4, -1.0, 0.75);
    EXPECT_EQ((std::vector<double>(dst, dst + 3)), (std::vector<double>{0.75, -1, 0.5}));
    EXPECT_TRUE(std::isnan(dst[3]));

    double overlap[] = {1, 2, 3, 4};
    // The move overlaps its source, as memmove allows: {1, 2, 3, 4} becomes {1, 1, 2, 3}.
    ks::Move(overlap, overlap + 1, 3);
    EXPECT_EQ((std::vector<double>(overlap, overlap + 4)), (std::vector<double>{1, 1, 2, 3}));
}

TEST(VectorTest, RoundToInt32TiesToEvenAndSaturates) {
    struct Case {
        double value;
        int32_t expected;
    };
    // Halves round to the even neighbour (2.5 gives 2, 1.5 gives 2), values past the int32 range
    // and infinities saturate, and NaN gives 0. 2147483646.5 is a tie that goes to even, and
    // -2147483648.4 rounds to INT32_MIN itself.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-7.7, -8},
        {1e10, INT32_MAX},
        {-1e10, INT32_MIN},
        {INFINITY, INT32_MAX},
        {-INFINITY, INT32_MIN},
        {NAN, 0},
        {2147483646.5, 2147483646},
        {-2147483648.4, INT32_MIN},
        {1.7976931348623157e308, INT32_MAX},
    };
    std::vector<double> values;
    for (const Case& k : cases) {
        EXPECT_EQ(ks::RoundToInt32(k.value), k.expected) << k.value;
        values.push_back(k.value);
    }
    std::vector<int32_t> out(values.size());
    // The array overload must agree with the scalar one case by case, in the same order.
    ks::RoundToInt32(values.data(), out.data(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(out[i], cases[i].expected) << "array form, " << values[i];
}

// The SIMD body takes four values at a time: NaN and extremes are placed in it and in the tail.
TEST(VectorTest, MinMaxSkipsAndReportsNaN) {
    struct Case {
        std::vector<double> values;
        double min, max;
        bool nan;
    };
    // The return value says whether a NaN was seen. NaN in the first block, in the tail, or
    // everywhere is skipped. An empty or all-NaN input yields min = +INFINITY and max = -INFINITY,
    // replacing the zeros set before the call, and -INFINITY counts as a value.
    const Case cases[] = {
        {{3, -1, 2, 7, 5}, -1, 7, false},
        {{3, NAN, 2, 7, 5, 1}, 1, 7, true},
        {{3, 4, 2, 7, 5, NAN}, 2, 7, true},
        {{NAN, -INFINITY, 9, 1e308, 0}, -INFINITY, 1e308, true},
        {{NAN, NAN, NAN, NAN, NAN}, INFINITY, -INFINITY, true},
        {{}, INFINITY, -INFINITY, false},
        {{-0.5}, -0.5, -0.5, false},
    };
    for (const Case& k : cases) {
        double min = 0, max = 0;
        EXPECT_EQ(ks::MinMax(k.values.data(), k.values.size(), min, max), k.nan)
            << testing::PrintToString(k.values);
        EXPECT_EQ(min, k.min) << testing::PrintToString(k.values);
        EXPECT_EQ(max, k.max) << testing::PrintToString(k.values);
    }
}

// Non-finite items (NaN, both infinities) in the SIMD body and in the tail are skipped; the
// extremes of the doubles are numbers like any other.
TEST(VectorTest, FiniteMinMaxSkipsEveryNonFiniteItem) {
    constexpr double Big = std::numeric_limits<double>::max();
    struct Case {
        std::vector<double> values;
        bool found;
        double min, max;
    };
    // Five and more items put values in the four-wide body and in the tail. When no finite item
    // exists the result is false and min and max keep their values from before the call, 42 here.
    // Infinities are dropped, but plus and minus the largest double stay.
    const Case cases[] = {
        {{3, -1, 2, 7, 5}, true, -1, 7},
        {{INFINITY, NAN, 2, -INFINITY, 5, 1}, true, 1, 5},
        {{3, 4, 2, 7, 5, -INFINITY, NAN}, true, 2, 7},
        {{-Big, Big, 0, 0}, true, -Big, Big},
        {{NAN, INFINITY, -INFINITY, NAN, INFINITY}, false, 42, 42},
        {{}, false, 42, 42},
        {{-0.5}, true, -0.5, -0.5},
    };
    for (const Case& k : cases) {
        double min = 42, max = 42;
        EXPECT_EQ(ks::FiniteMinMax(k.values.data(), k.values.size(), min, max), k.found)
            << testing::PrintToString(k.values);
        EXPECT_EQ(min, k.min) << testing::PrintToString(k.values);
        EXPECT_EQ(max, k.max) << testing::PrintToString(k.values);
    }
}

} // namespace
