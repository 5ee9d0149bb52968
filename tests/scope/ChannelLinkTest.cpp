// Channel links: the area or the bars between two traces, drawn from the traces' plot points, the
// channels they fall back to when one goes, and their form.
#include "DKCanvas.h"
#include "DKForm.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelLinks.h"
#include "common/TestImage.h"
#include "common/TestScope.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TAlphaColor Fill = 0xFF2040A0;

struct TLinkedScope : TTestScope {
    TLinkedScope() : TTestScope(400, 300) {
        FixX(0.0, 10.0);
        FixY(0.0, 100.0);
        for (int i = 1; i < 5; ++i)
            Scope.GetChannels()->Add();
    }
    TKSScopeChannel& Channel(int32_t i) { return *Scope.GetChannels()->GetItem(i); }
    void Flat(int32_t channel, double y, uint32_t count = 11) {
        const std::vector<double> values(count, y);
        Channel(channel).GetData()->SetYData(values.data(), count);
    }
    TKSDisplayChannelLink* Link(int32_t first, int32_t second) {
        TKSDisplayChannelLink* link = Scope.GetChannelLinks()->Add();
        link->SetFirstChannelIndex(first);
        link->SetSecondChannelIndex(second);
        link->GetBrush()->SetColor(Fill);
        return link;
    }
    int32_t Row(double y) const { return Scope.GetYAxis()->ScaleToPixel(y); }
    int32_t Column(double x) const { return Scope.GetXAxis()->ScaleToPixel(x); }
};

} // namespace

TEST(ChannelLinkGeometry, OutlineAndBars) {
    std::vector<TPoint> first, second;
    for (int32_t i = 0; i < 100; ++i)
        first.push_back({i, 10});
    for (int32_t i = 0; i < 80; ++i)
        second.push_back({i, 50 + i});
    const std::vector<TPoint> outline = KSChannelLinkOutline(first, second);
    ASSERT_EQ(outline.size(), 180u);
    EXPECT_EQ(outline[99], first[99]);
    EXPECT_EQ(outline[100], second[79]);
    EXPECT_EQ(outline[179], second[0]);
    const std::vector<TRect> bars = KSChannelLinkBars(first, second, 5);
    ASSERT_EQ(bars.size(), 80u);
    EXPECT_EQ(bars[7], (TRect{7 - 2, 10, 7 - 2 + 5, 57}));
}

// Reduced traces zig-zag inside each column: the envelope keeps one top and one bottom point per
// column over both traces, so the outline never crosses itself.
TEST(ChannelLinkGeometry, EnvelopeOfReducedTraces) {
    std::vector<TPoint> first, second;
    for (int32_t x = 0; x < 50; ++x) {
        first.insert(first.end(), {{x, 10 + x % 3}, {x, 20 - x % 5}});
        second.insert(second.end(), {{x + 10, 60 + x % 4}, {x + 10, 70}});
    }
    const std::vector<TPoint> outline = KSChannelLinkEnvelope(first, second);
    ASSERT_EQ(outline.size(), 120u);
    EXPECT_EQ(outline.front(), (TPoint{0, 10}));
    EXPECT_EQ(outline[5], (TPoint{5, 12}));
    EXPECT_EQ(outline[30], (TPoint{30, 10}));
    EXPECT_EQ(outline[59], (TPoint{59, 60 + 49 % 4}));
    EXPECT_EQ(outline[60], (TPoint{59, 70}));
    EXPECT_EQ(outline[89], (TPoint{30, 70})) << "the bottom runs back along the lower trace";
    EXPECT_EQ(outline.back(), (TPoint{0, 20}));
    // Pixels clamped far outside any view give no envelope (the plain outline is drawn).
    EXPECT_TRUE(KSChannelLinkEnvelope({{-10000000, 0}}, {{10000000, 0}}).empty());
    EXPECT_TRUE(KSChannelLinkEnvelope({}, {}).empty());
}

// In a vertical display the zone lies across, between the traces' columns.
TEST(ChannelLinkDrawing, VerticalDisplay) {
    TLinkedScope s;
    s.Flat(0, 20.0);
    s.Flat(1, 60.0);
    s.Link(0, 1);
    s.Scope.SetVertical(true);
    s.Layout();
    const QImage image = s.Render();
    const int32_t row = s.Column(5.0);
    EXPECT_EQ(TAlphaColor(image.pixel(s.Row(40.0), row)), Fill);
    EXPECT_NE(TAlphaColor(image.pixel(s.Row(80.0), row)), Fill);
    EXPECT_NE(TAlphaColor(image.pixel(s.Row(10.0), row)), Fill);
}

