/*
 * Keeps a sink's view of an arriving stream and carries data from a real source to its sinks. A
 * sink pin's handler, by default ApplyStreamOperation, turns each start, stop, ignore or buffer
 * operation into calls on its TKSPWStreamState. The stream state holds the buffers in a deque,
 * together with a count of samples already taken from the front buffer. Readers can therefore pull
 * samples across buffer boundaries with TakeSamples, or whole buffers with PopBuffer. The source
 * pin records its latest start under its own section, so a TPWQueryStreamOperation that reaches it
 * is answered with that start; SubmitStop clears it.
 */
#include "KSPWStreamPins.h"

#include <algorithm>
#include <cstring>

// ---- TKSPWStreamState ----

void TKSPWStreamState::ResetStream() {
    // One hold covers both the clear and the flag resets, so no reader sees an emptied queue still
    // paired with the old stream's rate or flags.
    TPWCriticalSectionLock hold(Section);
    NoLockClear();
    TakeSize = 0;
    Rate = 0.0;
    Ignored = false;
    Stopped = false;
}

void TKSPWStreamState::SetIgnored(bool ignored) {
    Section.Execute([&] { Ignored = ignored; });
}

bool TKSPWStreamState::IsIgnored() const {
    return Section.Execute([&] { return Ignored; });
}

void TKSPWStreamState::StopStream() {
    Section.Execute([&] { Stopped = true; });
}

bool TKSPWStreamState::IsStopped() const {
    return Section.Execute([&] { return Stopped; });
}

void TKSPWStreamState::SetRate(double rate) {
    Section.Execute([&] { Rate = rate; });
}

double TKSPWStreamState::GetRate() const {
    return Section.Execute([&] { return Rate; });
}

void TKSPWStreamState::PushBuffer(IKSData buffer) {
    // The count is read before the lock is taken. Total counts samples, not buffers.
    const uint32_t count = KSDataGetCount(buffer);
    TPWCriticalSectionLock hold(Section);
    Queue.push_back(std::move(buffer));
    Total += count;
}

uint32_t TKSPWStreamState::FirstRemaining() const {
    // The caller must hold Section. Example: a front buffer of 100 samples with FirstTaken 30
    // gives 70.
    return Queue.empty() ? 0 : KSDataGetCount(Queue.front()) - FirstTaken;
}

IKSData TKSPWStreamState::PopBuffer() {
    TPWCriticalSectionLock hold(Section);
    if (Queue.empty())
        return {};
    // Both values are read before popping, because FirstRemaining looks at the front buffer. Total
    // loses only the untaken part, since TakeSamples already subtracted the taken part.
    const uint32_t remaining = FirstRemaining();
    const uint32_t taken = FirstTaken;
    IKSData first = std::move(Queue.front());
    Queue.pop_front();
    Total -= remaining;
    FirstTaken = 0;
    // An untouched buffer is returned as it is. A partly taken one is copied from offset taken
    // into a new real buffer; for example, 30 of 100 taken gives a 70-sample buffer holding
    // samples 30 to 99.
    if (taken == 0)
        return first;
    auto rest = std::make_shared<TKSRealBuffer>(remaining);
    KSDataReadReal(first, taken, remaining, rest->GetWrite());
    return rest;
}

void TKSPWStreamState::DropFirst() {
    // The caller holds Section and the queue is not empty. Subtracting FirstRemaining keeps Total
    // equal to the untaken samples of all queued buffers.
    Total -= FirstRemaining();
    Queue.pop_front();
    FirstTaken = 0;
}

IKSRealBuffer TKSPWStreamState::TakeSamples(uint32_t count) {
    TPWCriticalSectionLock hold(Section);
    // The result is sized to the smaller of count and Total, so the cast to uint32_t cannot
    // overflow.
    auto result = std::make_shared<TKSRealBuffer>(static_cast<uint32_t>(std::min<uint64_t>(count, Total)));
    uint32_t filled = 0;
    while (filled < result->GetCount() && !Queue.empty()) {
        const uint32_t n = std::min(FirstRemaining(), result->GetCount() - filled);
        // A buffer that KSDataReadReal cannot read as doubles is dropped whole and the loop moves
        // on to the next. Its samples leave Total, so fewer samples than asked for may come back.
        if (!KSDataReadReal(Queue.front(), FirstTaken, n, result->GetWrite() + filled)) {
            DropFirst();
            continue;
        }
        filled += n;
        // Example: asking for 150 from two buffers of 100 reads all 100 of the first, which is
        // then dropped at 0 remaining, and 50 of the second, leaving FirstTaken at 50.
        FirstTaken += n;
        Total -= n;
        if (FirstRemaining() == 0)
            DropFirst();
    }
    // Shrinks the result to what was read when dropped buffers left it short.
    result->Resize(filled);
    return result;
}

void TKSPWStreamState::Clear() {
    TPWCriticalSectionLock hold(Section);
    NoLockClear();
}

// Called by Clear and ResetStream, both of which already hold Section.
void TKSPWStreamState::NoLockClear() {
    Queue.clear();
    FirstTaken = 0;
    Total = 0;
}

uint32_t TKSPWStreamState::GetFirstCount() const {
    return Section.Execute([&] { return FirstRemaining(); });
}

uint64_t TKSPWStreamState::GetQueuedTotal() const {
    return Section.Execute([&] { return Total; });
}

int32_t TKSPWStreamState::GetBufferCount() const {
    return Section.Execute([&] { return static_cast<int32_t>(Queue.size()); });
}

void TKSPWStreamState::SetTakeSize(uint32_t size) {
    Section.Execute([&] { TakeSize = size; });
}

uint32_t TKSPWStreamState::GetTakeSize() const {
    return Section.Execute([&] { return TakeSize; });
}

