/*
 * Paints the waterfall's plotting area and answers mouse queries on it. Draw updates Picture from
 * the buffer history on each features pass, reports the scroll shift to the waterfall, and scales
 * the picture into a device-pixel frame. GetIntValueAt maps a pixel to a history buffer and sample
 * while holding the data section. HitTestData uses it to keep ValidHit, HitPoint and HitValues,
 * which GetHitPoint, the label text and DrawMouseHitPoint then read.
 */
#include "KSWaterfallDataView.h"

#include "DKCanvas.h"
#include "KSWaterfall.h"
#include "KSWaterfallAxes.h"
#include "display/KSDisplayHighlighting.h"

#include <cmath>
#include <utility>

namespace ks::detail {

// Returned when the position falls outside the window or past a buffer's samples.
constexpr double NoValue = -100000.0;
const char* const DefaultHitFormat = "%X : %Y : %Z";

} // namespace ks::detail

using namespace ks::detail;

TKSWaterfallDataView::TKSWaterfallDataView(TKSWaterfall& waterfall)
    : TKSChartDataView(waterfall), Waterfall(waterfall) {}

// Buffers run along the X axis and samples along the Y axis, both in sample units.
TKSWaterfallWindow TKSWaterfallDataView::GetWindow() const {
    const TKSWaterfallXAxis& buffers = *Waterfall.GetXAxis();
    const TKSWaterfallYAxis& samples = *Waterfall.GetYAxis();
    return {buffers.GetMinSample(), buffers.GetMaxSample(), samples.GetMinSample(), samples.GetMaxSample()};
}

// The picture is scaled into a frame of the view's device pixels, which the canvas then copies
// one to one: the bitmap is not written while its painter is active.
void TKSWaterfallDataView::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool, bool ForImage) {
    if (part == ddpForeground && !ForImage)
        DrawMarkerDrag(canvas);
    const TRect r = GetDrawRect();
    if (part != ddpFeatures || r.IsEmpty())
        return;
    // When the waterfall asks for a reset, the picture is rebuilt from scratch on this update.
    if (Waterfall.TakePictureReset())
        Picture.Reset();
    const TKSWaterfall& waterfall = Waterfall;
    const TKSWaterfallPicture::TUpdate update =
        Picture.Update(Waterfall.GetBuffers(), Waterfall.GetLook(), [&waterfall](double value, double range) {
            return waterfall.ValueToColorGBR(value, range);
        });
    // The shift is passed on even when there is no picture to draw.
    Waterfall.PictureScrolled(update.Shift);
    if (!update.HasPicture)
        return;
    const double ratio = Waterfall.GetBitmap().devicePixelRatio();
    // For example, a 200 x 100 rect at ratio 1.5 gives a 300 x 150 frame.
    const QSize size(int(std::lround(r.Width() * ratio)), int(std::lround(r.Height() * ratio)));
    // The frame is reallocated only when its size or ratio changes, and is reused otherwise.
    if (Frame.size() != size || Frame.devicePixelRatio() != ratio) {
        Frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        Frame.setDevicePixelRatio(ratio);
    }
    // Background fill shows wherever the picture leaves gaps.
    Frame.fill(Waterfall.GetColor());
    Picture.Draw(Frame, {0, 0, size.width(), size.height()}, GetWindow());
    canvas.DrawImage(Frame, r);
}

