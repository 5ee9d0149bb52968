/*
 * Turns an axis value into tick label text, choosing the number of decimals from the width of the
 * axis range. KSGetScaleTickText first handles NaN and infinities and snaps near-zero values to
 * zero. It then formats either with ScientificText or with %f, using KSGetDecimalPointCount capped
 * by the digits a double holds. In automatic mode both paths strip trailing zeros, and both remove
 * the minus sign from a zero result.
 */
#include "KSTickText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ks::detail {
namespace {

constexpr int MaxFixedDecimals = 9;
constexpr double ScientificMagnitude = 1e12;
constexpr int MaxDigits = 17;
// Digits a double holds for any value; automatic labels never show more (beyond them lies float
// noise such as 9.9500000000000014).
constexpr int ReliableDigits = 15;

int DecimalExponent(double magnitude) {
    return magnitude > 0 && std::isfinite(magnitude) ? static_cast<int>(std::floor(std::log10(magnitude)))
                                                     : 0;
}

// The width of the range, or a stand-in when the range is empty or not finite.
double RangeWidth(double max, double min) {
    // A zero, NaN or infinite width falls back to the larger magnitude of the two ends, then to 1.
    // For example, min = max = 5 gives a width of 5.
    double width = std::fabs(max - min);
    if (width > 0 && std::isfinite(width))
        return width;
    const double magnitude = std::max(std::fabs(max), std::fabs(min));
    return magnitude > 0 && std::isfinite(magnitude) ? magnitude : 1.0;
}

int AutomaticDecimals(double width) {
    // Example: width 10 gives 2 - 1 = 1 decimal, width 0.05 gives 2 - (-2) = 4, and width 1000
    // gives 0.
    return std::max(0, 2 - static_cast<int>(std::floor(std::log10(width))));
}

std::string Format(const char* format, int decimals, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, decimals, value);
    return text;
}

void DropTrailingZeros(std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return;
    size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    // A point left with no digits after it is removed too, so "2.000" becomes "2" and "2.50"
    // becomes "2.5".
    if (end == point + 1)
        --end;
    text.erase(end);
}

void DropNegativeZero(std::string& text) {
    // Text made only of zeros and points after a minus sign, such as "-0.00", loses the minus.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
}

std::string ScientificText(double value, double width, bool fixed, int precision) {
    // Same rule as fixed notation: two digits below the leading digit of the range.
    const int valueExponent = DecimalExponent(std::fabs(value));
    // Example: value 2.5e12 on a range 1e12 wide gives 12 - 12 + 2 = 2 mantissa decimals.
    int decimals = fixed ? precision : valueExponent - static_cast<int>(std::floor(std::log10(width))) + 2;
    decimals = std::clamp(decimals, 0, fixed ? MaxDigits - 1 : ReliableDigits - 1);
    if (!fixed && precision > 0)
        decimals = std::min(decimals, precision);
    std::string text = Format("%.*e", decimals, value);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // The exponent is parsed back as an integer, so the sign and padding that printf adds are
    // dropped; for example, "e+12" becomes "e12".
    const int exponent = std::stoi(text.substr(e + 1));
    if (!fixed)
        DropTrailingZeros(mantissa);
    DropNegativeZero(mantissa);
    if (exponent == 0)
        return mantissa;
    return mantissa + "e" + std::to_string(exponent);
}

} // namespace
} // namespace ks::detail

int KSGetDecimalPointCount(double max, double min, int precision, bool fixed) {
    precision = std::clamp(precision, 0, 18);
    if (fixed)
        return precision;
    const int decimals = ks::detail::AutomaticDecimals(ks::detail::RangeWidth(max, min));
    return precision > 0 ? std::min(decimals, precision) : decimals;
}

std::string KSGetScaleTickText(double value, double max, double min, bool fixed, int precision,
                               bool scientific) {
    using namespace ks::detail;
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    precision = std::clamp(precision, 0, 18);
    const double width = RangeWidth(max, min);
    // Example: 3e-17 on a range 1 wide is below 1e-12 and prints as zero.
    if (std::fabs(value) < width * 1e-12)
        value = 0.0;

    const double magnitude = std::max({std::fabs(max), std::fabs(min), std::fabs(value)});
    const bool needsScientific = std::isfinite(magnitude) && magnitude >= ScientificMagnitude;
    // AutomaticDecimals above 9 means a width below 1e-7.
    if (scientific || needsScientific || (!fixed && AutomaticDecimals(width) > MaxFixedDecimals))
        return ScientificText(value, width, fixed, precision);

    int decimals = KSGetDecimalPointCount(max, min, precision, fixed);
    if (!fixed)
        decimals = std::min(decimals, std::max(0, ReliableDigits - 1 - DecimalExponent(magnitude)));
    std::string text = Format("%.*f", decimals, value);
    if (!fixed)
        DropTrailingZeros(text);
    DropNegativeZero(text);
    return text;
}