// ---- Sinks ----

TKSPWSinkPin::TKSPWSinkPin(TDKPersistent* owner, std::initializer_list<TPWDataType> types,
                           TPWNotifyHandler handler)
    : TPWBasicPin(owner, pkSink) {
    // With no handler given, the default forwards every operation to ApplyStreamOperation. The
    // same handler is registered for each listed type.
    if (!handler)
        handler = [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates) {
            return ApplyStreamOperation(op);
        };
    for (TPWDataType type : types)
        AddType(type, handler);
}

TKSPWSinkPin::~TKSPWSinkPin() {
    // Detaching in the destructor body happens before the Stream member is destroyed, and the
    // default handler writes into Stream.
    Detach();
}

bool TKSPWSinkPin::ApplyStreamOperation(const IPWNotifyOperation& operation) {
    // Data first: it is by far the most frequent operation.
    if (const auto* supplied = operation.As<TPWSuppliedBufferOperation>()) {
        // Buffers that arrive while the stream is ignored are not queued. Only a new start clears
        // Ignored, through ResetStream.
        if (!Stream.IsIgnored())
            Stream.PushBuffer(supplied->GetData());
    } else if (operation.Is<TPWStartOperation>()) {
        // The reset must come before the rate is set, because ResetStream sets the rate to 0. A
        // start that carries no rate leaves it at 0.
        Stream.ResetStream();
        if (const auto* rated = operation.As<TPWStartRateOperation>())
            Stream.SetRate(rated->GetRate());
    } else if (operation.Is<TPWStopOperation>())
        Stream.StopStream();
    else if (operation.Is<TPWIgnoreStreamOperation>())
        Stream.SetIgnored(true);
    else
        return false;
    return true;
}

std::shared_ptr<const IPWNotifyOperation> TKSPWSinkPin::QueryStream() {
    // The query is sent through Notify, and GetAnswer returns whatever a source's handler set on
    // it.
    TPWQueryStreamOperation query;
    Notify(query);
    return query.GetAnswer();
}

namespace ks::detail {

// Linear interpolation of source onto size points spanning the same first and last sample.
IKSRealBuffer Stretch(const TKSRealBuffer& source, uint32_t size) {
    const uint32_t n = source.GetCount();
    // An empty source gives an empty result whatever size is asked for.
    auto result = std::make_shared<TKSRealBuffer>(n == 0 ? 0 : size);
    if (n == 0 || size == 0)
        return result;
    const double* s = source.GetRead();
    double* d = result->GetWrite();
    // Step maps each output index to a source position, so that the first and last outputs fall on
    // source samples 0 and n-1. Example: n = 3 and size = 5 give step 0.5, positions 0, 0.5, 1,
    // 1.5 and 2, and outputs s0, (s0+s1)/2, s1, (s1+s2)/2, s2. When size is 1, step is 0 and the
    // output is s[0].
    const double step = size > 1 ? double(n - 1) / double(size - 1) : 0.0;
    for (uint32_t i = 0; i < size; ++i) {
        const double position = i * step;
        // Clamping k to n-1 covers a position that rounds to n-1 or slightly above it. The last
        // point then copies s[n-1] instead of reading past the end.
        const uint32_t k = std::min(static_cast<uint32_t>(position), n - 1);
        const double fraction = position - k;
        d[i] = k + 1 < n ? s[k] + (s[k + 1] - s[k]) * fraction : s[k];
    }
    return result;
}

} // namespace ks::detail

IKSRealBuffer TKSPWQueuedIntegerRealSinkPin::StretchLoadBufferSize(uint32_t size) {
    const uint32_t take = GetStreamState().GetTakeSize();
    // A take size of 0 means taking size samples. Example: with a take size of 50 and size 100, 50
    // samples are interpolated up to 100. A shortfall from the queue is stretched in the same way.
    const IKSRealBuffer samples = GetStreamState().TakeSamples(take ? take : size);
    return samples->GetCount() == size ? samples : ks::detail::Stretch(*samples, size);
}

// ---- Source ----

TKSPWRealSourcePin::TKSPWRealSourcePin(TDKPersistent* owner, TPWNotifyHandler handler)
    : TPWBasicPin(owner, pkSource) {
    AddType(dtReal,
            [this, handler = std::move(handler)](TPWBasicPin& pin, TPWDataType type,
                                                 const IPWNotifyOperation& op, TPWNotifyStates states) {
                // The source answers stream queries itself with its current start, then passes
                // every operation on to the owner's handler. The result is false when there is no
                // handler.
                if (const auto* query = op.As<TPWQueryStreamOperation>())
                    query->SetAnswer(GetCurrentState());
                return handler && handler(pin, type, op, states);
            });
}

TKSPWRealSourcePin::~TKSPWRealSourcePin() {
    Detach();
}

int32_t TKSPWRealSourcePin::SubmitStart(std::shared_ptr<const TPWStartOperation> start) {
    // The start is recorded before it is sent, so a query that arrives during delivery already
    // sees it.
    StartSection.Execute([&] { Started = start; });
    return Notify(*start);
}

int32_t TKSPWRealSourcePin::SubmitBuffer(const IKSRealBuffer& buffer) {
    return Notify(TPWSuppliedBufferOperation(buffer));
}

int32_t TKSPWRealSourcePin::SubmitStop() {
    // Cleared before the stop is sent, so a query that follows the stop finds no start.
    StartSection.Execute([&] { Started.reset(); });
    return Notify(TPWStopOperation());
}

std::shared_ptr<const IPWNotifyOperation> TKSPWRealSourcePin::GetCurrentState() const {
    return StartSection.Execute([&] { return Started; });
}
