/*
 * Keeps the waterfall image matched to the buffer history. Plan, run under the caller's data lock,
 * decides how many lines to colour again and how far to scroll. TestSetNeedsRedraw stores the
 * levels last used in the buffers. Draw copies the image out. Reset, or a forced redraw, makes the
 * next plan colour every line.
 */
#include "KSWaterfallPicture.h"

#include <algorithm>

TKSWaterfallPicture::TPlan TKSWaterfallPicture::Plan(TKSWaterfallBuffers& buffers,
                                                     const TKSWaterfallLook& look) {
    TPlan plan;
    plan.Count = uint32_t(std::max(buffers.GetBuffersCount(), 0));
    HasPicture = plan.Count > 0;
    plan.Result.HasPicture = HasPicture;
    // With no buffers the plan stops here, and DrawnCount and the new-buffer count are left as
    // they were.
    if (!HasPicture)
        return plan;
    const TKSWaterfallLevelSettings& settings = look.Levels;
    plan.Levels = {buffers.GetCurrentMinLevel(settings.Autoscale, settings.AxisMin),
                   buffers.GetCurrentMaxLevel(settings.Autoscale, settings.AxisMax), settings.Log};
    const auto lines = uint32_t(buffers.GetCapacity());
    const bool remade = Image.SetGeometry({lines, uint32_t(std::max(buffers.GetBufferSize(), 0)),
                                           look.Vertical, look.Reversed, look.Background});
    const bool redraw = TestSetNeedsRedraw(buffers, plan.Levels);
    const auto fresh = uint32_t(std::max(buffers.GetNewBuffersCount(), 0));
    // The buffers that left the history since the last update, also when every line is coloured
    // again (new levels), so markers on buffers follow them whatever the picture does.
    const uint32_t left = DrawnCount + fresh > plan.Count ? DrawnCount + fresh - plan.Count : 0;
    if (!remade)
        plan.Result.Shift = left;
    if (!redraw && !remade && fresh < lines) {
        // Only the newest lines are coloured: Count 10 with fresh 3 gives Start 7. Otherwise Start
        // stays 0 and every line is coloured.
        plan.Start = plan.Count > fresh ? plan.Count - fresh : 0;
        if (left > 0)
            Image.Scroll(left);
    }
    buffers.ResetNewBuffersCount();
    DrawnCount = plan.Count;
    return plan;
}

bool TKSWaterfallPicture::TestSetNeedsRedraw(TKSWaterfallBuffers& buffers, const TKSLevelRange& levels) {
    const TKSWaterfallDrawnLevels now{levels.Min, levels.Max, levels.Log};
    // Returns true when ForceFull is set or the levels differ from those stored in buffers; the
    // flag is cleared only after the new levels are stored.
    if (!ForceFull && buffers.GetDrawnLevels() == now)
        return false;
    buffers.SetDrawnLevels(now);
    ForceFull = false;
    return true;
}

void TKSWaterfallPicture::Draw(QImage& target, const TRect& view, const TKSWaterfallWindow& window) {
    if (HasPicture)
        Image.Draw(target, view, window);
}

void TKSWaterfallPicture::Reset() {
    DrawnCount = 0;
    ForceFull = true;
}
