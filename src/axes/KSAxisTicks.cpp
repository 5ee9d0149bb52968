/*
 * Computes an axis's major step, walks values outward from a start point to place major and minor
 * ticks in pixels, and turns placed ticks into mark lines and label positions. KSGetStep chooses
 * between two routes. KSComputeValueStep searches the 1, 2, 2.5, 5 × 10^k series. KSValidateStep
 * doubles a user step until labels fit. KSWalkTicks runs a TickWalker that reads only the
 * TKSTickWalk it is given, and it re-validates the step whenever the custom-step callback changes
 * it. KSLayoutTickMarks then takes the walked ticks and measures labels, for major ticks only,
 * through the caller's callbacks.
 */
#include "KSAxisTicks.h"

#include "KSVector.h"

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

// log2(10), used to move between decimal exponents and powers of two.
constexpr double Log2Of10 = 3.32192809488736;
// log10 of the mantissas 1, 2, 2.5, 5.
constexpr double MantissaLog10[4] = {0.0, 0.301029995663981, 0.397940008672038, 0.698970004336019};
// Stands in for a zero range width so the step / range divisions below stay finite.
constexpr double ZeroLogRangeWidth = 1e-6;
// The first counted tick of a walk is compared with a tick this far beyond the edge it starts from.
constexpr int32_t SentinelDistance = 100;
// Lower bound of the band around zero in which a value counts as the zero tick, used when Step / 2
// is smaller.
constexpr double SmallestZeroBand = 0x1p-149;

// 10^(k + log10 mantissa) through powers of two, as the step rule defines it.
double StepCandidate(double decade, int mantissa) {
    // The exponent is split into a whole power of two, which exp2 gives exactly, and a small
    // fraction. For example, decade 1 with mantissa 2 gives x ≈ 4.644 and whole 5, so the result
    // is 32 × 2^-0.356 ≈ 25.
    const double x = (decade + MantissaLog10[mantissa]) * Log2Of10;
    const double whole = std::nearbyint(x);
    return std::exp2(x - whole) * std::exp2(whole);
}

// The decade and mantissa index to start from for the density v.
void StartCandidate(double v, double& decade, int& mantissa) {
    // Decimal exponent of |v|; a zero density is treated as 1e-5.
    const double e = (v == 0.0 ? std::log2(1e-5) : std::log2(std::fabs(v))) / Log2Of10;
    decade = std::floor(e);
    const double fraction = e - decade;
    mantissa = 0;
    // Picks the smallest mantissa not below the fraction, so the first candidate is the smallest
    // series value at or above |v|. For v = 30 the fraction is 0.477, the mantissa index is 3 and
    // the candidate is 50.
    while (mantissa < 3 && fraction > MantissaLog10[mantissa])
        ++mantissa;
    // A fraction above log10 5 rolls over to 1 × 10^(k+1), so v = 70 starts at 100.
    if (fraction > MantissaLog10[3]) {
        decade += 1.0;
        mantissa = 0;
    }
}

// The state of one KSWalkTicks call (the step in use, whether zero was drawn). Lives on the caller's
// stack; single-threaded.
class TickWalker {
public:
    // Override mode, and decascale axes with DecascaleFlag, need counted ticks to differ by only
    // more than one pixel; otherwise Spacing comes from the walk. Only decascale axes get a
    // nonzero LogIncrement.
    TickWalker(const TKSTickWalk& walk, const TKSCustomStepFunc& onCustomStep, std::vector<TKSTick>& ticks)
        : Walk(walk), OnCustomStep(onCustomStep), Ticks(ticks), Step(walk.Step),
          Log(KSIsLogScale(walk.StepInput.ScaleMode)), Decascale(walk.StepInput.ScaleMode == smLogDecascale),
          Spacing(walk.Mode == mtmOverride || (Decascale && walk.DecascaleFlag) ? 1.0 : walk.Spacing),
          LogIncrement(Decascale ? 1.0 : 0.0) {}

    void Run() {
        // A non-positive or NaN step would never advance, so it is replaced by 1.
        if (!(Step > 0.0))
            Step = 1.0;
        double upStart = Walk.StartFrom;
        double downStart = -Walk.StartFrom;
        if (Walk.StartAuto)
            upStart = downStart = AutoStart();
        // A range crossing zero is walked in both directions from the same start, downward first,
        // so ticks come out towards smaller values first and then towards larger ones.
        if (Walk.Min < 0.0)
            WalkOneWay(downStart, false);
        if (Walk.Max > 0.0)
            WalkOneWay(upStart, true);
    }

private:
    double AutoStart() const {
        // When the range straddles zero, zero is the first value each walk tries.
        if (Walk.Min < 0.0 && Walk.Max > 0.0)
            return 0.0;
        const double end = Walk.Min < 0.0 ? Walk.Max : Walk.Min;
        // Otherwise the walk starts at the range end nearer zero, truncated towards zero to a
        // multiple of Step so it begins at or before that end. For example, Min 5 with Step 2
        // starts at 4.
        return std::trunc(end / Step) * Step;
    }

