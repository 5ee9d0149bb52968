/*
 * Tests pins and the operations they carry. A pin is a source, sink or state pin and holds one
 * handler per data type. Connect links two pins that share a type, under rules about kinds. Send
 * delivers an operation to each peer's handler for the given type and returns how many peers it
 * reached, and Notify goes upstream. Operations form a class hierarchy tested with Is and As.
 * Further cases cover pins destroyed while connected, a handler that deletes its own pin, sources
 * replaying their stream start, state pins that keep their owners in step, and QueryInterface.
 */
#include "KSPWStreamPins.h"
#include "PWPins.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A pin that records every operation it receives, per data type, with its state set.
class TRecordingPin : public TPWBasicPin {
public:
    // One logged delivery: the data type, the operation's dynamic class name from typeid, and the
    // state flags.
    struct TEntry {
        TPWDataType Type;
        std::string Class;
        TPWNotifyStates States;
    };

    // Registers the same logging handler for each listed type; the handler returns true.
    TRecordingPin(TPWPinKind kind, std::initializer_list<TPWDataType> types) : TPWBasicPin(nullptr, kind) {
        for (TPWDataType t : types)
            AddType(t,
                    [this](TPWBasicPin&, TPWDataType type, const IPWNotifyOperation& op, TPWNotifyStates s) {
                        Log.push_back({type, typeid(op).name(), s});
                        return true;
                    });
    }
    // Detach runs in the most-derived destructor, while Log and the handlers are still intact and
    // before the base destructor runs.
    ~TRecordingPin() override { Detach(); }

    std::vector<TEntry> Log;
};

// typeid names are implementation-defined but consistent within one program, so they can be
// compared with the logged Class.
template <class T> std::string ClassOf() {
    return typeid(T).name();
}

// Returns count values counting up from first; e.g. Ramp(3, 10) holds 10, 11, 12.
IKSRealBuffer Ramp(uint32_t count, double first = 0.0) {
    auto b = std::make_shared<TKSRealBuffer>(count);
    for (uint32_t i = 0; i < count; ++i)
        b->GetWrite()[i] = first + i;
    return b;
}

TEST(PinOperationTest, RuntimeTypeTestsFollowTheHierarchy) {
    // A spectrum start is expected to be a start with a rate, so tests for its bases succeed and
    // tests for sibling classes fail.
    const TPWStartSpectrumOperation spectrum(48000.0);
    EXPECT_TRUE(spectrum.Is<TPWNotifyOperation>());
    EXPECT_TRUE(spectrum.Is<TPWStartOperation>());
    EXPECT_TRUE(spectrum.Is<TPWStartRateOperation>());
    EXPECT_FALSE(spectrum.Is<TPWStartIntensityOperation>());
    EXPECT_FALSE(spectrum.Is<TPWStopOperation>());
    EXPECT_EQ(spectrum.As<TPWStartRateOperation>()->GetRate(), 48000.0);

    const TPWStartOperation plain;
    // As returns null when the operation is not of the asked class.
    EXPECT_EQ(plain.As<TPWStartRateOperation>(), nullptr) << "a start without rate carries none";

    const TPWSuppliedBufferOperation data(Ramp(3));
    EXPECT_EQ(data.GetBuffer<IKSRealBuffer>()->GetCount(), 3u);
    // Asking for the wrong buffer kind returns null rather than throwing.
    EXPECT_EQ(data.GetBuffer<IKSComplexBuffer>(), nullptr);

    const TPWSuppliedBufferPairOperation pair({Ramp(2), Ramp(4)});
    EXPECT_EQ(pair.GetCount(), 2);
    EXPECT_EQ(KSDataGetCount(pair.GetBuffer(1)), 4u);
    // The pair holds two buffers, so index 2 throws.
    EXPECT_THROW(pair.GetBuffer(2), EListError);
}

TEST(PinTest, DispatchRunsTheHandlerOfTheDataType) {
    TRecordingPin source(pkSource, {dtReal, dtInteger});
    TRecordingPin sink(pkSink, {dtInteger, dtComplex});
    ASSERT_TRUE(source.Connect(sink)) << "they share dtInteger";

    // One peer reached, so Send returns 1.
    EXPECT_EQ(source.Send(dtInteger, TPWSuppliedIntegerOperation(7)), 1);
    source.Send(dtReal, TPWSuppliedRealOperation(1.5)); // the sink has no real handler
    source.Send(dtComplex, TPWSuppliedRealComplexOperation(1, 2));

    // Only two entries: the real send found no sink handler, while the complex one was delivered
    // although the source itself registered no complex type.
    ASSERT_EQ(sink.Log.size(), 2u);
    EXPECT_EQ(sink.Log[0].Type, dtInteger);
    EXPECT_EQ(sink.Log[0].Class, ClassOf<TPWSuppliedIntegerOperation>());
    EXPECT_EQ(sink.Log[1].Type, dtComplex);
    // A plain Send delivers with an empty state set.
    EXPECT_EQ(sink.Log[1].States, TPWNotifyStates());

    sink.Notify(TPWNotifyOperation()); // upstream, with the sink's first type
    ASSERT_EQ(source.Log.size(), 1u);
    EXPECT_EQ(source.Log[0].Type, dtInteger);
    // The nsUpstream flag tells the source's handler that the operation travelled against the
    // stream.
    EXPECT_TRUE(source.Log[0].States.Contains(nsUpstream));
}

