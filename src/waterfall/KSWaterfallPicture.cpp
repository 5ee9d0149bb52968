#include "KSWaterfallPicture.h"

#include <algorithm>

TKSWaterfallPicture::TPlan TKSWaterfallPicture::Plan(TKSWaterfallBuffers& buffers,
                                                     const TKSWaterfallLook& look) {
    TPlan plan;
    plan.Count = uint32_t(std::max(buffers.GetBuffersCount(), 0));
    HasPicture = plan.Count > 0;
    plan.Result.HasPicture = HasPicture;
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
    if (!redraw && !remade && fresh < lines) {
        plan.Start = plan.Count > fresh ? plan.Count - fresh : 0;
        if (DrawnCount + fresh > lines) {
            plan.Result.Shift = DrawnCount + fresh - lines;
            Image.Scroll(plan.Result.Shift);
        }
    }
    buffers.ResetNewBuffersCount();
    DrawnCount = plan.Count;
    return plan;
}

bool TKSWaterfallPicture::TestSetNeedsRedraw(TKSWaterfallBuffers& buffers, const TKSLevelRange& levels) {
    const TKSWaterfallDrawnLevels now{levels.Min, levels.Max, levels.Log};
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
