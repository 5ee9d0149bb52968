/*
 * Checks how a scope's Y axis scales to channel data and how channels link to the axes they are
 * bound to. TTightScope removes the space above and below the data and the scaling history, so the
 * zoomed range is exactly the data's extent. Each test sets Y data, calls RefreshView and then
 * reads the axis ranges. Links searches an axis's channel link list for one channel.
 */
#include "ScopeChannelsFixture.h"

#include "axes/KSScopeAxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

bool Links(const TKSDisplayAxis& axis, const TKSScopeChannel& channel) {
    const auto& links = axis.GetChannelLinks();
    // The list holds IKSAxisChannel pointers, so the channel is converted to that interface before
    // the comparison.
    return std::find(links.begin(), links.end(), static_cast<const IKSAxisChannel*>(&channel)) != links.end();
}

// A scope whose Y axis shows exactly the data's extent.
struct TTightScope {
    TTightScope() {
        TKSScopeAutoScaling& scaling = *Scope.GetYAxis()->GetAutoScaling();
        scaling.GetSpaceAbove()->SetSpace(0);
        scaling.GetSpaceBelow()->SetSpace(0);
        // With no history the range follows only the latest data; the first test expects {500,
        // 600} right after a refresh that showed {0, 100}.
        scaling.SetMaxHistory(0);
    }
    TKSScope Scope;
    TKSScopeChannel& Channel = *Scope.GetChannels()->GetItem(0);
};

} // namespace

TEST(ScopeChannelAxesTest, AutoScalingYFollowsTheChannelAfterARefresh) {
    TTightScope s;
    const TKSValuePair empty = s.Scope.GetYAxis()->GetDataZoomed();
    const std::vector<double> ramp = KSRange(0.0, 101);
    // KSRange(0.0, 101) is 0, 1, ..., 100, so after the refresh the tight axis reads {0, 100} and
    // the X axis counts 101 samples.
    s.Channel.GetData()->SetYData(ramp.data(), uint32_t(ramp.size()));
    EXPECT_EQ(s.Scope.GetYAxis()->GetDataZoomed(), empty) << "the data set is not drawn before a refresh";

    s.Scope.RefreshView();
    EXPECT_EQ(s.Scope.GetYAxis()->GetDataZoomed(), (TKSValuePair{0.0, 100.0}));
    EXPECT_EQ(s.Scope.GetXAxis()->GetSamples(), 101);

    const std::vector<double> high = KSRange(500.0, 101);
    s.Channel.GetData()->SetYData(high.data(), uint32_t(high.size()));
    s.Scope.RefreshView();
    EXPECT_EQ(s.Scope.GetYAxis()->GetDataZoomed(), (TKSValuePair{500.0, 600.0}));

    // Hiding the only channel returns the Y axis to the range captured before any data was set,
    // and the X axis to 0 samples.
    s.Channel.SetVisible(false);
    s.Scope.RefreshView();
    EXPECT_EQ(s.Scope.GetXAxis()->GetSamples(), 0);
    EXPECT_EQ(s.Scope.GetYAxis()->GetDataZoomed(), empty) << "a hidden channel is not counted";
}

TEST(ScopeChannelAxesTest, ChannelsLinkToTheAxesTheyAreBoundTo) {
    TTightScope s;
    TKSScopeYAxis& main = *s.Scope.GetYAxis();
    main.GetAdditionalAxes()->Add();
    // The main axis is item 0 of the scope's Y axes and the added one is item 1.
    auto& extra = *dynamic_cast<TKSDisplayAxis*>(s.Scope.GetYAxes().GetItem(1));
    EXPECT_TRUE(Links(main, s.Channel));
    EXPECT_TRUE(Links(*s.Scope.GetXAxis(), s.Channel));

    s.Channel.SetYAxisIndex(1);
    EXPECT_TRUE(Links(extra, s.Channel));
    EXPECT_FALSE(Links(main, s.Channel));

    // The extra axis scales to its channel; the main one no longer sees it.
    const std::vector<double> ramp = KSRange(10.0, 11);
    s.Channel.GetData()->SetYData(ramp.data(), uint32_t(ramp.size()));
    s.Scope.RefreshView();
    // KSRange(10.0, 11) spans 10 to 20.
    EXPECT_EQ(extra.GetDataFull(), (TKSValuePair{10.0, 20.0}));

    // After the deletion the main axis reports the channel's range without another RefreshView.
    main.GetAdditionalAxes()->Delete(0);
    EXPECT_EQ(s.Channel.GetYAxis(), &main) << "deleting the axis rebinds its channels to the main axis";
    EXPECT_TRUE(Links(main, s.Channel));
    EXPECT_EQ(main.GetDataZoomed(), (TKSValuePair{10.0, 20.0}));

    s.Scope.GetChannels()->Delete(0);
    EXPECT_TRUE(main.GetChannelLinks().empty()) << "a deleted channel leaves its axes";
    EXPECT_TRUE(s.Scope.GetXAxis()->GetChannelLinks().empty());
}
