/*
 * Tests scope channels: their names, colours and pin lists as channels are added, deleted and
 * moved; how operations sent by a TTestSource set rate and domain and fill a channel; size limits;
 * channels at one rate waiting for each other; paired X and Y streams and their queue bounds;
 * hold, assignment and form round trips, including axis binding. The fixtures build the scope
 * first, then connect sources to channel pins and start the streams, because a start empties the
 * channel and decides whether it is paired. TScopeWithAxes replaces the axis lookups with plain
 * views, so binding by index can be checked while axes come and go.
 */
#include "ScopeChannelsFixture.h"

#include "DKForm.h"
#include "display/KSDefaultColors.h"
#include "display/KSDisplayView.h"

#include "axes/KSScopeAxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reads the names in list order, so they can be compared with the channels' names position by
// position.
std::vector<std::string> PinNames(const TPWPinList& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetName(i));
    return names;
}

std::vector<std::string> ChannelNames(const TKSScope& scope) {
    std::vector<std::string> names;
    for (const TKSScopeChannel* channel : *scope.GetChannels())
        names.push_back(channel->GetName());
    return names;
}

// A scope with three channels, as a user adds them to a new scope.
struct TThreeChannels {
    // A new scope already holds one channel, so two Add calls make three.
    TThreeChannels() {
        Channels.Add();
        Channels.Add();
    }
    TKSScope Scope;
    TKSScopeChannels& Channels = *Scope.GetChannels();
};

// The first two channels fed by their own sources, streams started at 1000 samples/s, the
// channels scrolling at 1000 samples.
struct TTwoStreams : TThreeChannels {
    TTwoStreams() {
        // The limit is set before the streams start; in these tests it also bounds how much a
        // channel queues while it waits.
        Scope.SetSizeLimit(1000);
        EXPECT_TRUE(SourceA.Connect(*A.GetInputPin()));
        EXPECT_TRUE(SourceB.Connect(*B.GetInputPin()));
        // Both streams start at the same rate, and only channels at one rate hold each other back.
        SourceA.Start(1000);
        SourceB.Start(1000);
    }
    TKSScopeChannel& A = *Channels.GetItem(0);
    TKSScopeChannel& B = *Channels.GetItem(1);
    TTestSource SourceA, SourceB;
};

// A channel whose X stream (at xRate) was started before its Y stream (at 1000 samples/s): paired.
struct TPairedChannel {
    // The X stream must start before the Y stream: the Y start is where the channel decides
    // whether it is paired.
    explicit TPairedChannel(double xRate) {
        EXPECT_TRUE(Y.Connect(*Channel.GetInputPin()));
        EXPECT_TRUE(X.Connect(*Channel.GetXInputPin()));
        // Sent directly because Start would send a rate operation, while the X stream is started
        // with a sample-rate operation.
        X.Send(dtReal, TPWStartSampleRateOperation(xRate));
        Y.Start(1000);
    }
    TKSScope Scope;
    TKSScopeChannel& Channel = *Scope.GetChannels()->GetItem(0);
    TTestSource Y, X;
};

} // namespace

TEST(ScopeChannelsTest, NamesCountThePinsAndColoursTakeTheLeastUsed) {
    TThreeChannels s;
    using V = std::vector<std::string>;
    // Each Add names the channel after the number of pins already listed, starting from 0.
    EXPECT_EQ(ChannelNames(s.Scope), (V{"Channel0", "Channel1", "Channel2"}));
    EXPECT_EQ(PinNames(*s.Scope.GetInputPins()), ChannelNames(s.Scope));
    EXPECT_EQ(PinNames(*s.Scope.GetXInputPins()), ChannelNames(s.Scope));
    const std::vector<TAlphaColor> colours = {s.Channels.GetItem(0)->GetColor(),
                                              s.Channels.GetItem(1)->GetColor(),
                                              s.Channels.GetItem(2)->GetColor()};
    // The first three palette entries, since each new channel takes the least used colour.
    EXPECT_EQ(colours, (std::vector<TAlphaColor>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}));

    s.Channels.Delete(1);
    EXPECT_EQ(PinNames(*s.Scope.GetInputPins()), (V{"Channel0", "Channel2"}))
        << "pins leave with their channel";
    TKSScopeChannel* added = s.Channels.Add();
    // After the delete two pins remain, so the new channel is named Channel2 a second time; green,
    // freed by the delete, is now the least used colour.
    EXPECT_EQ(added->GetName(), "Channel2") << "two pins were listed, so names repeat";
    EXPECT_EQ(added->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(added->GetDefaultColor(), 0xFF00FF00u);

    added->SetName("Last");
    // Moving the last channel to the front reorders both pin lists with it, which the loop below
    // checks index by index.
    s.Channels.Move(2, 0);
    EXPECT_EQ(PinNames(*s.Scope.GetInputPins()), (V{"Last", "Channel0", "Channel2"}));
    for (int32_t k = 0; k < s.Channels.GetCount(); ++k) {
        EXPECT_EQ(s.Scope.GetInputPins()->GetPin(k), s.Channels.GetItem(k)->GetInputPin()) << k;
        EXPECT_EQ(s.Scope.GetXInputPins()->GetPin(k), s.Channels.GetItem(k)->GetXInputPin()) << k;
    }
}

