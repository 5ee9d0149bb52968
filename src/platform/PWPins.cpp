#include "PWPins.h"

#include "PWPinList.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace ks::detail {

using PeerList = std::vector<std::shared_ptr<PinCore>>;

// The shared heart of a pin. It outlives the pin object as long as a peer's snapshot holds it, so
// a delivery racing with the pin's destruction finds it closed instead of freed memory.
// Mutex guards Pin, InFlight and Peers; it is never held while user code runs.
class PinCore {
public:
    explicit PinCore(TPWPin& pin) : Pin(&pin), Peers(std::make_shared<const PeerList>()) {}

    std::mutex Mutex;
    std::condition_variable Idle;
    TPWPin* Pin;                           // null once the pin is being destroyed
    int32_t InFlight = 0;                  // deliveries and visits running in the pin
    std::shared_ptr<const PeerList> Peers; // replaced, never changed in place: senders iterate copies
};

namespace {

// Serialises every change of connections, so two pins' peer lists always change together.
// Taken before a core's mutex, never while a delivery runs.
std::mutex WiringMutex;

// The cores this thread is delivering into, innermost last: a pin destroyed from inside its own
// handler must not wait for itself.
thread_local std::vector<const PinCore*> ThreadFrames;

bool Contains(const PeerList& peers, const PinCore* core) {
    return std::any_of(peers.begin(), peers.end(), [core](const auto& p) { return p.get() == core; });
}

std::shared_ptr<const PeerList> SnapshotPeers(PinCore& core) {
    std::lock_guard hold(core.Mutex);
    return core.Peers;
}

void ReplacePeers(PinCore& core, const std::function<void(PeerList&)>& change) {
    std::lock_guard hold(core.Mutex);
    auto peers = std::make_shared<PeerList>(*core.Peers);
    change(*peers);
    core.Peers = std::move(peers);
}

void Link(const std::shared_ptr<PinCore>& a, const std::shared_ptr<PinCore>& b) {
    ReplacePeers(*a, [&](PeerList& p) { p.push_back(b); });
    ReplacePeers(*b, [&](PeerList& p) { p.push_back(a); });
}

void Unlink(PinCore& a, PinCore& b) {
    ReplacePeers(a, [&](PeerList& p) { std::erase_if(p, [&](const auto& x) { return x.get() == &b; }); });
    ReplacePeers(b, [&](PeerList& p) { std::erase_if(p, [&](const auto& x) { return x.get() == &a; }); });
}

void UnlinkAll(PinCore& core) {
    const auto peers = SnapshotPeers(core);
    for (const auto& peer : *peers)
        Unlink(core, *peer);
}

// Holds a pin alive for a call into it: while held, the pin's destructor waits.
class InFlightGuard {
public:
    // from: the sending pin's core, which must still be a peer; null to skip that test.
    InFlightGuard(PinCore& core, const PinCore* from) : Core(core) {
        std::lock_guard hold(Core.Mutex);
        if (!Core.Pin || (from && !Contains(*Core.Peers, from)))
            return;
        ++Core.InFlight;
        Pin = Core.Pin;
        ThreadFrames.push_back(&Core);
    }
    ~InFlightGuard() {
        if (!Pin)
            return;
        ThreadFrames.pop_back();
        std::lock_guard hold(Core.Mutex);
        --Core.InFlight;
        if (!Core.Pin)
            Core.Idle.notify_all();
    }
    InFlightGuard(const InFlightGuard&) = delete;
    InFlightGuard& operator=(const InFlightGuard&) = delete;