TEST(PinTest, ConnectionRules) {
    TRecordingPin sourceA(pkSource, {dtReal});
    TRecordingPin sourceB(pkSource, {dtReal});
    TRecordingPin sink(pkSink, {dtReal});
    TRecordingPin otherSink(pkSink, {dtReal});
    TRecordingPin integerSink(pkSink, {dtInteger});
    TRecordingPin state(pkState, {dtReal});

    EXPECT_FALSE(sourceA.Connect(sourceB)) << "two sources";
    EXPECT_FALSE(sink.Connect(otherSink)) << "two sinks";
    EXPECT_FALSE(sourceA.Connect(integerSink)) << "no common type";
    EXPECT_FALSE(sourceA.Connect(state)) << "a state pin only meets state pins";
    // A pin cannot connect to itself.
    EXPECT_FALSE(sourceA.Connect(sourceA));

    EXPECT_TRUE(sink.Connect(sourceA)) << "either way round";
    EXPECT_TRUE(sourceA.Connect(otherSink));
    EXPECT_TRUE(sourceA.Connect(sink)) << "connecting again is no second connection";
    // Connecting to sink again adds no duplicate, so the source has two peers.
    EXPECT_EQ(sourceA.GetPeerCount(), 2);
    EXPECT_EQ(sourceA.Send(dtReal, TPWNotifyOperation()), 2);
    // Send reaches both peers, and each logs once.
    EXPECT_EQ(sink.Log.size(), 1u) << "delivered once";

    EXPECT_TRUE(sourceB.Connect(sink)) << "the sink leaves its old source";
    EXPECT_FALSE(sourceA.IsConnectedTo(sink));
    EXPECT_EQ(sourceA.GetPeerCount(), 1);
    EXPECT_EQ(sink.GetPeerCount(), 1);

    // Disconnect reports whether a link existed, so the second call returns false.
    EXPECT_TRUE(sourceB.Disconnect(sink));
    EXPECT_FALSE(sourceB.Disconnect(sink));
    EXPECT_EQ(sourceB.Send(dtReal, TPWNotifyOperation()), 0);
    // With no argument, Disconnect drops every peer.
    sourceA.Disconnect();
    EXPECT_FALSE(otherSink.IsConnected());
}

TEST(PinTest, ADestroyedPinLeavesItsPeers) {
    TRecordingPin source(pkSource, {dtReal});
    {
        TRecordingPin sink(pkSink, {dtReal});
        source.Connect(sink);
        EXPECT_EQ(source.GetPeerCount(), 1);
    }
    EXPECT_EQ(source.GetPeerCount(), 0);
    // The destroyed sink left the source, so Send reaches nobody.
    EXPECT_EQ(source.Send(dtReal, TPWNotifyOperation()), 0);

    TRecordingPin sink(pkSink, {dtReal});
    {
        TRecordingPin shortSource(pkSource, {dtReal});
        shortSource.Connect(sink);
    }
    EXPECT_FALSE(sink.IsConnected());
    EXPECT_EQ(sink.Notify(TPWNotifyOperation()), 0);
}

// The handler destroys its own pin during delivery; the delivery still counts, and the source ends
// with no peers.
TEST(PinTest, AHandlerMayDestroyItsOwnPin) {
    TKSPWRealSourcePin source;
    std::unique_ptr<TKSPWSinkPin> sink;
    sink = std::make_unique<TKSPWSinkPin>(
        nullptr, std::initializer_list<TPWDataType>{dtReal},
        [&sink](TPWBasicPin&, TPWDataType, const IPWNotifyOperation&, TPWNotifyStates) {
            sink.reset();
            return true;
        });
    source.Connect(*sink);
    EXPECT_EQ(source.SubmitBuffer(Ramp(1)), 1);
    EXPECT_EQ(sink, nullptr);
    EXPECT_FALSE(source.IsConnected());
}