TEST(ScopeChannelsTest, PaletteChoosesTheLeastUsedColourInPaletteOrder) {
    const auto& palette = GLGetDefaultColors();
    ASSERT_EQ(palette.size(), 14u);
    std::vector<TAlphaColor> used;
    // Thirteen picks, each from the colours already picked: each takes the next unused palette
    // entry, and the palette's second $FF00FFFF entry is passed over, so the thirteenth pick is
    // the fourteenth entry.
    for (int i = 0; i < 13; ++i)
        used.push_back(KSLeastUsedColor(used));
    EXPECT_EQ(used.back(), 0xFF000080u) << "the second $FF00FFFF entry is skipped: that colour is in use";
    // Every colour now appears once, so the tie goes to palette order.
    EXPECT_EQ(KSLeastUsedColor(used), 0xFFFF0000u) << "all used once: the first wins";
    EXPECT_EQ(KSLeastUsedColor({}, {}), 0xFFFF0000u);
}

TEST(ScopeChannelsTest, StreamStartSetsRateAndDomainsStopKeepsData) {
    TKSScope scope;
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    TTestSource source;
    ASSERT_TRUE(source.Connect(*channel.GetInputPin()));

    // These five samples are dropped by the start that follows.
    channel.GetData()->SetYData(KSCounted(0, 5));
    source.Start();
    EXPECT_EQ(channel.GetData()->GetSampleRate(), 10000.0) << "a start without a rate";
    EXPECT_EQ(channel.GetData()->GetSize(), 0u) << "a start empties the channel";
    EXPECT_FALSE(channel.GetPaired());

    // A spectrum start sets the rate and the frequency domain; the intensity start after it turns
    // frequency off and intensity on.
    source.Send(dtReal, TPWStartSpectrumOperation(250.0));
    EXPECT_EQ(channel.GetData()->GetSampleRate(), 250.0);
    EXPECT_TRUE(channel.GetFrequencyDomain());
    EXPECT_FALSE(channel.GetIntensityDomain());
    source.Send(dtReal, TPWStartIntensityOperation(100.0));
    EXPECT_FALSE(channel.GetFrequencyDomain());
    EXPECT_TRUE(channel.GetIntensityDomain());

    source.Buffer(KSCounted(0, 10));
    // Stopping keeps the ten samples already taken.
    source.Send(dtReal, TPWStopOperation());
    EXPECT_TRUE(channel.GetInputPin()->GetStreamState().IsStopped());
    EXPECT_EQ(channel.GetData()->GetSize(), 10u);
    // The ignore state lasts only until the next start.
    source.Send(dtReal, TPWIgnoreStreamOperation());
    EXPECT_TRUE(channel.GetInputPin()->GetStreamState().IsIgnored());
    source.Start();
    EXPECT_FALSE(channel.GetInputPin()->GetStreamState().IsIgnored()) << "a new stream is listened to";
}