double TKSWaterfallDataView::GetIntValueAt(int32_t x, int32_t y, bool& valid) {
    valid = false;
    TKSWaterfallBuffers& buffers = Waterfall.GetBuffers();
    // The history is read in place, so the lock is held for the whole lookup.
    TPWCriticalSectionLock data(buffers.GetDataSection());
    const TRect r = GetDrawRect();
    const int32_t count = buffers.GetBuffersCount();
    if (r.IsEmpty() || count == 0)
        return NoValue;
    valid = true;
    const TKSWaterfallWindow w = GetWindow();
    const bool vertical = Waterfall.IsVertical();
    const bool reversed = Waterfall.GetXAxis()->GetIsReversedDirect();
    // Along the buffers: from the left (the top when vertical), from the other end when reversed.
    const double along = vertical ? y - r.Top : x - r.Left;
    const double extent = vertical ? r.Height() : r.Width();
    // For example, horizontal, Left 0, width 100, window 0..50, x 40 gives p 20; reversed, it
    // gives (100 - 40) * 0.5 = 30.
    const double p = (reversed ? extent - along : along) * (w.BufferHi - w.BufferLo) / extent + w.BufferLo;
    if (p < w.BufferLo || p > w.BufferHi)
        return NoValue;
    // Rounds to the nearest buffer.
    const int64_t buffer = std::llrint(p);
    // Past the newest buffer, the lookup is marked invalid and returns the lowest colour level.
    if (buffer >= count) {
        PastTheEnd = true;
        valid = false;
        return Waterfall.GetCurrentMinLevel();
    }
    PastTheEnd = false;
    const TKSRealBuffer& samples = *buffers.GetHistory().GetItem(int32_t(buffer));
    // Across: sample 0 at the bottom (at the left when vertical).
    const double q = vertical ? (x - r.Left) * (w.SampleHi - w.SampleLo) / r.Width() + w.SampleLo
                              : (y - r.Top) * (w.SampleHi - w.SampleLo) / r.Height() + w.SampleLo;
    if (q < w.SampleLo || q > w.SampleHi)
        return NoValue;
    // When horizontal, the sample axis is flipped so the top holds SampleHi. For example, window
    // 0..99 and q 10 give sample 89.
    const int64_t sample = std::llrint(vertical ? q : w.SampleHi + w.SampleLo - q);
    // A buffer shorter than the window gives NoValue beyond its end.
    return sample >= 0 && sample < int64_t(samples.GetCount()) ? samples.GetItem(uint32_t(sample)) : NoValue;
}

bool TKSWaterfallDataView::GetCurrentMouseValue() {
    bool valid = false;
    MouseValue = GetIntValueAt(MousePoint.X, MousePoint.Y, valid);
    return valid;
}

bool TKSWaterfallDataView::HitTestData(TDKPersistent*) {
    const bool enabled = Waterfall.GetHighlighting()->GetMouseHitPoint()->GetEnabled();
    // No value under the mouse leaves no hit point standing (past the newest buffer, say).
    if (!enabled || !GetCurrentMouseValue()) {
        // exchange yields the old flag, so a refresh happens only when a hit point was actually
        // showing.
        if (std::exchange(ValidHit, false))
            GetDisplay().InvalidateRefresh();
        return false;
    }
    // The mouse is still on the standing hit point, so nothing changes.
    if (ValidHit && MousePoint == HitPoint)
        return false;
    HitPoint = MousePoint;
    // Each axis converts the coordinate along its own direction, so the waterfall's orientation
    // needs no special case here.
    const auto along = [&](const TKSDisplayAxis& axis) {
        return axis.PixelToScaleTick(axis.GetIsVertical() ? HitPoint.Y : HitPoint.X);
    };
    HitValues = {along(*Waterfall.GetXAxis()), along(*Waterfall.GetYAxis())};
    ValidHit = true;
    GetDisplay().InvalidateRefresh();
    return false;
}

bool TKSWaterfallDataView::GetHitPoint(TPoint& point, TKSRealPoint& values) const {
    point = HitPoint;
    values = HitValues;
    return ValidHit;
}

std::string TKSWaterfallDataView::GetFormatedLabelText() const {
    const TKSOptionalLabel& label = *Waterfall.GetHighlighting()->GetMouseHitPoint()->GetPointLabel();
    return Waterfall.GetFormatLabelText(MousePoint, HitValues.X, HitValues.Y, label.GetText(),
                                        DefaultHitFormat);
}

// A disc filled with the display's colour, outlined in the hit point's colour or in the colour
// of the value under it.
void TKSWaterfallDataView::DrawMouseHitPoint(TDKCanvas& canvas) {
    const TKSChannelMouseHitPoint& hitPoint = *Waterfall.GetHighlighting()->GetMouseHitPoint();
    if (!ValidHit || !hitPoint.GetEnabled())
        return;
    const TAlphaColor outline =
        hitPoint.GetUseChannelColor() ? Waterfall.LevelColorOf(MouseValue) : hitPoint.GetColor();
    TDKCanvasSave save(canvas);
    canvas.SetPen(TDKPenData{outline, 1, sdSolid, bkSolid});
    canvas.SetBrush(TDKBrushData{Waterfall.GetColor(), bkSolid});
    DrawHitMarker(canvas, HitPoint);
    if (hitPoint.GetPointLabel()->GetVisible())
        DrawHitLabel(canvas, HitPoint, GetFormatedLabelText());
}

void TKSWaterfallDataView::GestureChanged() {
    // A zoom drag can hold the display, so the waterfall re-checks the hold when a gesture starts
    // or ends.
    Waterfall.UpdateHeld();
}

// The table is built once, on first use.
const TDKClassProperties& TKSWaterfallDataView::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSWaterfallDataView, TKSChartDataView>("TKSWaterfallDataView");
    return table;
}
