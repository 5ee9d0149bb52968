#pragma once
// Pins: the ends of the streams between components. A source pin sends to any number of sinks, a
// sink listens to at most one source, state pins share a state with every state pin they are
// connected to. Delivery is synchronous: a handler runs on the thread that sent the operation.
//
// Thread contract: Connect, Disconnect, sending and destroying may run on any threads at once.
// A sink that stays connected gets every operation its source sends exactly once; after
// Disconnect returns no new delivery starts between the two pins (one already running may end).
// Destroying a pin waits for deliveries into it that run on other threads, so never destroy a pin
// while holding a lock its handler takes. A pin's own owner-side calls (Send, AddType) must not
// race with that pin's destruction. Lock order: see docs/architecture.md ("Pins").

#include "DKPersistent.h"
#include "PWOperations.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPWPin;
class TPWBasicPin;
class TPWPinList;

namespace ks::detail {
class PinCore;
}

enum TPWPinKind { pkSource, pkSink, pkState };

// What a pin runs for an arriving operation: (pin, data type, operation, state set). The answer
// is the handler's own business (true usually means "handled").
using TPWNotifyHandler = std::function<bool(TPWBasicPin& pin, TPWDataType type,
                                            const IPWNotifyOperation& operation, TPWNotifyStates states)>;

// The connection and delivery machinery every pin shares.
// Thread contract: as the file comment says.
class TPWPin {
public:
    explicit TPWPin(TPWPinKind kind);
    virtual ~TPWPin();
    TPWPin(const TPWPin&) = delete;
    TPWPin& operator=(const TPWPin&) = delete;

    TPWPinKind GetKind() const { return Kind; }

    // Connects a source with a sink (either way round) or two state pins; a sink leaves its old
    // source first. False when the kinds or data types do not fit or either pin is being destroyed.
    bool Connect(TPWPin& other);
    // Ends the connection with other; false when there was none.
    bool Disconnect(TPWPin& other);
    // Ends every connection of this pin.
    void Disconnect();
    bool IsConnected() const { return GetPeerCount() > 0; }
    bool IsConnectedTo(const TPWPin& other) const;
    int32_t GetPeerCount() const;

    // Sends an operation to every connected peer; answers how many peers took delivery.
    int32_t Send(TPWDataType type, const IPWNotifyOperation& operation, TPWNotifyStates states = {});

    // Runs visit(I&) for each connected peer that offers interface I (the peer cannot be destroyed
    // meanwhile); false when none does.
    template <class I, class Visit> bool QueryInterface(Visit&& visit) {
        return VisitPeers([&](TPWPin& peer) {
            I* i = dynamic_cast<I*>(&peer);
            if (i)
                visit(*i);
            return i != nullptr;
        });
    }

    // Runs the handler for an operation that arrives at this pin.
    virtual bool Dispatch(TPWDataType type, const IPWNotifyOperation& operation, TPWNotifyStates states) = 0;

protected:
    // The data types this pin accepts or produces, in registration order; two pins fit when they
    // share one.
    virtual const std::vector<TPWDataType>& GetTypes() const = 0;
    // What the pin answers a new connection with (source to its new sink, state pin to the pin
    // that connected to it); null for nothing.
    virtual std::shared_ptr<const IPWNotifyOperation> GetCurrentState() const { return nullptr; }

    // Ends every connection and waits until no other thread delivers into this pin any more.
    // Every class that adds what its handlers use calls it first in its destructor.
    void Detach();

private:
    friend class TPWPinList;
    bool Fits(const TPWPin& other) const;
    bool HasType(TPWDataType type) const;
    TPWDataType CommonType(const TPWPin& other) const;
    bool VisitPeers(const std::function<bool(TPWPin&)>& visit);
    void AnswerConnection(TPWPin& other);

    TPWPinKind Kind;
    std::shared_ptr<ks::detail::PinCore> Core;
    std::vector<TPWPinList*> Lists; // the lists that hold this pin, told when it goes
};

// A pin with an owner and a handler per data type (AddType).
// Thread contract: AddType before the pin is first connected (normally in the constructor).
class TPWBasicPin : public TPWPin {
public:
    TPWBasicPin(TDKPersistent* owner, TPWPinKind kind);
    ~TPWBasicPin() override;

    TDKPersistent* GetOwner() const { return Owner; }

    // Registers the handler for one data type; a later registration of the type replaces it.
    void AddType(TPWDataType type, TPWNotifyHandler handler);

    // Sends with the first registered type.
    int32_t Notify(const IPWNotifyOperation& operation);

    bool Dispatch(TPWDataType type, const IPWNotifyOperation& operation, TPWNotifyStates states) override;

protected:
    const std::vector<TPWDataType>& GetTypes() const override { return Types; }

private:
    TDKPersistent* Owner;
    std::vector<TPWDataType> Types;
    std::vector<TPWNotifyHandler> Handlers; // one per entry of Types
};

// A pin that keeps a state in step with every state pin connected to it: what it sends all of them
// receive, and a pin that connects to it is answered with its current state (GetCurrentState).
// Thread contract: that of TPWPin.
class TPWStatePin : public TPWBasicPin {
public:
    TPWStatePin(TDKPersistent* owner, TPWDataType type, TPWNotifyHandler handler);

    int32_t SendState(const IPWNotifyOperation& state) { return Notify(state); }
};