    TPWPin* GetPin() const { return Pin; }

private:
    PinCore& Core;
    TPWPin* Pin = nullptr;
};

bool Deliver(PinCore& target, const PinCore& from, TPWDataType type, const IPWNotifyOperation& operation,
             TPWNotifyStates states) {
    InFlightGuard guard(target, &from);
    if (!guard.GetPin())
        return false;
    guard.GetPin()->Dispatch(type, operation, states);
    return true;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TPWPin::TPWPin(TPWPinKind kind) : Kind(kind), Core(std::make_shared<PinCore>(*this)) {}

TPWPin::~TPWPin() {
    Detach();
    for (TPWPinList* list : std::vector<TPWPinList*>(Lists))
        list->Remove(*this);
}

void TPWPin::Detach() {
    {
        std::lock_guard wiring(WiringMutex);
        {
            std::lock_guard hold(Core->Mutex);
            if (!Core->Pin)
                return;
            Core->Pin = nullptr;
        }
        UnlinkAll(*Core);
    }
    const auto own = std::count(ThreadFrames.begin(), ThreadFrames.end(), Core.get());
    std::unique_lock hold(Core->Mutex);
    Core->Idle.wait(hold, [&] { return Core->InFlight == own; });
}

bool TPWPin::HasType(TPWDataType type) const {
    const auto& types = GetTypes();
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The first of this pin's types that other has too; 0 when they share none.
TPWDataType TPWPin::CommonType(const TPWPin& other) const {
    for (TPWDataType type : GetTypes())
        if (other.HasType(type))
            return type;
    return TPWDataType(0);
}

bool TPWPin::Fits(const TPWPin& other) const {
    const bool kindsFit =
        Kind == pkState ? other.Kind == pkState : other.Kind == (Kind == pkSource ? pkSink : pkSource);
    return kindsFit && CommonType(other) != 0;
}

static bool IsOpen(PinCore& core) {
    std::lock_guard hold(core.Mutex);
    return core.Pin != nullptr;
}

bool TPWPin::Connect(TPWPin& other) {
    if (&other == this || !Fits(other))
        return false;
    {
        // Under the wiring mutex no pin can start or finish closing, so the tests hold.
        std::lock_guard wiring(WiringMutex);
        if (!IsOpen(*Core) || !IsOpen(*other.Core))
            return false;
        if (IsConnectedTo(other))
            return true;
        TPWPin& sink = Kind == pkSink ? *this : other;
        if (sink.Kind == pkSink)
            UnlinkAll(*sink.Core);
        Link(Core, other.Core);
    }
    AnswerConnection(other);
    return true;
}

// A source tells its new sink how its stream stands; a state pin answers the pin that connected.
void TPWPin::AnswerConnection(TPWPin& other) {
    TPWPin& answering = Kind == pkSource ? *this : other;
    TPWPin& asking = &answering == this ? other : *this;
    std::shared_ptr<const IPWNotifyOperation> state;
    {
        InFlightGuard guard(*answering.Core, nullptr);
        if (!guard.GetPin())
            return;
        state = answering.GetCurrentState();
    }
    if (state)
        Deliver(*asking.Core, *answering.Core, answering.CommonType(asking), *state, nsConnecting);
}

bool TPWPin::Disconnect(TPWPin& other) {
    std::lock_guard wiring(WiringMutex);
    if (!IsConnectedTo(other))
        return false;
    Unlink(*Core, *other.Core);
    return true;
}

void TPWPin::Disconnect() {
    std::lock_guard wiring(WiringMutex);
    UnlinkAll(*Core);
}

bool TPWPin::IsConnectedTo(const TPWPin& other) const {
    return Contains(*SnapshotPeers(*Core), other.Core.get());
}

int32_t TPWPin::GetPeerCount() const {
    return static_cast<int32_t>(SnapshotPeers(*Core)->size());
}

int32_t TPWPin::Send(TPWDataType type, const IPWNotifyOperation& operation, TPWNotifyStates states) {
    if (Kind == pkSink)
        states = states | nsUpstream;
    int32_t delivered = 0;
    // The snapshot is held for the whole loop: connections made or ended meanwhile do not disturb it.
    const auto peers = SnapshotPeers(*Core);
    for (const auto& peer : *peers)
        delivered += Deliver(*peer, *Core, type, operation, states);
    return delivered;
}

bool TPWPin::VisitPeers(const std::function<bool(TPWPin&)>& visit) {
    bool any = false;
    const auto peers = SnapshotPeers(*Core);
    for (const auto& peer : *peers) {
        InFlightGuard guard(*peer, Core.get());
        if (guard.GetPin() && visit(*guard.GetPin()))
            any = true;
    }
    return any;
}

TPWBasicPin::TPWBasicPin(TDKPersistent* owner, TPWPinKind kind) : TPWPin(kind), Owner(owner) {}

TPWBasicPin::~TPWBasicPin() {
    Detach();
}

void TPWBasicPin::AddType(TPWDataType type, TPWNotifyHandler handler) {
    if (IsConnected())
        throw std::logic_error("TPWBasicPin::AddType: the pin is already connected");
    const auto it = std::find(Types.begin(), Types.end(), type);
    if (it != Types.end()) {
        Handlers[size_t(it - Types.begin())] = std::move(handler);
        return;
    }
    Types.push_back(type);
    Handlers.push_back(std::move(handler));
}

int32_t TPWBasicPin::Notify(const IPWNotifyOperation& operation) {
    if (Types.empty())
        throw std::logic_error("TPWBasicPin::Notify: the pin has no data type (AddType)");
    return Send(Types.front(), operation);
}

bool TPWBasicPin::Dispatch(TPWDataType type, const IPWNotifyOperation& operation, TPWNotifyStates states) {
    const auto it = std::find(Types.begin(), Types.end(), type);
    if (it == Types.end())
        return false;
    const TPWNotifyHandler& handler = Handlers[size_t(it - Types.begin())];
    return handler && handler(*this, type, operation, states);
}

TPWStatePin::TPWStatePin(TDKPersistent* owner, TPWDataType type, TPWNotifyHandler handler)
    : TPWBasicPin(owner, pkState) {
    AddType(type, std::move(handler));
}
