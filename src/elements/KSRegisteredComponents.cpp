/*
 * Builds, on the first call, the list of display classes offered to a host application, in a fixed
 * order. Each entry pairs the class name from the class's own property table with a palette
 * category, a kind and a factory that default-constructs the class.
 */
#include "KSRegisteredComponents.h"

#include "KSExternalElements.h"

namespace {

const std::string Displays = "Displays";

template <class T> TKSRegisteredComponent Entry(const std::string& category, TKSRegisteredKind kind) {
    // Taking the name from Properties() keeps it equal to the persisted class name. The factory's
    // result converts to unique_ptr<TKSDataDisplay>, so T must derive from it.
    return {T::Properties().GetClassName(), category, kind, [] { return std::make_unique<T>(); }};
}

} // namespace

const std::vector<TKSRegisteredComponent>& KSRegisteredComponents() {
    static const std::vector<TKSRegisteredComponent> components = {
        Entry<TKSScope>(Displays, rkComponent),
        Entry<TKSWaterfall>(Displays, rkComponent),
        Entry<TKSExternalScopeElement>(Displays, rkComponentElement),
        Entry<TKSExternalScopeMatrixLayer>(Displays, rkMatrixComponentElement),
        Entry<TKSExternalScopeMatrixElement>({}, rkClassOnly),
        Entry<TKSExternalWaterfallElement>(Displays, rkComponentElement),
        Entry<TKSExternalWaterfallMatrixLayer>(Displays, rkMatrixComponentElement),
        Entry<TKSExternalWaterfallMatrixElement>({}, rkClassOnly),
    };
    return components;
}
