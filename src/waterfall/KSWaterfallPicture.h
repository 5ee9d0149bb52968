#pragma once
// The data view's picture of the buffer history: at each paint the off-screen image is brought in
// step with the history (new buffers coloured once and the old lines moved along; every line
// coloured again when the levels, their scale or the image's size changed, or when asked to), then
// its visible window is scaled into the view.
// Thread contract: the paint thread. Update holds the buffers' data section while it reads the
// history; Draw reads only the image.

#include "KSWaterfallBuffers.h"
#include "KSWaterfallImage.h"

#include <cstdint>

// How the levels are chosen: from the history's running extremes while autoscaling (the level
// axis's own range while no buffer has a number), on the signed logarithm with Log.
struct TKSWaterfallLevelSettings {
    bool Autoscale = true;
    double AxisMin = 0.0;
    double AxisMax = 1000.0;
    bool Log = false;
};

// What the picture looks like apart from its data.
struct TKSWaterfallLook {
    bool Vertical = false;
    bool Reversed = false;
    TAlphaColor Background = 0xFF000000u;
    TKSWaterfallLevelSettings Levels;
};

class TKSWaterfallPicture {
public:
    // What an update did: whether there is a picture to draw, and how many buffers left the
    // history since the last update, so the content moved that far toward the old end (markers
    // that follow the buffers move with it), whether or not the lines were coloured again.
    struct TUpdate {
        bool HasPicture = false;
        uint32_t Shift = 0;
    };

    // Brings the image in step with the history. colorFunc: (value from the lowest level, level
    // range) -> colour, as the level view's image colours give them.
    template <class TColorFunc>
    TUpdate Update(TKSWaterfallBuffers& buffers, const TKSWaterfallLook& look, TColorFunc colorFunc);
    // The visible windows of the last updated image into `view` of target; nothing before the
    // first picture.
    void Draw(QImage& target, const TRect& view, const TKSWaterfallWindow& window);

    // After a clear: the next update colours from the first buffer.
    void Reset();
    // The next update colours every line again.
    void ForceFullRedraw() { ForceFull = true; }
    // The number of history buffers the image showed at its last update.
    uint32_t GetDrawnCount() const { return DrawnCount; }
    const TKSWaterfallImage& GetImage() const { return Image; }

private:
    // Steps of an update: which lines are new (from Start on), and the levels they take.
    struct TPlan {
        uint32_t Start = 0;
        uint32_t Count = 0;
        TKSLevelRange Levels;
        TUpdate Result;
    };
    // Under the data section: the image's geometry, whether every line is coloured again, the
    // scroll for the new buffers; the new-buffer count is taken.
    TPlan Plan(TKSWaterfallBuffers& buffers, const TKSWaterfallLook& look);
    // Records the levels the image is coloured with; true when they (or a forced redraw) ask for
    // every line again.
    bool TestSetNeedsRedraw(TKSWaterfallBuffers& buffers, const TKSLevelRange& levels);

    TKSWaterfallImage Image;
    uint32_t DrawnCount = 0;
    bool ForceFull = false;
    bool HasPicture = false;
};

template <class TColorFunc>
TKSWaterfallPicture::TUpdate TKSWaterfallPicture::Update(TKSWaterfallBuffers& buffers,
                                                         const TKSWaterfallLook& look, TColorFunc colorFunc) {
    TPWCriticalSectionLock data(buffers.GetDataSection());
    const TPlan plan = Plan(buffers, look);
    if (plan.Result.HasPicture) {
        Image.Populate(plan.Start, buffers.GetHistory(), plan.Levels, colorFunc);
        Image.FillBackground(plan.Count);
    }
    return plan.Result;
}