    bool InRange(double value, bool towardsLarger) const {
        // One step beyond each limit still counts as in range, so the first value past the edge
        // can close the last interval for minor ticks.
        return towardsLarger ? value <= Walk.Max + Step : value >= Walk.Min - Step;
    }

    int32_t PixelOf(double value) const {
        const double t = KSScaleTransform(value, Log) * Walk.Info.Scale;
        // The scaled value is subtracted from an origin taken either from the far-edge pixel or
        // from the scale offset.
        const double origin = Walk.FarEdge ? Walk.FarEdgePixel - Walk.Info.Offset - 1.0 : Walk.Info.Offset;
        return ks::RoundToInt32(origin - t);
    }

    bool Visible(int32_t pixel) const { return Walk.LimitLow <= pixel && pixel < Walk.LimitHigh; }

    // Linear: one step. Logarithmic: the step times the decade the value lies in, so each decade gets
    // the same number of ticks; on negative values the decade is taken by magnitude as on positive ones.
    double Advance(double value, bool towardsLarger) const {
        if (!Log)
            return towardsLarger ? value + Step : value - Step;
        // The probe is moved by LogIncrement against the walk direction before its KSSlog exponent
        // is read; on decascale axes the decade therefore comes from a point one unit behind the
        // value.
        const double probe = towardsLarger ? value - LogIncrement : value + LogIncrement;
        const double decade = std::pow(10.0, std::fabs(std::trunc(KSSlog(probe))));
        return towardsLarger ? value + decade * Step : value - decade * Step;
    }

    void AskCustomStep(double value, bool& draw) {
        if (!OnCustomStep)
            return;
        double step = Step;
        OnCustomStep(value, step, draw);
        // A changed step is re-validated against the walk's step input. Because Step is shared, it
        // then applies to every later Advance, in this walk and in the one after it.
        if (step != Step)
            Step = KSValidateStep(step, Walk.Mode, Walk.DecascaleFlag, Walk.StepInput);
    }

    // Minor ticks divide the gap between two counted major ticks into MinorCount + 1 parts.
    void AddMinorTicks(double fromValue, int32_t fromPixel, double toValue, int32_t toPixel) {
        const int32_t count = Walk.MinorCount;
        // Each part is the remaining gap over the remaining parts, so rounding does not pile up at
        // the end. For example, pixels 100 to 130 with two minor ticks give 110 and 120, with
        // values at 1/3 and 2/3 of the interval.
        double gap = double(toPixel) - fromPixel;
        double position = fromPixel;
        for (int32_t j = 0; j < count; ++j) {
            const double part = gap / double(count - j + 1);
            position += part;
            gap -= part;
            const int32_t pixel = ks::RoundToInt32(position);
            const double fraction = double(j + 1) / double(count + 1);
            // Minor ticks outside the view are dropped, but the position still advances past them.
            if (Visible(pixel))
                Ticks.push_back({fromValue + (toValue - fromValue) * fraction, pixel, false, false});
        }
    }

    void WalkOneWay(double value, bool towardsLarger) {
        // Where the walk's pixels move away from: the high limit when they decrease.
        const bool pixelsDecrease = Walk.Up == towardsLarger;
        // The previous pixel starts SentinelDistance beyond the limit the walk moves away from, so
        // a first value near that limit passes the spacing test whenever Spacing is below that
        // distance.
        double previousPixel = pixelsDecrease ? double(Walk.LimitHigh) + SentinelDistance
                                              : double(Walk.LimitLow) - SentinelDistance;
        double previousValue = value;
        bool counted = false;
        // The walk ends after KSMaxTickWalkSteps values even if it has not yet left the range.
        for (int32_t i = 0; i < KSMaxTickWalkSteps && InRange(value, towardsLarger); ++i) {
            bool draw = true;
            AskCustomStep(value, draw);
            const int32_t pixel = PixelOf(value);
            // Values within Spacing pixels of the last counted tick are skipped without being
            // counted, which thins out steps that are dense on the screen.
            if (std::fabs(pixel - previousPixel) > Spacing) {
                if (counted)
                    AddMinorTicks(previousValue, int32_t(previousPixel), value, pixel);
                // A value counts as zero within half a step of it, so a start like 1e-17 left by
                // rounding still gets the zero flag.
                const bool zero = std::fabs(value) < std::max(Step / 2.0, SmallestZeroBand);
                // The zero tick is drawn at most once across both walks. A hidden or off-view tick
                // is still counted below, so it can bound minor ticks.
                const bool drawn = draw && Visible(pixel) && !(zero && ZeroDrawn);
                if (drawn) {
                    Ticks.push_back({value, pixel, true, zero});
                    ZeroDrawn = ZeroDrawn || zero;
                }
                previousPixel = pixel;
                previousValue = value;
                counted = true;
                // Without AllTicks, each walk stops at its first drawn major tick.
                if (drawn && !Walk.AllTicks)
                    return;
            }
            const double next = Advance(value, towardsLarger);
            // When the step is too small to change the value, as with 1e20 + 1, the walk stops
            // instead of repeating the same value.
            if (next == value)
                return;
            value = next;
        }
    }

