// The waterfall's overlays at work in the component: relative markers following the picture as it
// scrolls, cursors sending what lies under them after each paint, the history emptying under a
// cursor, and a form with cursors, markers and labels.
#include "DKCanvas.h"
#include "DKForm.h"
#include "KSPWStreamPins.h"
#include "KSWaterfall.h"
#include "overlays/KSDisplayTextLabel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 400 x 300 waterfall keeping 8 buffers of 16 samples; buffer b holds b * 100 + sample.
struct TOverlayWaterfall {
    TOverlayWaterfall() {
        Waterfall.SetBounds(0, 0, 400, 300);
        Waterfall.GetXAxis()->SetSamples(8);
    }
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            auto buffer = std::make_shared<TKSRealBuffer>(16u);
            for (uint32_t s = 0; s < 16; ++s)
                buffer->SetItem(s, Next * 100.0 + s);
            ++Next;
            Waterfall.AddBuffer(buffer);
        }
    }
    void Paint() {
        Waterfall.RefreshView();
        QImage image = DKMakeBitmap(400, 300);
        Waterfall.CopyToBitmap(image);
    }
    TKSWaterfall Waterfall;
    int Next = 0;
};

struct TSink {
    TKSPWSinkPin Pin{nullptr, {dtReal}};
    // The newest buffer sent; the queue is emptied.
    IKSRealBuffer Last() {
        IKSRealBuffer last;
        for (TKSPWStreamState& s = Pin.GetStreamState(); s.GetBufferCount() > 0;) {
            const IKSData data = s.PopBuffer();
            const auto* buffer = std::get_if<IKSRealBuffer>(&data);
            last = buffer ? *buffer : nullptr;
        }
        return last;
    }
};

} // namespace

// With a full history, a relative marker at buffer 3 sits at 0 after 3 new buffers and is gone
// after the 4th; an absolute one stays where it was put. The picture's scroll moves them.
TEST(WaterfallOverlays, RelativeMarkersScrollWithThePicture) {
    TOverlayWaterfall w;
    w.Add(8);
    w.Paint();
    TKSWaterfallMarkerGroup* relative = w.Waterfall.GetMarkerGroups()->Add();
    TKSWaterfallMarkerGroup* absolute = w.Waterfall.GetMarkerGroups()->Add();
    absolute->SetMode(mmAbsolute);
    for (TKSWaterfallMarkerGroup* group : {relative, absolute})
        group->GetMarkers()->Add()->GetPosition()->SetPoint({3.0, 5.0});
    w.Add(3);
    w.Paint();
    ASSERT_EQ(relative->GetMarkers()->GetCount(), 1);
    EXPECT_EQ(relative->GetMarkers()->GetItem(0)->GetPosition()->GetX(), 0.0);
    w.Add(1);
    w.Paint();
    EXPECT_EQ(relative->GetMarkers()->GetCount(), 0);
    ASSERT_EQ(absolute->GetMarkers()->GetCount(), 1);
    EXPECT_EQ(absolute->GetMarkers()->GetItem(0)->GetPosition()->GetX(), 3.0);
}

// After a paint a vertical cursor's X pin carries the buffer under it and a horizontal one's Y
// pin the time course of the sample under it; once the history is cleared, empty buffers.
TEST(WaterfallOverlays, CursorPinsSendWhatLiesUnderTheCursor) {
    TOverlayWaterfall w;
    w.Add(5);
    TKSWaterfallCursor* vertical = w.Waterfall.GetCursors()->Add();
    vertical->GetPosition()->SetX(w.Waterfall.GetXAxis()->DataToScaleTick(2.0));
    TKSWaterfallCursor* horizontal = w.Waterfall.GetCursors()->Add();
    horizontal->SetKind(ckHorizontal);
    horizontal->GetPosition()->SetY(w.Waterfall.GetYAxis()->SampleToScale(9.0));
    TSink spectrum, course, unconnected;
    ASSERT_TRUE(vertical->GetXOutputPin()->Connect(spectrum.Pin));
    ASSERT_TRUE(horizontal->GetYOutputPin()->Connect(course.Pin));
    w.Paint();
    EXPECT_EQ(spectrum.Pin.GetStreamState().GetRate(), 1.0);
    const IKSRealBuffer x = spectrum.Last();
    ASSERT_TRUE(x);
    ASSERT_EQ(x->GetCount(), 16u);
    EXPECT_EQ(x->GetItem(7), 207.0);
    const IKSRealBuffer y = course.Last();
    ASSERT_TRUE(y);
    ASSERT_EQ(y->GetCount(), 5u);
    for (uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(y->GetItem(k), k * 100.0 + 9.0);

    w.Waterfall.Clear();
    w.Paint();
    const IKSRealBuffer none = spectrum.Last();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetCount(), 0u);
    EXPECT_EQ(course.Last()->GetCount(), 0u);
}

// Cursors, a link, marker groups with markers and a label come back from a form as written.
TEST(WaterfallOverlays, FormRoundTripWithOverlays) {
    TKSWaterfall source;
    TKSWaterfallCursor* first = source.GetCursors()->Add();
    first->SetName("First");
    first->GetPosition()->SetX(12.0);
    TKSWaterfallCursor* second = source.GetCursors()->Add();
    second->SetKind(ckBoth);
    second->GetPosition()->SetX(40.0);
    TKSDisplayCursorLink* link = source.GetCursorLinks()->Add();
    link->SetBeginCursor(first);
    link->SetEndCursor(second);
    TKSWaterfallMarkerGroup* group = source.GetMarkerGroups()->Add();
    group->SetMode(mmAbsolute);
    group->GetLine()->SetVisible(true);
    group->GetMarkers()->Add()->GetPosition()->SetPoint({4.0, 100.0});
    source.GetLabels()->Add()->SetName("Tone");
    const std::string form = DKWriteForm(source, "Waterfall1");

    TKSWaterfall target;
    DKReadForm(form, target);
    ASSERT_EQ(target.GetCursors()->GetCount(), 2);
    EXPECT_EQ(target.GetCursors()->GetItem(1)->GetKind(), ckBoth);
    ASSERT_EQ(target.GetCursorLinks()->GetCount(), 1);
    EXPECT_EQ(target.GetCursorLinks()->GetItem(0)->GetEndCursor(), target.GetCursors()->GetItem(1));
    ASSERT_EQ(target.GetMarkerGroups()->GetCount(), 1);
    EXPECT_EQ(target.GetMarkerGroups()->GetItem(0)->GetMode(), mmAbsolute);
    EXPECT_EQ(target.GetMarkerGroups()->GetItem(0)->GetMarkers()->GetItem(0)->GetPosition()->GetY(), 100.0);
    EXPECT_EQ(DKWriteForm(target, "Waterfall1"), form);
}
