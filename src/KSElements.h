#pragma once
// The scope and the waterfall as elements of a host control, and the list of registered classes:
// include this to host them.

#include "elements/DKComponentElements.h"
#include "elements/KSExternalElements.h"
#include "elements/KSRegisteredComponents.h"