// A peer's start that names no usable rate counts as a start without one: the handler must not
// throw into the sender, and the time axis reads the channel as an unrated stream.
TEST(ScopeChannelsTest, AStartWithABadRateIsAnUnratedStart) {
    // Builds a fresh scope for each rate. It is returned through unique_ptr so it lives on after
    // the lambda; the source is destroyed at the lambda's end, and its destructor detaches it.
    // nullopt sends a start without a rate.
    const auto started = [](const std::optional<double>& rate) {
        auto scope = std::make_unique<TKSScope>();
        TKSScopeChannel& channel = *scope->GetChannels()->GetItem(0);
        TTestSource source;
        EXPECT_TRUE(source.Connect(*channel.GetInputPin()));
        if (rate)
            source.Send(dtReal, TPWStartRateOperation(*rate));
        else
            source.Send(dtReal, TPWStartOperation());
        // 2000 samples, drawn into the draw buffers, give the X axis data from which to derive its
        // domain, time range and label.
        source.Buffer(KSCounted(0, 2000));
        scope->PopulateDrawBuffers();
        return scope;
    };
    const auto unrated = started(std::nullopt);
    const TKSBasicScopeXAxis& expected = *unrated->GetXAxis();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, NaN and both infinities must each leave the X axis exactly as the unrated
    // start does.
    for (double bad : {0.0, -250.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        SCOPED_TRACE(bad);
        const auto scope = started(bad);
        EXPECT_EQ(scope->GetChannels()->GetItem(0)->GetData()->GetSampleRate(),
                  TKSChannelInput::UnratedSampleRate);
        const TKSBasicScopeXAxis& axis = *scope->GetXAxis();
        EXPECT_EQ(axis.GetDomain(), expected.GetDomain());
        EXPECT_EQ(axis.GetSampleRate(), expected.GetSampleRate());
        EXPECT_EQ(axis.GetUnitExponent(), expected.GetUnitExponent());
        EXPECT_EQ(axis.GetMaxTime(), expected.GetMaxTime());
        EXPECT_EQ(axis.GetAxisLabelText(), expected.GetAxisLabelText());

        // An X stream without a usable rate names none: its Y buffers wait as for a rate of 0.
        TPairedChannel paired(bad);
        // The paired channel records an X rate of 0; with it, 100 Y and 100 X samples still leave
        // the channel empty.
        EXPECT_EQ(paired.Channel.GetInput().GetXRate(), 0.0);
        paired.Y.Buffer(KSCounted(0, 100));
        paired.X.Buffer(KSCounted(1000, 100));
        EXPECT_EQ(paired.Channel.GetData()->GetSize(), 0u);
    }
}

TEST(ScopeChannelsTest, EveryKindOfPinDataReachesTheChannel) {
    TKSScope scope;
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    TTestSource source;
    ASSERT_TRUE(source.Connect(*channel.GetInputPin()));
    source.Start(1000.0);
    // The block buffer is given bytes: sizeof block is 16 for the two doubles, which the channel
    // reads as the two values 7 and 8.
    const double block[] = {7.0, 8.0};
    const int32_t ints[] = {4, 5, 6};
    const double re[] = {1.0, 2.0}, im[] = {10.0, 20.0};
    // Each case is a name, the operation to send, and the X and Y the channel holds afterwards.
    struct TCase {
        const char* Name;
        std::function<void()> Send;
        std::vector<double> X, Y;
    };
    // Data without its own X gets the index ramp from 0; a real pair (5, 6) gives one point with X
    // 5 and Y 6.
    const std::vector<TCase> cases = {
        {"real buffer", [&] { source.Buffer(KSCounted(3, 2)); }, {0, 1}, {3, 4}},
        {"integer buffer",
         [&] { source.Buffer(std::make_shared<TKSIntegerBuffer>(ints, 3)); },
         {0, 1, 2},
         {4, 5, 6}},
        {"block buffer",
         [&] { source.Buffer(std::make_shared<TKSBlockBuffer>(block, sizeof block)); },
         {0, 1},
         {7, 8}},
        {"complex buffer: real part X, imaginary part Y",
         [&] { source.Buffer(std::make_shared<TKSComplexBuffer>(re, im, 2)); },
         {1, 2},
         {10, 20}},
        {"matrix adds nothing", [&] { source.Buffer(std::make_shared<TKSRealMatrix>(2, 2)); }, {}, {}},
        {"single", [&] { source.Send(dtReal, TPWSuppliedSingleOperation(1.5f)); }, {0}, {1.5}},
        {"real", [&] { source.Send(dtReal, TPWSuppliedRealOperation(2.5)); }, {0}, {2.5}},
        {"integer", [&] { source.Send(dtReal, TPWSuppliedIntegerOperation(-3)); }, {0}, {-3}},
        {"real pair", [&] { source.Send(dtReal, TPWSuppliedRealComplexOperation(5, 6)); }, {5}, {6}},
        {"pair of one buffer",
         [&] { source.Send(dtReal, TPWSuppliedBufferPairOperation({KSCounted(9, 2)})); },
         {0, 1},
         {9, 10}},
        {"pair of X and Y, shorter count",
         [&] {
             // Three X values and two Y values: only as many points as the shorter buffer, (100,
             // 0) and (101, 1).
             source.Send(dtReal, TPWSuppliedBufferPairOperation({KSCounted(100, 3), KSCounted(0, 2)}));
         },
         {100, 101},
         {0, 1}},
        {"empty pair", [&] { source.Send(dtReal, TPWSuppliedBufferPairOperation({})); }, {}, {}},
    };
    // Each case starts from an empty channel, so its expectations cover only the samples that case
    // sent.
    for (const TCase& c : cases) {
        channel.GetData()->Clear();
        c.Send();
        EXPECT_EQ(KSXData(channel), c.X) << c.Name;
        EXPECT_EQ(KSYData(channel), c.Y) << c.Name;
    }
    // Read after all the cases, once the pair operations have been sent.
    EXPECT_TRUE(channel.GetAxisDomain()) << "set by the X and Y pair";
}

TEST(ScopeChannelsTest, SizeLimitDecidesWhetherPinBuffersScrollOrReplace) {
    struct TCase {
        uint32_t Limit, Buffers, Size;
        std::vector<double> Expected; // the values kept
    };
    // Buffer b holds the values b*Size onward, so each value is its position in the stream and the
    // values kept read as one KSRange.
    const std::vector<TCase> cases = {
        {0, 3, 100, KSRange(200, 100)},          // each buffer is a whole new trace
        {250, 3, 100, KSRange(50, 250)},         // the last 250 of 300
        {10000, 12, 1000, KSRange(2000, 10000)}, // scrolls, keeping the newest
        {100, 1, 300, KSRange(200, 100)},        // a buffer above the limit keeps its newest values
    };
    // Each case uses a new scope, started without a rate.
    for (const TCase& c : cases) {
        TKSScope scope;
        scope.SetSizeLimit(c.Limit);
        TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
        TTestSource source;
        ASSERT_TRUE(source.Connect(*channel.GetInputPin()));
        source.Start();
        for (uint32_t b = 0; b < c.Buffers; ++b)
            source.Buffer(KSCounted(b * c.Size, c.Size));
        EXPECT_EQ(KSYData(channel), c.Expected) << "limit " << c.Limit;
        // X restarts at 0 even after the trace has scrolled past earlier values.
        EXPECT_EQ(KSXData(channel).front(), 0.0) << "X is the index ramp again";
    }
}

TEST(ScopeChannelsTest, SizeLimitSetterCutsToTheNewestSamples) {
    TKSScope scope;
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    // 5000 samples cut to a limit of 1000 keep 4000 to 4999.
    channel.GetData()->SetYData(KSCounted(0, 5000));
    scope.SetSizeLimit(1000);
    EXPECT_EQ(KSYData(channel), KSRange(4000, 1000));
    // Removing the limit keeps the 1000 left; it does not bring back what was cut.
    scope.SetSizeLimit(0);
    EXPECT_EQ(channel.GetData()->GetSize(), 1000u) << "no limit leaves all";
    channel.GetData()->SetYData(KSCounted(0, 5000));
    scope.SetSizeLimit(0);
    EXPECT_EQ(channel.GetData()->GetSize(), 5000u);
}

// Two synchronised channels at one rate draw a buffer only when both have one of that size; a
// buffer that arrives while older ones wait queues behind them and is not lost.
TEST(ScopeChannelsTest, SynchronisedChannelsWaitForEachOther) {
    TTwoStreams s;
    TKSScopeChannel& a = s.A;
    TKSScopeChannel& b = s.B;
    TTestSource& sa = s.SourceA;
    TTestSource& sb = s.SourceB;

    // Both of a's buffers queue, because b has no buffer of that size yet.
    sa.Buffer(KSCounted(0, 100));
    sa.Buffer(KSCounted(100, 100));
    EXPECT_EQ(a.GetData()->GetSize(), 0u) << "b has no data yet";
    EXPECT_EQ(a.GetInputPin()->GetStreamState().GetBufferCount(), 2);

    // b's first buffer lets one of a's go with it; b's second then releases a's second, which had
    // waited in the queue.
    sb.Buffer(KSCounted(0, 100));
    EXPECT_EQ(KSYData(a), KSRange(0, 100));
    EXPECT_EQ(KSYData(b), KSRange(0, 100));
    sb.Buffer(KSCounted(100, 100));
    EXPECT_EQ(KSYData(a), KSRange(0, 200)) << "the buffer that arrived while another waited";
    EXPECT_EQ(KSYData(b), KSRange(0, 200));

    // Once b no longer synchronises, a's next buffer goes straight to its data: 300 in all.
    b.SetSynchronize(false);
    sa.Buffer(KSCounted(200, 100));
    EXPECT_EQ(a.GetData()->GetSize(), 300u) << "a channel that does not synchronise does not hold others";

    b.SetSynchronize(true);
    // b restarts at 500 while a stays at 1000, so the rates differ and a is not held.
    sb.Start(500);
    sa.Buffer(KSCounted(300, 100));
    EXPECT_EQ(a.GetData()->GetSize(), 400u) << "a channel at another rate does not hold others";
}

// A stopped stream sends nothing more: what waited for it, its own queue and the buffers other
// channels held back for its data, goes to the stores, and it holds nobody back afterwards.
TEST(ScopeChannelsTest, StoppingAStreamReleasesTheBuffersThatWaitedForIt) {
    TTwoStreams s;
    TKSScopeChannel& a = s.A;
    TTestSource& sa = s.SourceA;
    TTestSource& sb = s.SourceB;
    // b delivers one buffer and a three: the first pairs with b's, and the other two wait.
    sb.Buffer(KSCounted(0, 100));
    sa.Buffer(KSCounted(0, 100));
    sa.Buffer(KSCounted(100, 100));
    sa.Buffer(KSCounted(200, 100));
    ASSERT_EQ(a.GetData()->GetSize(), 100u);
    ASSERT_EQ(a.GetInputPin()->GetStreamState().GetBufferCount(), 2) << "staggered: a is ahead of b";

    // Stopping b sends a's two waiting buffers to its data, giving 0 to 299.
    sb.Send(dtReal, TPWStopOperation());
    EXPECT_EQ(KSYData(a), KSRange(0, 300)) << "b stopped: a's held-back buffers are drawn";
    EXPECT_EQ(a.GetInputPin()->GetStreamState().GetBufferCount(), 0);
    sa.Buffer(KSCounted(300, 100));
    EXPECT_EQ(a.GetData()->GetSize(), 400u) << "a stopped channel holds nobody back";

    // The other way round: a channel's own queue is flushed when its stream stops.
    sb.Start(1000);
    sa.Buffer(KSCounted(400, 100));
    ASSERT_EQ(a.GetInputPin()->GetStreamState().GetBufferCount(), 1);
    sa.Send(dtReal, TPWStopOperation());
    EXPECT_EQ(KSYData(a), KSRange(0, 500));
}

// A started stream that sends nothing holds the other channels back only up to their queue bound
// (SizeLimit, or one second of the stream without a limit): past it the oldest waiting buffers go to
// their channel unsynchronised, in order, and none is lost.
TEST(ScopeChannelsTest, ASilentStreamHoldsOthersBackOnlyUpToTheQueueBound) {
    struct Case {
        uint32_t Limit;
        double Rate;
        uint32_t Bound;
    };
    // Thirty buffers of 100 from a give 3000 samples. Limit 1000 at 1000/s: 1000 wait, 2000 go out
    // and the last 1000 are kept, values 1000 to 1999. No limit at 500/s: 500 wait (one second),
    // 2500 go out and only the last buffer, 2400 to 2499, is kept. Limit 300: 300 wait and 2400 to
    // 2699 are kept. Limit 2000: 2000 wait and all 1000 released, 0 to 999, are kept.
    for (const Case& c :
         {Case{1000, 1000.0, 1000}, Case{0, 500.0, 500}, Case{300, 1000.0, 300}, Case{2000, 1000.0, 2000}}) {
        TTwoStreams s;
        // Set after the fixture's 1000, and both streams restart so that the case's rate applies.
        s.Scope.SetSizeLimit(c.Limit);
        s.SourceA.Start(c.Rate);
        s.SourceB.Start(c.Rate);
        for (uint32_t b = 0; b < 30; ++b)
            s.SourceA.Buffer(KSCounted(b * 100, 100));
        const TKSPWStreamState& queue = s.A.GetInputPin()->GetStreamState();
        EXPECT_EQ(queue.GetQueuedTotal(), c.Bound) << "limit " << c.Limit;
        const uint32_t released = 3000 - c.Bound;
        // Without a limit each pin buffer replaces the last one.
        const uint32_t kept = c.Limit ? std::min(c.Limit, released) : 100;
        EXPECT_EQ(KSYData(s.A), KSRange(released - kept, kept)) << "limit " << c.Limit;

        // b's buffer pairs with a's oldest waiting buffer, so a's queue shrinks by 100.
        s.SourceB.Buffer(KSCounted(0, 100));
        EXPECT_EQ(queue.GetQueuedTotal(), c.Bound - 100) << "b delivers: the two go on together";
        EXPECT_EQ(KSYData(s.B), KSRange(0, 100));
    }
}

// A paired stream whose other half does not come: the waiting Y buffers, or the X samples, stay
// within the queue bound; what goes beyond it is dropped and counted, and the rest still pairs.
TEST(ScopeChannelsTest, APairedStreamWithoutItsOtherHalfStaysWithinTheBound) {
    struct Case {
        const char* Name;
        bool SendY;
        uint32_t Limit;
    };
    // The bound is 1000 in each case: the limit of 1000, or one second at 1000 samples/s without a
    // limit. Of the 3000 samples sent, 1000 wait, 2000 are dropped and counted, and nothing
    // reaches the data.
    for (const Case& c : {Case{"Y without X", true, 1000}, Case{"X without Y", false, 1000},
                          Case{"Y without X, no limit (one second)", true, 0}}) {
        SCOPED_TRACE(c.Name);
        TPairedChannel paired(1000);
        paired.Scope.SetSizeLimit(c.Limit);
        TKSScopeChannel& channel = paired.Channel;
        TTestSource &y = paired.Y, &x = paired.X;
        ASSERT_TRUE(channel.GetPaired());
        for (uint32_t b = 0; b < 30; ++b)
            (c.SendY ? y : x).Buffer(KSCounted(b * 100, 100));
        const TKSPWStreamState& waiting =
            c.SendY ? channel.GetInputPin()->GetStreamState() : channel.GetXInputPin()->GetStreamState();
        EXPECT_EQ(waiting.GetQueuedTotal(), 1000u);
        EXPECT_EQ(channel.GetDroppedSamples(), 2000u);
        EXPECT_EQ(channel.GetData()->GetSize(), 0u);

        (c.SendY ? x : y).Buffer(KSCounted(5000, 100));
        EXPECT_EQ(channel.GetData()->GetSize(), 100u) << "the other half arrives: a pair goes on";
    }
}

// With XInputPin connected when the stream starts, Y buffers wait for X data covering them
// at the two rates, and the X values come from the X stream.
TEST(ScopeChannelsTest, PairedXAndYStreams) {
    // X at 500 samples/s and Y at 1000: each X sample covers two Y samples, so 100 Y samples need
    // 50 X samples.
    TPairedChannel paired(500);
    TKSScopeChannel& channel = paired.Channel;
    TTestSource &y = paired.Y, &x = paired.X;
    EXPECT_TRUE(channel.GetPaired());
    EXPECT_TRUE(channel.GetAxisDomain());

    y.Buffer(KSCounted(0, 100));
    x.Buffer(KSCounted(1000, 20));
    EXPECT_EQ(channel.GetData()->GetSize(), 0u) << "20 X samples at 500/s cover 40 Y samples at 1000/s";
    // With these 30, the 50 X samples cover the 100 Y samples; the X values run from 1000 to 1049,
    // stretched over 100 points.
    x.Buffer(KSCounted(1020, 30));
    ASSERT_EQ(channel.GetData()->GetSize(), 100u) << "X data arriving lets the waiting Y buffer go";
    EXPECT_EQ(KSYData(channel), KSRange(0, 100));
    const std::vector<double> xs = KSXData(channel);
    EXPECT_EQ(xs.front(), 1000.0);
    EXPECT_NEAR(xs.back(), 1049.0, 1e-9) << "50 X samples stretched over 100";
    EXPECT_EQ(channel.GetXInputPin()->GetStreamState().GetQueuedTotal(), 0u);

    // The channel decides again at each Y start: ignoring X does not stop pairing, but a
    // disconnected X pin does.
    x.Send(dtReal, TPWIgnoreStreamOperation());
    y.Start(1000);
    EXPECT_TRUE(channel.GetPaired()) << "a start clears the X stream's ignore state";
    x.Disconnect();
    y.Start(1000);
    EXPECT_FALSE(channel.GetPaired());
    EXPECT_FALSE(channel.GetAxisDomain());
    y.Buffer(KSCounted(0, 10));
    EXPECT_EQ(channel.GetData()->GetSize(), 10u) << "unpaired buffers do not wait for X";
}

TEST(ScopeChannelsTest, RefreshTakesNewDrawSetsExceptOnHold) {
    TThreeChannels s;
    TKSScopeChannel& a = *s.Channels.GetItem(0);
    TKSScopeChannel& c = *s.Channels.GetItem(2);
    a.GetData()->SetYData(KSCounted(0, 10));
    // On hold, a refresh leaves the draw set empty.
    s.Scope.SetHold(true);
    s.Scope.RefreshView();
    EXPECT_EQ(a.GetData()->GetDrawSize(), 0u);
    s.Scope.SetHold(false);
    s.Scope.RefreshView();
    EXPECT_EQ(a.GetData()->GetDrawSize(), 10u);
    EXPECT_FALSE(a.GetDataChanged());
    // A point added to another channel is taken at the next refresh, which also leaves a
    // recalculation pending.
    c.GetData()->AddYPoint(1.0);
    s.Scope.RefreshView();
    EXPECT_EQ(c.GetData()->GetDrawSize(), 1u);
    EXPECT_TRUE(s.Scope.GetRecalcPending());
}

TEST(ScopeChannelsTest, AssignCopiesPropertiesAndSamples) {
    TThreeChannels s;
    TKSScopeChannel& source = *s.Channels.GetItem(0);
    TKSScopeChannel& target = *s.Channels.GetItem(2);
    source.SetName("Source");
    source.SetSynchronize(false);
    // Refreshed with 0 to 3 (draw size 4), then one more point is added: 5 samples, but still 4 in
    // the draw set.
    source.GetData()->SetYData(KSCounted(0, 4));
    s.Scope.RefreshView();
    source.GetData()->AddYPoint(4);
    target.Assign(source);
    EXPECT_EQ(target.GetName(), "Source");
    // The colour is copied, but the default colour stays the target's own, the third palette
    // entry.
    EXPECT_EQ(target.GetColor(), 0xFFFF0000u);
    EXPECT_EQ(target.GetDefaultColor(), 0xFF0000FFu);
    EXPECT_FALSE(target.GetSynchronize());
    EXPECT_EQ(KSYData(target), KSRange(0, 5));
    EXPECT_EQ(target.GetData()->GetDrawSize(), 4u) << "the draw set is the source's, not retaken";
    EXPECT_TRUE(target.GetDrawSetRenewed());
}

TEST(ScopeChannelsTest, FormRoundTripOfSeveralChannels) {
    TThreeChannels s;
    s.Channels.GetItem(0)->SetColor(0xFF123456);
    s.Channels.GetItem(1)->SetName("Pressure");
    s.Channels.GetItem(1)->SetVisible(false);
    s.Channels.GetItem(2)->SetSynchronize(false);
    s.Channels.GetItem(2)->SetTag(7);
    s.Scope.SetSizeLimit(2000);
    const std::string form = DKWriteForm(s.Scope, "Scope1");

    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    ASSERT_EQ(copy.GetChannels()->GetCount(), 3);
    EXPECT_EQ(copy.GetChannels()->GetItem(0)->GetColor(), 0xFF123456u);
    // Channel 0's custom colour does not move channel 1 off the second palette entry.
    EXPECT_EQ(copy.GetChannels()->GetItem(1)->GetColor(), 0xFF00FF00u)
        << "colours do not depend on the history";
    // The input pins take their names from the names read back.
    EXPECT_EQ(PinNames(*copy.GetInputPins()), (std::vector<std::string>{"Channel0", "Pressure", "Channel2"}));
}

// Every name a channel may carry comes back from a form, the empty one and made-looking ones too.
TEST(ScopeChannelsTest, FormRoundTripKeepsEveryName) {
    // Four names: the empty one, two that look made but sit at other positions, and a single
    // space; a fourth channel is added so each gets one.
    const std::vector<std::string> names = {"", "Channel0", "Channel1", " "};
    TThreeChannels s;
    s.Channels.Add();
    for (size_t i = 0; i < names.size(); ++i)
        s.Channels.GetItem(int32_t(i))->SetName(names[i]);
    const std::string form = DKWriteForm(s.Scope, "Scope1");

    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(ChannelNames(copy), names) << form;
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
}

// Stands in for an axis: the channels only hold and compare axis pointers.
class TAxisView final : public TKSDisplayView {
public:
    using TKSDisplayView::TKSDisplayView;
    TPoint GetDefaultSize() const override { return {0, 0}; }
    TKSViewScreenAlign GetScreenAlign() const override { return {}; }
};

// The axis index read from a form waits until the axis exists; a display with axes binds it.
class TScopeWithAxes : public TKSScope {
public:
    TScopeWithAxes() {
        for (int i = 0; i < 2; ++i) {
            X.push_back(std::make_unique<TAxisView>(*this));
            Y.push_back(std::make_unique<TAxisView>(*this));
        }
    }
    TKSDisplayView* GetXAxisAt(int32_t index) const override { return At(X, index); }
    TKSDisplayView* GetYAxisAt(int32_t index) const override { return At(Y, index); }
    // Searches X, then Y, and returns the position in whichever list holds the view, or -1 if
    // neither does.
    int32_t IndexOfAxis(const TKSDisplayView* axis) const override {
        for (const auto* list : {&X, &Y})
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].get() == axis)
                    return int32_t(i);
        return -1;
    }
    // Limits how many views of each list the lookups can reach, so a test can hide the second axis
    // while a form is read.
    size_t AxisCount = 2;
    std::vector<std::unique_ptr<TKSDisplayView>> X, Y;

