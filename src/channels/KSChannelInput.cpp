/*
 * The pin input of one scope channel. CreatePins builds a Y and an X sink pin whose handlers route
 * each stream operation into the channel store, into the pins' stream queues, or to the
 * IKSChannelInputSync. A Y stream start resets the Y queue, clears the store, sets its sample rate
 * and asks the X pin upstream, then decides from the X pin's state whether Y buffers are paired
 * with X data. The synchronisation then drives the queue calls: it stores or queues buffers, takes
 * the first queued buffer (paired ones only once enough X data waits), and trims queues that grow
 * past their bounds.
 */
#include "KSChannelInput.h"

#include "KSChannelData.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

// Half-way cases to the even neighbour, as every double-to-count conversion here.
uint32_t RoundCount(double value) {
    // Counts at or below zero give 0, so a negative product never wraps into a huge unsigned
    // count.
    return value <= 0.0 ? 0u : static_cast<uint32_t>(std::nearbyint(value));
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSChannelInput::TKSChannelInput(TKSChannelStore& store, IKSChannelInputSync& sync)
    : Store(store), Sync(sync) {}

std::vector<std::unique_ptr<TPWPin>> TKSChannelInput::CreatePins(TDKPersistent* owner) {
    auto y = std::make_unique<TKSPWComboRealIntComplexPairedQueuedSinkPin>(
        owner, [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates) {
            return YSinkDispatch(op);
        });
    auto x = std::make_unique<TKSPWQueuedIntegerRealSinkPin>(
        owner, [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates) {
            return XSinkDispatch(op);
        });
    // The raw pointers are taken before ownership moves into the vector; moving a unique_ptr keeps
    // the pin's address, so they stay valid while the owner's lists hold the pins.
    YPin = y.get();
    XPin = x.get();
    std::vector<std::unique_ptr<TPWPin>> pins;
    pins.push_back(std::move(y));
    pins.push_back(std::move(x));
    return pins;
}

void TKSChannelInput::Detach() {
    if (YPin)
        YPin->Detach();
    if (XPin)
        XPin->Detach();
}

// Dereferences both pins, so CreatePins must have run first.
void TKSChannelInput::CollectConnections() {
    InputConnected = YPin->IsConnected();
    XInputConnected = XPin->IsConnected();
}

// ---------------------------------------------------------------------------------------------
// Pin handlers

bool TKSChannelInput::YSinkDispatch(const IPWNotifyOperation& operation) {
    TKSPWStreamState& stream = YPin->GetStreamState();
    if (const auto* start = operation.As<TPWStartOperation>()) {
        StartStream(*start);
    } else if (operation.Is<TPWStopOperation>()) {
        // The stream is marked stopped before the synchronisation hears of it, so InputStopped
        // already sees IsStopped and can release what waited for this input.
        stream.StopStream();
        Sync.InvalidateHistory();
        Sync.InputStopped(*this);
    } else if (const auto* supplied = operation.As<TPWSuppliedBufferOperation>()) {
        // A complex buffer skips the queue and the synchronisation: its real and imaginary parts
        // go to the store as a pair.
        if (const IKSComplexBuffer complex = supplied->GetBuffer<IKSComplexBuffer>()) {
            Store.AddBuffers(complex->GetReal(), complex->GetImag());
        } else if (Paired) {
            stream.PushBuffer(supplied->GetData());
            Sync.InputQueued(*this);
        } else {
            Sync.InputBuffer(*this, supplied->GetData());
        }
    } else if (const auto* single = operation.As<TPWSuppliedSingleOperation>()) {
        Store.GetData()->AddYPoint(single->GetValue());
    } else if (const auto* real = operation.As<TPWSuppliedRealOperation>()) {
        Store.GetData()->AddYPoint(real->GetValue());
    } else if (const auto* integer = operation.As<TPWSuppliedIntegerOperation>()) {
        Store.GetData()->AddYPoint(double(integer->GetValue()));
    } else if (const auto* pair = operation.As<TPWSuppliedRealComplexOperation>()) {
        Store.GetData()->AddXYPoint(pair->GetFirst(), pair->GetSecond());
    } else if (operation.Is<TPWIgnoreStreamOperation>()) {
        stream.SetIgnored(true);
    } else if (const auto* buffers = operation.As<TPWSuppliedBufferPairOperation>()) {
        // One buffer is stored alone; two or more store the first two as an X/Y pair and mark the
        // X values as coming from the input. A count of 0 stores nothing but still counts as
        // handled.
        if (buffers->GetCount() == 1) {
            Store.AddBuffer(buffers->GetBuffer(0));
        } else if (buffers->GetCount() > 1) {
            AxisDomain = true;
            Store.AddBuffers(buffers->GetBuffer(0), buffers->GetBuffer(1));
        }
    } else {
        // False tells the pin the operation was not handled.
        return false;
    }
    return true;
}

// The stream state guards itself, so these run without the display lock; arriving X data also
// lets Y buffers that waited for it go on.
bool TKSChannelInput::XSinkDispatch(const IPWNotifyOperation& operation) {
    TKSPWStreamState& stream = XPin->GetStreamState();
    if (const auto* start = operation.As<TPWStartSampleRateOperation>()) {
        stream.SetIgnored(false);
        // A rate that is no rate is kept as none (0): paired Y buffers then wait, as without one.
        stream.SetRate(KSIsSampleRate(start->GetRate()) ? start->GetRate() : 0.0);
    } else if (operation.Is<TPWStopOperation>()) {
        stream.StopStream();
    } else if (operation.Is<TPWIgnoreStreamOperation>()) {
        stream.SetIgnored(true);
    } else if (const auto* supplied = operation.As<TPWSuppliedBufferOperation>()) {
        stream.PushBuffer(supplied->GetData());
        Sync.InputQueued(*this);
    } else {
        return false;
    }
    return true;
}

void TKSChannelInput::StartStream(const TPWStartOperation& start) {
    YPin->GetStreamState().ResetStream();
    Sync.InvalidateHistory();
    const auto* rated = start.As<TPWStartRateOperation>();
    FrequencyDomain = start.Is<TPWStartSpectrumOperation>();
    IntensityDomain = start.Is<TPWStartIntensityOperation>();
    // The store is cleared before the new rate is set, so no old sample is kept under the new
    // rate.
    Store.GetData()->Clear();
    // A handler must not throw into the sender: a rate that is no rate counts as none named.
    const bool known = rated && KSIsSampleRate(rated->GetRate());
    Store.GetData()->SetSampleRate(known ? rated->GetRate() : UnratedSampleRate);
    Sync.InputStarted(*this);
    XPin->GetStreamState().SetIgnored(false);
    XPin->Send(dtReal, TPWNotifyOperation(), nsUpstream);
    // Pairing is decided only after the upstream request, from whether the X pin is connected and
    // its stream not ignored at that point.
    const bool paired = XPin->IsConnected() && !XPin->GetStreamState().IsIgnored();
    AxisDomain = paired;
    Paired = paired;
}

// ---------------------------------------------------------------------------------------------
// The queue

bool TKSChannelInput::IsStreamActive() const {
    return InputConnected && !YPin->GetStreamState().IsIgnored();
}

bool TKSChannelInput::IsXStreamActive() const {
    return XInputConnected && !XPin->GetStreamState().IsIgnored();
}

bool TKSChannelInput::IsStopped() const {
    return YPin->GetStreamState().IsStopped();
}

double TKSChannelInput::GetSampleRate() const {
    return Store.GetData()->GetSampleRate();
}

double TKSChannelInput::GetXRate() const {
    return XPin->GetStreamState().GetRate();
}

uint32_t TKSChannelInput::GetFirstCount() const {
    return YPin->GetStreamState().GetFirstCount();
}

uint64_t TKSChannelInput::GetQueuedTotal() const {
    return YPin->GetStreamState().GetQueuedTotal();
}

uint64_t TKSChannelInput::GetXQueuedTotal() const {
    return XPin->GetStreamState().GetQueuedTotal();
}

void TKSChannelInput::QueueBuffer(const IKSData& buffer) {
    YPin->GetStreamState().PushBuffer(buffer);
}

void TKSChannelInput::StoreBuffer(const IKSData& buffer) {
    Store.AddBuffer(buffer);
}

bool TKSChannelInput::StoreFirstBuffer() {
    if (Paired)
        return StorePairedBuffer();
    if (GetFirstCount() == 0)
        return false;
    Store.AddBuffer(YPin->GetStreamState().PopBuffer());
    return true;
}

// The first Y buffer with as much X data as it spans at the two rates, stretched to its count.
bool TKSChannelInput::StorePairedBuffer() {
    TKSPWStreamState& queue = YPin->GetStreamState();
    TKSPWStreamState& x = XPin->GetStreamState();
    const uint32_t n = queue.GetFirstCount();
    const double xrate = x.GetRate();
    const double rate = GetSampleRate();
    // Example: n = 1000 Y samples at rate 1000 and an X rate of 500 need at least 500 queued X
    // samples, since 500 * 1000 / 500 = 1000 is not below n.
    if (n == 0 || xrate <= 0.0 || rate <= 0.0 || double(x.GetQueuedTotal()) * rate / xrate < n)
        return false;
    // With those numbers the take size is RoundCount(500 * 1000 / 1000) = 500, set before loading
    // so the X load takes exactly the span of this Y buffer.
    x.SetTakeSize(RoundCount(xrate * n / rate));
    const IKSData y = queue.PopBuffer();
    Store.AddBuffers(XPin->StretchLoadBufferSize(n), y);
    return true;
}

void TKSChannelInput::DropBeyond(uint64_t bound, uint64_t xBound) {
    TKSPWStreamState& y = YPin->GetStreamState();
    TKSPWStreamState& x = XPin->GetStreamState();
    const uint64_t before = DroppedSamples;
    // Whole Y buffers go, oldest first, until the total is at most bound; the last one dropped may
    // leave it well below.
    while (y.GetQueuedTotal() > bound && y.GetFirstCount() > 0)
        DroppedSamples += KSDataGetCount(y.PopBuffer());
    // X data is trimmed by exactly the excess, capped at UINT32_MAX per call: a total of 1200 with
    // xBound 1000 drops 200 samples.
    if (const uint64_t total = x.GetQueuedTotal(); total > xBound)
        DroppedSamples += x.TakeSamples(uint32_t(std::min<uint64_t>(total - xBound, UINT32_MAX)))->GetCount();
    // DroppedSamples only grows, so the warning is written once, at the first drop of the
    // channel's life.
    if (before == 0 && DroppedSamples > 0)
        qWarning("A scope channel dropped waiting pin data: its paired X or Y stream does not deliver");
}
