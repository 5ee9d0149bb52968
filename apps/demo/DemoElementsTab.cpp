#include "DemoElementsTab.h"

#include "KSScope.h"
#include "KSWaterfall.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr uint32_t ScopeBlock = 40;     // samples per tick
constexpr uint32_t WaterfallBins = 128; // samples per spectrum
constexpr int TickMs = 40;

} // namespace

TDemoElementsTab::TDemoElementsTab(QWidget* parent) : TDKElementHost(parent) {
    SetColor(QColor(0x30, 0x34, 0x3c));
    // Each takes a little less than half the width, centred on a quarter of it.
    Scope.GetPosition()->SetX(-0.5);
    Scope.GetPosition()->SetY(0);
    Scope.GetSize()->SetWidth(0.47);
    Scope.GetSize()->SetHeight(0.9);
    Scope.GetTitle()->SetText("Scope element");
    Scope.SetSizeLimit(1000);
    Scope.GetChannels()->GetItem(0)->SetName("Wobble"); // a scope starts with one channel
    Waterfall.GetPosition()->SetX(0.5);
    Waterfall.GetPosition()->SetY(0);
    Waterfall.GetSize()->SetWidth(0.47);
    Waterfall.GetSize()->SetHeight(0.9);
    Waterfall.GetTitle()->SetText("Waterfall element");
    Waterfall.GetXAxis()->SetSamples(100);
    GetElements().Add(Scope);
    GetElements().Add(Waterfall);
    connect(&Timer, &QTimer::timeout, this, [this] { Feed(); });
    Timer.start(TickMs);
}

// A sine whose frequency wobbles for the scope; a peak drifting up and down the bins for the
// waterfall. The elements' own refresh ticks repaint this host.
void TDemoElementsTab::Feed() {
    const double t = double(Tick++);
    TKSScopeChannel& channel = *Scope.GetChannels()->GetItem(0);
    for (uint32_t i = 0; i < ScopeBlock; ++i) {
        const double n = t * ScopeBlock + i;
        channel.GetData()->AddYPoint(std::sin(n / (20 + 10 * std::sin(n / 600))));
    }
    auto spectrum = std::make_shared<TKSRealBuffer>(WaterfallBins);
    const double peak = WaterfallBins * (0.5 + 0.4 * std::sin(t / 25));
    for (uint32_t bin = 0; bin < WaterfallBins; ++bin) {
        const double d = (bin - peak) / 6;
        spectrum->GetWrite()[bin] = std::exp(-d * d) + 0.1 * std::sin(bin * std::numbers::pi / 16 + t / 5);
    }
    Waterfall.AddBuffer(spectrum);
}