private:
    // Null for a negative index or for an index at or above min(AxisCount, list size).
    TKSDisplayView* At(const std::vector<std::unique_ptr<TKSDisplayView>>& list, int32_t index) const {
        return index >= 0 && size_t(index) < std::min(AxisCount, list.size()) ? list[size_t(index)].get()
                                                                              : nullptr;
    }
};

TEST(ScopeChannelsTest, AxisBindingIsStoredAndResolvedAfterLoading) {
    // A channel bound to Y axis 1 writes (1 0), as checked below; loading it binds Y axis 1 and X
    // axis 0.
    const std::string form = "object Scope1: TKSScope\n"
                             "  Channels = <\n"
                             "    item\n"
                             "      Name = 'Channel0'\n"
                             "      AxisIndex_ = (1 0)\n"
                             "    end>\n"
                             "end\n";
    // With real axes: the additional Y axis is read before the channels and bound in Loaded.
    TKSScope source;
    // The additional axis must exist before the channel can take index 1.
    source.GetYAxis()->GetAdditionalAxes()->Add();
    source.GetChannels()->GetItem(0)->SetYAxisIndex(1);
    const std::string written = DKWriteForm(source, "Scope1");
    EXPECT_NE(written.find("AxisIndex_ = (1 0)"), std::string::npos) << written;
    TKSScope plain;
    DKReadForm(written, plain);
    EXPECT_EQ(plain.GetChannels()->GetItem(0)->GetYAxisIndex(), 1);
    // A plain scope reads its additional Y axis before the channels, so the index binds to that
    // axis.
    EXPECT_EQ(plain.GetChannels()->GetItem(0)->GetYAxis(), plain.GetYAxes().GetItem(1));
    EXPECT_EQ(DKWriteForm(plain, "Scope1"), written);

    TScopeWithAxes scope;
    // With only one axis reachable while the form is read, the channel falls back to the main Y
    // axis and keeps the stored index.
    scope.AxisCount = 1; // the additional Y axis does not exist while the form is read
    DKReadForm(form, scope);
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    EXPECT_EQ(channel.GetYAxis(), scope.Y[0].get());
    scope.AxisCount = 2;
    // Once the second axis is reachable, PopulateLink binds the stored index to it.
    channel.PopulateLink();
    EXPECT_EQ(channel.GetYAxis(), scope.Y[1].get());
    EXPECT_EQ(channel.GetXAxis(), scope.X[0].get());

    // At returns null for 5, so the binding stays at 0.
    channel.SetXAxisIndex(5);
    EXPECT_EQ(channel.GetXAxisIndex(), 0) << "an index that names no axis changes nothing";
    channel.SetXAxisIndex(1);
    EXPECT_EQ(channel.GetXAxisIndex(), 1);
    // Removing the channel's Y axis binds it back to the main Y axis and leaves the X binding as
    // it was.
    channel.RemoveAxis(scope.Y[1].get());
    EXPECT_EQ(channel.GetYAxis(), scope.Y[0].get()) << "back to the main Y axis";
    EXPECT_EQ(channel.GetXAxisIndex(), 1);
}
