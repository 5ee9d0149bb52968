#pragma once
// Tick formulas of an axis: the major step (automatic or user-given), the walk that places major and
// minor ticks, the geometry of tick marks and labels on each side of the data view, and the extents an
// axis asks for in the layout.
//
// Text is measured by the caller (the axis owns font and canvas) and passed in as numbers or small
// callbacks, so tests reach every rule without a window. Thread contract: pure functions.

#include "KSAxisMath.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

enum TKSMajorTicksMode { mtmAuto, mtmCustom, mtmOverride };

// What the step formulas need to know about an axis.
struct TKSStepInput {
    // The zoomed pair GetRangeWidth reads (Y axes: data, X axes: scale-tick).
    double Min = 0.0;
    double Max = 0.0;
    int32_t DimensionLength = 0; // GetDimentionLength
    int32_t ViewWidth = 1;       // the axis view's width; 0 gives a unit step
    TKSScaleMode ScaleMode = smLinear;
    double MinLineDistance = 20.0; // GetMinScaleLineDistance
    double MaxTextLength = 0.0;    // GetMaxTextLength
    friend bool operator==(const TKSStepInput&, const TKSStepInput&) = default;
};

// ComputeValueStep: the first of 1, 2, 2.5, 5 x 10^k from the density the line distance asks for whose
// ticks leave room for a label. Degenerate input (zero or non-finite widths) gives 1.
double KSComputeValueStep(const TKSStepInput& input);
// ValidateStep: a user step (<= 0 counts as 1) doubled until its ticks lie more than `need` pixels
// apart (1 for mtmOverride, else the label extent + 2). A zero range width counts as 1e-6 (no doubling
// needed); a non-finite width or an empty dimension leaves the step as it is.
double KSValidateStep(double step, TKSMajorTicksMode mode, bool decascaleExempt, const TKSStepInput& input);
// GetStep.
double KSGetStep(const TKSStepInput& input, TKSMajorTicksMode mode, double userStep);

// GetMinScaleLineDistance: label width + 8 (horizontal) or text height + 4 (vertical), never below
// 20; 1 on decascale axes. `maxTickTextWidth` measures the tick text of the zoomed data max.
double KSGetMinScaleLineDistance(TKSScaleMode mode, bool vertical, int32_t maxTickTextWidth,
                                 int32_t textHeight);
// GetMaxTextLength: the wider of the min and max tick texts (horizontal) or the text height.
int32_t KSGetMaxTextLength(bool vertical, int32_t minTickTextWidth, int32_t maxTickTextWidth,
                           int32_t textHeight);

// One placed tick. Minor ticks carry the value at their fraction of the interval (exact on linear
// scales) and never the zero flag.
struct TKSTick {
    double Value = 0.0;
    int32_t Pixel = 0;
    bool Major = true;
    bool Zero = false; // the tick at zero: grids draw it with ZeroLine
    friend bool operator==(const TKSTick&, const TKSTick&) = default;
};

// OnCustomStep: may change the step (validated, then used from that tick on) or hide this tick.
using TKSCustomStepFunc = std::function<void(double sampleValue, double& step, bool& draw)>;

// Everything the walk (DrawTickLines with UpTickLines / DownTickLines) reads.
struct TKSTickWalk {
    TKSStepInput StepInput; // validates a step OnCustomStep changes; gives the scale mode
    double Step = 1.0;      // GetStep
    TKSMajorTicksMode Mode = mtmAuto;
    double Min = 0.0; // zoomed scale-tick pair
    double Max = 0.0;
    TKSScaleInfo Info; // GetScaleInfo over (Min, Max)
    bool FarEdge = true;
    int32_t FarEdgePixel = 0; // data view bottom (vertical axes) or right (horizontal)
    int32_t LimitLow = 0;     // data view top or left
    int32_t LimitHigh = 0;    // data view bottom or right; ticks are drawn in LimitLow <= p < LimitHigh
    bool Up = true;           // UpTickLines: pixel decreases as the value grows
    bool DecascaleFlag = false;
    bool AllTicks = true;   // false: each walk stops after its first drawn tick
    double Spacing = 0.0;   // GetMaxTextLength: least pixel distance between counted major ticks
    bool StartAuto = true;  // MajorTicks.StartFrom.Mode = mtmAuto
    double StartFrom = 0.0; // MajorTicks.StartFrom.StartFrom
    int32_t MinorCount = 0; // MinorTicks.Count
    friend bool operator==(const TKSTickWalk&, const TKSTickWalk&) = default;
};

// Y axes walk Up unless reversed, X axes the opposite.
bool KSUseUpTickLines(bool isYAxis, bool reversed);

// At most this many values per walk direction.
inline constexpr int32_t KSMaxTickWalkSteps = 100000;

// The walk: ticks drawn, in walk order (towards smaller values first). `ticks` is cleared first; its
// capacity is kept, so a reused vector allocates nothing once warm. The zero tick appears once.
void KSWalkTicks(const TKSTickWalk& walk, const TKSCustomStepFunc& onCustomStep, std::vector<TKSTick>& ticks);

// Which side of the data view the axis view stands on (the axis's screen alignment).
enum TKSAxisSide { asTop, asBottom, asLeft, asRight };

// One tick as DrawTick puts it on the axis view: its line and, for major ticks, its label.
struct TKSTickMark {
    TPoint From;
    TPoint To;
    bool Major = true;
    std::string Text;
    TPoint LabelAt; // top-left of the label's text cell
    int32_t LabelWidth = 0;
};

using TKSTickTextFunc = std::function<std::string(double value)>;         // GetTickText
using TKSTextWidthFunc = std::function<int32_t(const std::string& text)>; // with the axis font

// DrawTick for each tick. `base` is the view edge next to the data view moved outwards by the axes
// space offset; `textHeight` is TextHeight("Xg"), by which side labels are centred on their tick.
void KSLayoutTickMarks(std::span<const TKSTick> ticks, TKSAxisSide side, int32_t base, int32_t textHeight,
                       const TKSTickTextFunc& tickText, const TKSTextWidthFunc& textWidth,
                       std::vector<TKSTickMark>& marks);

// GetDefaultOffsetBegin / GetDefaultOffsetEnd: room the layout keeps for the outermost labels.
struct TKSAxisOffsets {
    int32_t Begin = 0;
    int32_t End = 0;
};
TKSAxisOffsets KSGetDefaultOffsets(bool isYAxis, int32_t minTickTextWidth, int32_t maxTickTextWidth,
                                   int32_t textHeight);

// GetDefaultSize with an automatic view size: widths are of the tick texts of the zoomed data min and
// max; a visible title adds a text line across the axis.
struct TKSAxisSize {
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TKSAxisSize&, const TKSAxisSize&) = default;
};
TKSAxisSize KSGetDefaultSize(bool vertical, int32_t minTickTextWidth, int32_t maxTickTextWidth,
                             int32_t textHeight, bool titleVisible);
