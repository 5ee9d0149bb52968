#pragma once
// Helpers of the scope channel tests: sources wired to a channel's pins, buffers of counted
// values, and the samples a channel holds.

#include "channels/KSChannelData.h"
#include "scope/KSScope.h"

#include <memory>
#include <numeric>
#include <vector>

// A source that speaks every data type a channel's InputPin accepts.
class TTestSource : public TPWBasicPin {
public:
    TTestSource() : TPWBasicPin(nullptr, pkSource) {
        for (TPWDataType type : {dtReal, dtInteger, dtComplex})
            AddType(type, {});
    }
    ~TTestSource() override { Detach(); }
    int32_t Start(double rate = 0.0) {
        if (rate > 0.0)
            return Send(dtReal, TPWStartRateOperation(rate));
        return Send(dtReal, TPWStartOperation());
    }
    int32_t Buffer(IKSData data) { return Send(dtReal, TPWSuppliedBufferOperation(std::move(data))); }
};

// count values first, first + 1, ...
inline IKSRealBuffer KSCounted(double first, uint32_t count) {
    auto buffer = std::make_shared<TKSRealBuffer>(count);
    std::iota(buffer->GetWrite(), buffer->GetWrite() + count, first);
    return buffer;
}

inline std::vector<double> KSYData(TKSScopeChannel& channel) {
    std::vector<double> y(channel.GetData()->GetSize());
    channel.GetData()->GetYData(y.data());
    return y;
}

inline std::vector<double> KSXData(TKSScopeChannel& channel) {
    std::vector<double> x(channel.GetData()->GetSize());
    channel.GetData()->GetXData(x.data());
    return x;
}

inline std::vector<double> KSRange(double first, uint32_t count) {
    std::vector<double> v(count);
    std::iota(v.begin(), v.end(), first);
    return v;
}
