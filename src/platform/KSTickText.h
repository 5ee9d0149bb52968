#pragma once
// Tick label text for axis values.
//
// The rule, for ticks of an axis that spans [min, max]:
// - Fixed precision: exactly `precision` decimals (mantissa decimals in scientific notation).
// - Otherwise the number of decimals is what tells neighbouring ticks apart: ticks lie about a
//   tenth of the range apart on steps of 1, 2, 2.5 or 5, so two decimals below the leading digit
//   of the range suffice, 2 - floor(log10(range)), never below 0; a `precision` above 0 caps it.
//   Trailing zeros after the point are dropped, so 0.25, 0.5 and 1 print as "0.25", "0.5", "1".
// - Scientific notation ("2.5e12", "-1.25e-9") when asked, or when the largest magnitude of the
//   range reaches 1e12 or would need more than 9 decimals.
// - Automatic decimals never take a label beyond the 15 significant digits a double holds, however
//   narrow the range, so no float noise such as 9.9500000000000014 shows at deep zoom.
// - A value within a trillionth of the range from zero prints as zero, never "-0"; values are
//   rounded to the decimals shown, so there is no float noise such as 0.30000000000000004.
// - NaN and infinities print as "NaN", "Inf" and "-Inf".

#include <string>

// Decimals after the point that tick labels of the range (max, min) show in fixed notation.
int KSGetDecimalPointCount(double max, double min, int precision, bool fixed);

std::string KSGetScaleTickText(double value, double max, double min, bool fixed, int precision,
                               bool scientific);