TEST(PinTest, ASourceTellsNewAndAskingSinksHowItsStreamStands) {
    TKSPWRealSourcePin source;
    TRecordingPin early(pkSink, {dtReal});
    source.Connect(early);
    // The sink was connected before the start, so it receives the start once, without
    // nsConnecting.
    source.SubmitStart(std::make_shared<TPWStartSampleRateOperation>(500.0));
    ASSERT_EQ(early.Log.size(), 1u);
    EXPECT_FALSE(early.Log[0].States.Contains(nsConnecting));

    TRecordingPin late(pkSink, {dtReal});
    // A sink connecting after the start gets the current start replayed, flagged nsConnecting.
    late.Connect(source);
    ASSERT_EQ(late.Log.size(), 1u);
    EXPECT_EQ(late.Log[0].Class, ClassOf<TPWStartSampleRateOperation>());
    EXPECT_TRUE(late.Log[0].States.Contains(nsConnecting));

    TKSPWSinkPin asking(nullptr, {dtReal});
    asking.Connect(source);
    EXPECT_EQ(asking.GetStreamState().GetRate(), 500.0)
        << "the answer on connection went through its handler";
    // QueryStream returns the source's current start operation.
    const auto answer = asking.QueryStream();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->As<TPWStartRateOperation>()->GetRate(), 500.0);

    // After the stop, queries return null and new connections get nothing replayed.
    source.SubmitStop();
    EXPECT_EQ(asking.QueryStream(), nullptr) << "a stopped stream has no start to report";
    EXPECT_TRUE(asking.GetStreamState().IsStopped());
    TRecordingPin afterStop(pkSink, {dtReal});
    source.Connect(afterStop);
    EXPECT_TRUE(afterStop.Log.empty());
}

// An axis-like state holder whose pin answers connections with its state.
class TStateOwner : public IPWZoomAxis {
public:
    // A state pin for dtZoom. Its handler passes each received zoom operation to the owner, and
    // GetCurrentState gives a new connection the owner's current zoom.
    class TPin : public TPWStatePin {
    public:
        TPin(TStateOwner& owner)
            : TPWStatePin(
                  nullptr, dtZoom,
                  [&owner](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates s) {
                      owner.Received(op.As<TPWSuppliedZoomOperation>(), s);
                      return true;
                  }),
              Owner(owner) {}
        ~TPin() override { Detach(); }

    protected:
        std::shared_ptr<const IPWNotifyOperation> GetCurrentState() const override {
            // Operation 1 means zoomed and 0 means not, which is how Received reads it.
            return std::make_shared<TPWSuppliedZoomOperation>(Owner, Owner.Zoomed ? 1 : 0);
        }

    private:
        TStateOwner& Owner;
    };

    void GetInternalZoomTo(double& min, double& max) const override {
        min = Min;
        max = Max;
    }
    // ZoomTo stores the range locally, then sends it to the pin's direct peers.
    void ZoomTo(double min, double max) {
        Min = min;
        Max = max;
        Zoomed = true;
        Pin.SendState(TPWSuppliedZoomOperation(*this, 1));
    }
    // Received reads the range back through the sending axis; Answers counts only the deliveries
    // flagged nsConnecting.
    void Received(const TPWSuppliedZoomOperation* op, TPWNotifyStates s) {
        ASSERT_NE(op, nullptr);
        Zoomed = op->GetOperation() == 1;
        op->GetAxis().GetInternalZoomTo(Min, Max);
        Answers += s.Contains(nsConnecting);
    }

    // Members are built in declaration order, so Pin, declared last, is built after the state its
    // handler touches and is destroyed first.
    double Min = 0, Max = 1;
    bool Zoomed = false;
    int Answers = 0;
    TPin Pin{*this};
};

TEST(PinTest, StatePinsKeepTheirOwnersInStep) {
    TStateOwner a, b, c;
    a.ZoomTo(2, 3);
    // Only a, the pin connected to, answers, so b gets 2 and 3 and one connection answer, while a
    // receives nothing.
    b.Pin.Connect(a.Pin);
    EXPECT_TRUE(b.Zoomed) << "the pin connected to answers with its state";
    EXPECT_EQ(b.Min, 2);
    EXPECT_EQ(b.Answers, 1);
    EXPECT_EQ(a.Answers, 0);

    c.Pin.Connect(a.Pin);
    b.ZoomTo(5, 8);
    EXPECT_EQ(a.Max, 8);
    EXPECT_EQ(c.Max, 3) << "state pins share with direct peers only, nothing is relayed";
    a.ZoomTo(4, 6);
    EXPECT_EQ(b.Max, 6);
    // a is directly connected to both b and c, so both receive its zoom.
    EXPECT_EQ(c.Max, 6);
}

class IRateInfo {
public:
    virtual ~IRateInfo() = default;
    virtual double GetRateInfo() const = 0;
};

class TInfoSource : public TKSPWRealSourcePin, public IRateInfo {
public:
    double GetRateInfo() const override { return 123.0; }
};

// QueryInterface runs the callback on peers that implement the interface and returns whether any
// did; with no peers it returns false.
TEST(PinTest, QueryInterfaceVisitsPeersThatOfferIt) {
    TInfoSource source;
    TKSPWSinkPin sink(nullptr, {dtReal});
    double seen = 0;
    EXPECT_FALSE(sink.QueryInterface<IRateInfo>([&](IRateInfo& i) { seen = i.GetRateInfo(); }));
    sink.Connect(source);
    EXPECT_TRUE(sink.QueryInterface<IRateInfo>([&](IRateInfo& i) { seen = i.GetRateInfo(); }));
    EXPECT_EQ(seen, 123.0);
    EXPECT_FALSE(source.QueryInterface<IRateInfo>([](IRateInfo&) {})) << "the sink does not offer it";
}

} // namespace