    const TKSTickWalk& Walk;
    const TKSCustomStepFunc& OnCustomStep;
    std::vector<TKSTick>& Ticks;
    double Step;
    const bool Log;
    const bool Decascale;
    const double Spacing;
    const double LogIncrement;
    bool ZeroDrawn = false;
};

TKSTickMark MarkOnSide(const TKSTick& tick, TKSAxisSide side, int32_t base) {
    const int32_t p = tick.Pixel;
    const bool major = tick.Major;
    switch (side) {
    case asBottom:
        // Bottom and top marks run from 2 to 9 pixels out from base for major ticks and from 2 to
        // 7 for minor ones. Left and right marks span 2 to 8 and 2 to 6.
        return {{p, base + 2}, {p, base + (major ? 9 : 7)}, major, {}, {}, 0};
    case asTop:
        return {{p, base - 2}, {p, base - (major ? 9 : 7)}, major, {}, {}, 0};
    case asLeft:
        return {{base - (major ? 8 : 6), p}, {base - 2, p}, major, {}, {}, 0};
    case asRight:
        return {{base + 2, p}, {base + (major ? 8 : 6), p}, major, {}, {}, 0};
    }
    return {};
}

TPoint LabelPosition(TKSAxisSide side, int32_t base, int32_t pixel, int32_t width, int32_t textHeight) {
    switch (side) {
    // Labels sit 10 or 11 pixels out from base and are centred on their tick along the axis. Left
    // labels end there, so their left edge is base - 10 - width.
    case asBottom:
        return {pixel - width / 2, base + 11};
    case asTop:
        return {pixel - width / 2, base - 10 - textHeight};
    case asLeft:
        return {base - 10 - width, pixel - textHeight / 2};
    case asRight:
        return {base + 10, pixel - textHeight / 2};
    }
    return {};
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

double KSComputeValueStep(const TKSStepInput& input) {
    const double width = KSGetRangeWidth(input.Min, input.Max, false);
    // A decascale axis steps one decade in the log domain.
    if (input.ViewWidth == 0 || width == 0.0 || input.ScaleMode == smLogDecascale)
        return 1.0;
    const bool log = KSIsLogScale(input.ScaleMode);
    // An empty dimension is treated as one pixel.
    const double n = input.DimensionLength == 0 ? 1.0 : input.DimensionLength;
    // v is the value span of MinLineDistance pixels. With a range width of 100 over 500 pixels and
    // a distance of 40, it is 8.
    double v = width * input.MinLineDistance / n;
    if (log)
        v = KSSlog(v);
    double range = KSGetRangeWidth(input.Min, input.Max, log);
    if (range == 0.0)
        range = ZeroLogRangeWidth;
    // Pixels a step must span: the label extent plus 2, or on log axes its rounded KSSlog.
    const double need = log ? std::nearbyint(KSSlog(input.MaxTextLength + 2.0)) : input.MaxTextLength + 2.0;
    if (!std::isfinite(v) || !std::isfinite(range) || !std::isfinite(need))
        return 1.0;
    double decade;
    int mantissa;
    StartCandidate(v, decade, mantissa);
    double lastFinite = 1.0;
    for (;;) {
        // Candidates rise through the series from the start. With v = 8 the start is 10; with a
        // label extent of 30 (need 32), step 10 spans 10 / 100 × 500 = 50 pixels and is returned.
        const double step = v < 0.0 ? -StepCandidate(decade, mantissa) : StepCandidate(decade, mantissa);
        // Beyond the largest double no candidate fits; the last one is the best there is.
        if (!std::isfinite(step))
            return lastFinite;
        if (need <= step / range * n)
            return step;
        lastFinite = step;
        // After 5 × 10^k comes 1 × 10^(k+1).
        if (mantissa == 3) {
            mantissa = 0;
            decade += 1.0;
        } else {
            ++mantissa;
        }
    }
}

double KSValidateStep(double step, TKSMajorTicksMode mode, bool decascaleExempt, const TKSStepInput& input) {
    if (!(step > 0.0))
        step = 1.0;
    // With decascaleExempt on a decascale axis, the step is kept as given once the non-positive
    // check has run.
    if (decascaleExempt && input.ScaleMode == smLogDecascale)
        return step;
    double range = KSGetRangeWidth(input.Min, input.Max, KSIsLogScale(input.ScaleMode));
    if (range == 0.0)
        range = ZeroLogRangeWidth;
    const double n = input.DimensionLength;
    if (!std::isfinite(range) || n <= 0.0)
        return step;
    const double need = mode == mtmOverride ? 1.0 : input.MaxTextLength + 2.0;
    // trunc(step × n / range) is the pixel span of one step. For example, with range 100 over 500
    // pixels and need 32, step 3 spans 15, step 6 spans 30, and step 12 spans 60 and is returned.
    while (!(std::fabs(std::trunc(step * n / range)) > need)) {
        const double doubled = step * 2.0;
        // Doubling stops at the largest finite step rather than returning infinity.
        if (!std::isfinite(doubled))
            break;
        step = doubled;
    }
    return step;
}

double KSGetStep(const TKSStepInput& input, TKSMajorTicksMode mode, double userStep) {
    // Custom and override steps go through validation without the decascale exemption.
    return mode == mtmAuto ? KSComputeValueStep(input) : KSValidateStep(userStep, mode, false, input);
}

double KSGetMinScaleLineDistance(TKSScaleMode mode, bool vertical, int32_t maxTickTextWidth,
                                 int32_t textHeight) {
    if (mode == smLogDecascale)
        return 1.0;
    return std::max(20, vertical ? textHeight + 4 : maxTickTextWidth + 8);
}

int32_t KSGetMaxTextLength(bool vertical, int32_t minTickTextWidth, int32_t maxTickTextWidth,
                           int32_t textHeight) {
    return vertical ? textHeight : std::max(minTickTextWidth, maxTickTextWidth);
}

bool KSUseUpTickLines(bool isYAxis, bool reversed) {
    // True for a Y axis that is not reversed and for a reversed X axis.
    return isYAxis != reversed;
}

void KSWalkTicks(const TKSTickWalk& walk, const TKSCustomStepFunc& onCustomStep,
                 std::vector<TKSTick>& ticks) {
    ticks.clear();
    TickWalker(walk, onCustomStep, ticks).Run();
}

void KSLayoutTickMarks(std::span<const TKSTick> ticks, TKSAxisSide side, int32_t base, int32_t textHeight,
                       const TKSTickTextFunc& tickText, const TKSTextWidthFunc& textWidth,
                       std::vector<TKSTickMark>& marks) {
    marks.resize(ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
        TKSTickMark& mark = marks[i];
        // Assigning a fresh mark clears any text and label width left in reused entries, so minor
        // ticks never keep an old label.
        mark = MarkOnSide(ticks[i], side, base);
        if (!mark.Major)
            continue;
        // Labels are built and measured only for major ticks.
        mark.Text = tickText(ticks[i].Value);
        mark.LabelWidth = textWidth(mark.Text);
        mark.LabelAt = LabelPosition(side, base, ticks[i].Pixel, mark.LabelWidth, textHeight);
    }
}

TKSAxisOffsets KSGetDefaultOffsets(bool isYAxis, int32_t minTickTextWidth, int32_t maxTickTextWidth,
                                   int32_t textHeight) {
    // Y labels are centred vertically on the end ticks, so each end needs half a text height plus
    // 4; text height 14 gives 11. X ends need half the min or max label width plus 4.
    if (isYAxis)
        return {textHeight / 2 + 4, textHeight / 2 + 4};
    return {minTickTextWidth / 2 + 4, maxTickTextWidth / 2 + 4};
}

TKSAxisSize KSGetDefaultSize(bool vertical, int32_t minTickTextWidth, int32_t maxTickTextWidth,
                             int32_t textHeight, bool titleVisible) {
    // The size is the widest tick text plus 16 across and the text height plus 16 along. For
    // example, widths 30 and 42 with height 14 on a vertical axis with a title give 76 by 30.
    TKSAxisSize size{std::max(minTickTextWidth, maxTickTextWidth) + 16, textHeight + 16};
    if (titleVisible)
        (vertical ? size.Width : size.Height) += textHeight + 4;
    return size;
}
