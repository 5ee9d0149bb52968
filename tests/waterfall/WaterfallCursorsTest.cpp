// The waterfall's cursors: their output pins announce a rate of 1.0 to each sink that connects and
// then carry the data under the cursor's lines; nothing is sent where nobody listens, and a cursor
// goes away cleanly while connected.
#include "KSPWStreamPins.h"
#include "KSWaterfall.h"
#include "waterfall/KSWaterfallCursors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

IKSRealBuffer Ramp(uint32_t count, double first) {
    auto b = std::make_shared<TKSRealBuffer>(count);
    for (uint32_t i = 0; i < count; ++i)
        b->GetWrite()[i] = first + i;
    return b;
}

// A sink that keeps the stream's bookkeeping: its rate and the buffers it was sent, as sent.
struct TSink {
    TKSPWSinkPin Pin{nullptr, {dtReal}};
    TKSPWStreamState& Stream() { return Pin.GetStreamState(); }
    IKSRealBuffer Pop() {
        const IKSData data = Stream().PopBuffer();
        const IKSRealBuffer* buffer = std::get_if<IKSRealBuffer>(&data);
        return buffer ? *buffer : nullptr;
    }
};

// The lookups the waterfall gives, recording what they were asked for.
struct TLookups {
    IKSRealBuffer AtX = Ramp(4, 100.0);
    IKSRealBuffer AtY = Ramp(6, 200.0);
    std::vector<double> AskedX, AskedY;
    TKSWaterfallBufferLookup X() {
        return [this](double v) {
            AskedX.push_back(v);
            return AtX;
        };
    }
    TKSWaterfallBufferLookup Y() {
        return [this](double v) {
            AskedY.push_back(v);
            return AtY;
        };
    }
};

struct TCursorWaterfall {
    TCursorWaterfall() {
        Waterfall.SetBounds(0, 0, 400, 300);
        Cursor = Cursors.Add();
        Cursor->GetPosition()->SetX(5.0);
        Cursor->GetPosition()->SetY(7.0);
    }
    TKSWaterfall Waterfall;
    TKSWaterfallCursors Cursors{Waterfall};
    TKSWaterfallCursor* Cursor = nullptr;
};

} // namespace

// Each line's pin carries its own data: the buffer at X (vertical), the slice at Y (horizontal);
// the sinks get the very buffers the lookups gave, after the rate announced on connection.
TEST(WaterfallCursors, EachLineSendsTheBufferUnderItOnItsPin) {
    struct TCase {
        TKSDisplayCursorKind Kind;
        bool X, Y;
    };
    const TCase cases[] = {{ckVertical, true, false}, {ckHorizontal, false, true}, {ckBoth, true, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TCursorWaterfall w;
        w.Cursor->SetKind(c.Kind);
        TSink x, y;
        ASSERT_TRUE(w.Cursor->GetXOutputPin()->Connect(x.Pin));
        ASSERT_TRUE(w.Cursor->GetYOutputPin()->Connect(y.Pin));
        EXPECT_EQ(x.Stream().GetRate(), 1.0);
        EXPECT_EQ(y.Stream().GetRate(), 1.0);

        TLookups lookups;
        w.Cursors.UpdateCursorsData(lookups.X(), lookups.Y());
        EXPECT_EQ(x.Pop(), c.X ? lookups.AtX : nullptr);
        EXPECT_EQ(y.Pop(), c.Y ? lookups.AtY : nullptr);
        EXPECT_EQ(lookups.AskedX, c.X ? std::vector<double>{5.0} : std::vector<double>{});
        EXPECT_EQ(lookups.AskedY, c.Y ? std::vector<double>{7.0} : std::vector<double>{});
    }
}

// No data under the cursor: an empty buffer. A sink connected later is told the rate as well; a
// hidden cursor sends nothing.
TEST(WaterfallCursors, EmptyBufferWhereThereIsNoDataAndRateForLateSinks) {
    TCursorWaterfall w;
    TSink first;
    ASSERT_TRUE(w.Cursor->GetXOutputPin()->Connect(first.Pin));
    const TKSWaterfallBufferLookup none = [](double) { return IKSRealBuffer(); };
    w.Cursors.UpdateCursorsData(none, none);
    const IKSRealBuffer empty = first.Pop();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetCount(), 0u);

    TSink late;
    ASSERT_TRUE(w.Cursor->GetXOutputPin()->Connect(late.Pin));
    EXPECT_EQ(late.Stream().GetRate(), 1.0);

    w.Cursor->SetVisible(false);
    TLookups lookups;
    w.Cursors.UpdateCursorsData(lookups.X(), lookups.Y());
    EXPECT_EQ(late.Stream().GetQueuedTotal(), 0u);
    EXPECT_TRUE(lookups.AskedX.empty());
}

// Without sinks the lookups (a slice costs a pass over the history) are not even made.
TEST(WaterfallCursors, UnconnectedCursorLooksNothingUp) {
    TCursorWaterfall w;
    w.Cursor->SetKind(ckBoth);
    TLookups lookups;
    w.Cursors.UpdateCursorsData(lookups.X(), lookups.Y());
    EXPECT_TRUE(lookups.AskedX.empty());
    EXPECT_TRUE(lookups.AskedY.empty());
}

// A cursor deleted while connected leaves its sinks disconnected, and they outlive it safely.
TEST(WaterfallCursors, DeletedWhileConnected) {
    TCursorWaterfall w;
    auto sink = std::make_unique<TSink>();
    ASSERT_TRUE(w.Cursor->GetYOutputPin()->Connect(sink->Pin));
    w.Cursors.Delete(0);
    EXPECT_FALSE(sink->Pin.IsConnected());
    TLookups lookups;
    w.Cursors.UpdateCursorsData(lookups.X(), lookups.Y());
    EXPECT_EQ(sink->Stream().GetQueuedTotal(), 0u);
    sink.reset();
}
