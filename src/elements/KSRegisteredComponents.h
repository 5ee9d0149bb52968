#pragma once
// The classes this library offers a host application, as a component palette lists them: the
// scope and the waterfall as components, then their element classes.
// Thread contract: the list is built once and read from any thread; factories run on the UI thread.

#include "display/KSDataDisplay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TKSRegisteredKind : int32_t {
    rkComponent,              // a control of its own
    rkComponentElement,       // drawn inside a host control
    rkMatrixComponentElement, // drawn inside a host control and composited into its pixels
    rkClassOnly               // known by name (a form may name it), offered nowhere
};

// One class offered to a host application: its name, palette category, kind and factory.
struct TKSRegisteredComponent {
    std::string ClassName;
    std::string Category; // empty for a class only
    TKSRegisteredKind Kind = rkComponent;
    std::function<std::unique_ptr<TKSDataDisplay>()> Factory;
};

// In registration order: TKSScope, TKSWaterfall, then the element classes.
const std::vector<TKSRegisteredComponent>& KSRegisteredComponents();
