#pragma once
// The operations pins exchange: stream control, data and shared state, as one class hierarchy
// that handlers test by runtime type (op.Is<TPWStartOperation>() also holds for its subclasses).
// Thread contract: an operation is immutable once sent (a query's answer slot excepted) and is
// only borrowed by handlers for the duration of the delivery; its payloads are shared pointers a
// handler may keep.

#include "KSData.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Identifies the kind of data a pin produces or accepts; a handler is registered per identifier.
// Values from dtUser up are free for users' own types.
enum TPWDataType : uint32_t { dtReal = 1, dtInteger, dtComplex, dtMatrix, dtBlock, dtZoom, dtUser = 0x10000 };

// What a handler is told about the circumstances of a delivery.
enum TPWNotifyState : uint32_t {
    nsConnecting = 1, // the peer answers a connection just made with its current state
    nsUpstream = 2,   // sent by a sink to its source
};

// A set of TPWNotifyState flags.
class TPWNotifyStates {
public:
    constexpr TPWNotifyStates() = default;
    constexpr TPWNotifyStates(TPWNotifyState state) : Bits(state) {}
    constexpr bool Contains(TPWNotifyState state) const { return (Bits & state) != 0; }
    constexpr TPWNotifyStates operator|(TPWNotifyStates other) const { return FromBits(Bits | other.Bits); }
    constexpr bool operator==(const TPWNotifyStates&) const = default;

private:
    static constexpr TPWNotifyStates FromBits(uint32_t bits) {
        TPWNotifyStates s;
        s.Bits = bits;
        return s;
    }
    uint32_t Bits = 0;
};

// The root of every operation.
class IPWNotifyOperation {
public:
    virtual ~IPWNotifyOperation() = default;

    template <class T> const T* As() const { return dynamic_cast<const T*>(this); }
    template <class T> bool Is() const { return As<T>() != nullptr; }
};

// A plain notification: "something about the stream changed, look again".
class TPWNotifyOperation : public IPWNotifyOperation {};

// A stream starts (its receivers reset their state).
class TPWStartOperation : public TPWNotifyOperation {};

// A stream starts with a known sample rate (samples per second).
class TPWStartRateOperation : public TPWStartOperation {
public:
    explicit TPWStartRateOperation(double rate) : Rate(rate) {}
    double GetRate() const { return Rate; }

private:
    double Rate;
};

// The kinds of rated stream: time samples, spectra, intensities.
class TPWStartSampleRateOperation : public TPWStartRateOperation {
public:
    using TPWStartRateOperation::TPWStartRateOperation;
};
class TPWStartSpectrumOperation : public TPWStartRateOperation {
public:
    using TPWStartRateOperation::TPWStartRateOperation;
};
class TPWStartIntensityOperation : public TPWStartRateOperation {
public:
    using TPWStartRateOperation::TPWStartRateOperation;
};

// The stream ends.
class TPWStopOperation : public TPWNotifyOperation {};

// The receiver is to ignore this stream until the next start.
class TPWIgnoreStreamOperation : public TPWNotifyOperation {};

// A clock tick of the stream, at a time in seconds.
class TPWClockOperation : public TPWNotifyOperation {
public:
    explicit TPWClockOperation(double time) : Time(time) {}
    double GetTime() const { return Time; }

private:
    double Time;
};

// A question to the peer: "how does your stream stand?". The peer answers by storing its current
// start operation; the asker reads the answer after the (synchronous) send returns.
class TPWQueryStreamOperation : public TPWNotifyOperation {
public:
    const std::shared_ptr<const IPWNotifyOperation>& GetAnswer() const { return Answer; }
    void SetAnswer(std::shared_ptr<const IPWNotifyOperation> answer) const { Answer = std::move(answer); }

private:
    mutable std::shared_ptr<const IPWNotifyOperation> Answer;
};

// One buffer of data.
class TPWSuppliedBufferOperation : public TPWNotifyOperation {
public:
    explicit TPWSuppliedBufferOperation(IKSData data) : Data(std::move(data)) {}
    const IKSData& GetData() const { return Data; }
    // The buffer when it is of kind T (IKSRealBuffer, IKSComplexBuffer...), else null.
    template <class T> T GetBuffer() const {
        const T* p = std::get_if<T>(&Data);
        return p ? *p : T();
    }

private:
    IKSData Data;
};

// Buffers that belong together, normally X then Y.
class TPWSuppliedBufferPairOperation : public TPWNotifyOperation {
public:
    explicit TPWSuppliedBufferPairOperation(std::vector<IKSData> buffers) : Buffers(std::move(buffers)) {}
    int32_t GetCount() const { return static_cast<int32_t>(Buffers.size()); }
    const IKSData& GetBuffer(int32_t index) const;

private:
    std::vector<IKSData> Buffers;
};

// Single values.
class TPWSuppliedSingleOperation : public TPWNotifyOperation {
public:
    explicit TPWSuppliedSingleOperation(float value) : Value(value) {}
    float GetValue() const { return Value; }

private:
    float Value;
};

// A real value.
class TPWSuppliedRealOperation : public TPWNotifyOperation {
public:
    explicit TPWSuppliedRealOperation(double value) : Value(value) {}
    double GetValue() const { return Value; }

private:
    double Value;
};

// An integer value.
class TPWSuppliedIntegerOperation : public TPWNotifyOperation {
public:
    explicit TPWSuppliedIntegerOperation(int32_t value) : Value(value) {}
    int32_t GetValue() const { return Value; }

private:
    int32_t Value;
};

// A pair of doubles (X and Y, or real and imaginary part).
class TPWSuppliedRealComplexOperation : public TPWNotifyOperation {
public:
    TPWSuppliedRealComplexOperation(double first, double second) : First(first), Second(second) {}
    double GetFirst() const { return First; }
    double GetSecond() const { return Second; }

private:
    double First;
    double Second;
};

// What a zoom operation's receiver reads from the axis that sent it.
class IPWZoomAxis {
public:
    virtual ~IPWZoomAxis() = default;
    virtual void GetInternalZoomTo(double& min, double& max) const = 0;
};

// The zoom state of an axis: the axis and the zoom operation code that changed it (the axis layer
// defines the codes).
class TPWSuppliedZoomOperation : public TPWNotifyOperation {
public:
    TPWSuppliedZoomOperation(const IPWZoomAxis& axis, int32_t operation)
        : Axis(&axis), Operation(operation) {}
    const IPWZoomAxis& GetAxis() const { return *Axis; }
    int32_t GetOperation() const { return Operation; }

private:
    const IPWZoomAxis* Axis;
    int32_t Operation;
};