// Two long noisy traces are reduced; the zone fills the columns between them.
TEST(ChannelLinkDrawing, ZoneBetweenReducedTraces) {
    TLinkedScope s;
    s.FixX(0.0, 99999.0);
    for (int32_t c = 0; c < 2; ++c) {
        std::vector<double> y(100000);
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = (c == 0 ? 20.0 : 60.0) + double((i * 7919) % 5);
        s.Channel(c).GetData()->SetYData(y.data(), uint32_t(y.size()));
    }
    s.Link(0, 1);
    const QImage image = s.Render();
    ASSERT_TRUE(s.Channel(0).GetPlotCache().GetWindow().IsReduced());
    const TRect view = s.Scope.GetOverlayRect();
    for (int32_t x : {view.Left + 20, (view.Left + view.Right) / 2, view.Right - 20})
        EXPECT_EQ(TAlphaColor(image.pixel(x, s.Row(40.0))), Fill) << x;
    EXPECT_NE(TAlphaColor(image.pixel((view.Left + view.Right) / 2, s.Row(90.0))), Fill);
}

TEST(ChannelLinkDrawing, ZoneBetweenTracesAndBars) {
    TLinkedScope s;
    s.Flat(0, 20.0);
    s.Flat(1, 60.0);
    TKSDisplayChannelLink* link = s.Link(0, 1);
    EXPECT_EQ(link->GetName(), "Link1");
    QImage image = s.Render();
    const int32_t mid = s.Column(5.0);
    EXPECT_EQ(TAlphaColor(image.pixel(mid, s.Row(40.0))), Fill);
    EXPECT_NE(TAlphaColor(image.pixel(mid, s.Row(80.0))), Fill);
    EXPECT_NE(TAlphaColor(image.pixel(mid, s.Row(10.0))), Fill);

    link->SetChannelLinkMode(clmBar);
    image = s.Render();
    // Bars 5 wide on each sample's column; none half-way between samples.
    EXPECT_EQ(TAlphaColor(image.pixel(s.Column(5.0), s.Row(40.0))), Fill);
    EXPECT_NE(TAlphaColor(image.pixel((s.Column(5.0) + s.Column(6.0)) / 2, s.Row(40.0))), Fill);
    EXPECT_EQ(
        CountColour(image, {s.Column(5.0) - 10, s.Row(40.0), s.Column(5.0) + 10, s.Row(40.0) + 1}, Fill), 5);

    // The same channel twice, or a hidden channel, draws nothing.
    link->SetSecondChannel(&s.Channel(0));
    EXPECT_EQ(CountColour(s.Render(), s.Scope.GetDataViewRect(), Fill), 0);
    link->SetSecondChannelIndex(1);
    s.Channel(1).SetVisible(false);
    EXPECT_FALSE(link->IsVisible());
    EXPECT_EQ(CountColour(s.Render(), s.Scope.GetDataViewRect(), Fill), 0);

    link->SetWidth(0);
    EXPECT_EQ(link->GetWidth(), 1);
    link->SetWidth(5000);
    EXPECT_EQ(link->GetWidth(), 2000);
}

// The first channel after the deleted one that is not the other end, else the first before it.
TEST(ChannelLinkChannels, DeletedChannelIsReplaced) {
    TLinkedScope s;
    TKSScopeChannel* fourth = &s.Channel(4);
    TKSDisplayChannelLink* a = s.Link(2, 3);
    TKSDisplayChannelLink* b = s.Link(4, 0);
    s.Scope.GetChannels()->Delete(2);
    EXPECT_EQ(a->GetFirstChannel(), fourth);
    EXPECT_EQ(a->GetSecondChannelIndex(), 2);
    s.Scope.GetChannels()->Delete(3); // the old fourth channel: nothing after it
    EXPECT_EQ(a->GetFirstChannelIndex(), 0);
    EXPECT_EQ(b->GetFirstChannelIndex(), 1);
    EXPECT_EQ(b->GetSecondChannelIndex(), 0);
    s.Scope.GetChannels()->Clear();
    EXPECT_EQ(a->GetFirstChannel(), nullptr);
    EXPECT_EQ(a->GetSecondChannel(), nullptr);
    s.Render();
}

TEST(ChannelLinkForm, RoundTripAndPendingIndices) {
    TLinkedScope s;
    TKSDisplayChannelLink* link = s.Link(3, 1);
    link->SetChannelLinkMode(clmBar);
    link->SetWidth(9);
    const std::string form = DKWriteForm(s.Scope, "Scope1");
    EXPECT_NE(form.find("ChannelIndex_ = (3 1)"), std::string::npos) << form;
    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    EXPECT_EQ(copy.GetChannelLinks()->GetItem(0)->GetFirstChannel(), copy.GetChannels()->GetItem(3));

    // Read before its channels exist, bound once they do.
    TKSScope late;
    DKReadForm("object Scope1: TKSScope\n"
               "  ChannelLinks = <\n"
               "    item\n"
               "      Name = 'Link1'\n"
               "      ChannelIndex_ = (7 1)\n"
               "    end>\n"
               "end\n",
               late);
    TKSDisplayChannelLink* read = late.GetChannelLinks()->GetItem(0);
    EXPECT_EQ(read->GetFirstChannel(), nullptr);
    EXPECT_EQ(read->GetSecondChannel(), nullptr);
    for (int i = 0; i < 8; ++i)
        late.GetChannels()->Add();
    read->PopulateLink();
    EXPECT_EQ(read->GetFirstChannelIndex(), 7);
    EXPECT_EQ(read->GetSecondChannelIndex(), 1);
}
