#pragma once
// Arrays of doubles handed to hosts that cannot take a dynamic array: a handle owns a copy of the
// values until NET_DestroyArray. A null handle reads as empty. Thread contract: one user at a time.

#include <algorithm>
#include <cstdint>
#include <vector>

struct TKSRealArray {
    std::vector<double> Values;
};
using TKSRealArrayHandle = TKSRealArray*;

inline TKSRealArrayHandle NET_MakeArray(std::vector<double> values) {
    return new TKSRealArray{std::move(values)};
}
inline int32_t NET_GetArrayLength(TKSRealArrayHandle handle) {
    return handle ? int32_t(handle->Values.size()) : 0;
}
inline const double* NET_GetArray(TKSRealArrayHandle handle) {
    return handle ? handle->Values.data() : nullptr;
}
// Copies the values to destination, which holds NET_GetArrayLength doubles.
inline void NET_PopulateArray(TKSRealArrayHandle handle, double* destination) {
    if (handle)
        std::copy(handle->Values.begin(), handle->Values.end(), destination);
}
inline void NET_DestroyArray(TKSRealArrayHandle handle) {
    delete handle;
}
