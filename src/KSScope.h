#pragma once
// The scope component and what an application uses with it: include this one header.

#include "axes/KSAxisChannel.h"
#include "axes/KSDisplayAxis.h"
#include "axes/KSScopeAxes.h"
#include "display/KSDataDisplay.h"
#include "display/KSDisplayCollectionItem.h"
#include "display/KSDisplayComponent.h"
#include "display/KSDisplayLabel.h"
#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayTitle.h"
#include "display/KSDisplayTypes.h"
#include "display/KSDisplayView.h"
#include "scope/KSDataChart.h"
#include "scope/KSScope.h"
#include "scope/KSScopeDataView.h"
