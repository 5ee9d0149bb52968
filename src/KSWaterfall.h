#pragma once
// The waterfall (spectrogram) display: include this to use it.

#include "editors/KSSetupDialogs.h"
#include "waterfall/KSWaterfall.h"
#include "waterfall/KSWaterfallAxes.h"
#include "waterfall/KSWaterfallCursors.h"
#include "waterfall/KSWaterfallData.h"
#include "waterfall/KSWaterfallDataView.h"
#include "waterfall/KSWaterfallLegendView.h"
#include "waterfall/KSWaterfallLevelView.h"
#include "waterfall/KSWaterfallMarkers.h"
