#pragma once
// The oscilloscope-style display: its paint order, the Vertical orientation, SizeLimit, event
// suppression, its channels and their input pin lists. Thread contract: that of TKSDataDisplay;
// channel data and pin deliveries from any thread (see TKSScopeChannel).

#include "PWCriticalSection.h"
#include "PWPinList.h"
#include "channels/KSScopeChannels.h"
#include "overlays/KSDataChart.h"

#include <atomic>
#include <memory>

class TKSDisplayChannelLinks;
class TKSDisplayEllipticZones;
class TKSDisplayZones;
class TKSScopeCursorLinks;
class TKSScopeCursors;
class TKSScopeLegendView;
class TKSScopeDataView;
class TKSScopeMarkerGroups;
class TKSScopeTextLabels;
class TKSScopeXAxis;
class TKSScopeYAxis;

// The pages of the scope's setup dialog, numbered as the legend numbers its groups, so a legend
// group's index is the page it opens.
enum TKSScopePropertiesStartPage : int32_t {
    spspChannels,
    spspChannelLinks,
    spspMarkerGroups,
    spspZoneGroups,
    spspEllipseGroups,
    spspCursors,
    spspCursorLinks,
    spspLabels,
    spspXAxes,
    spspYAxes
};

// OnOverChannel: the channel under the mouse, the samples hit and the values there.
using TKSOverChannelEvent =
    std::function<void(TKSDataDisplay* Sender, int32_t ChannelIndex, int32_t BeginSampleIndex,
                       int32_t EndSampleIndex, TKSRealPoint ClickedValue)>;

// The oscilloscope-style display: channels plotted against X and Y axes, with every overlay.
class TKSScope : public TKSDataChart, public IKSScopeChannelsHost {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScope(QWidget* parent = nullptr);
    ~TKSScope() override;

    // Rotates the plot: X runs up the screen, Y across.
    bool GetVertical() const { return Vertical; }
    void SetVertical(bool value);
    bool IsVertical() const override { return Vertical; }
    // The most samples a channel keeps; 0 for no limit. Lowering it cuts longer channels to
    // their newest samples.
    uint32_t GetSizeLimit() const override { return SizeLimit; }
    void SetSizeLimit(uint32_t value);

    TKSScopeDataView* GetDataView() const;
    // The legend at the side, listing the items of every collection.
    TKSScopeLegendView* GetLegend() const { return Legend.get(); }
    TKSScopeXAxis* GetXAxis() const { return XAxis.get(); }
    TKSScopeYAxis* GetYAxis() const { return YAxis.get(); }
    // The refresh cycle's hook after channels took new data: X axes take the new sample count,
    // every axis drops its cached ranges, every Y axis records its scale history.
    void AxesDataChanged();
    // Forgets the auto-scaling history of every Y axis (channel set changed, data cleared).
    void InvalidateHistory() override;
    void InvalidateAxesLater() override;
    TPWPinList* GetInputPins() const override { return InputPins.get(); }
    TPWPinList* GetXInputPins() const override { return XInputPins.get(); }

    TKSScopeChannels* GetChannels() const { return Channels.get(); }
    // Areas or bars between two channels, drawn just before the channels.
    TKSDisplayChannelLinks* GetChannelLinks() const { return ChannelLinks.get(); }
    void ChannelDeleted(int32_t index) override;
    TKSScopeCursors* GetCursors() const { return Cursors.get(); }
    TKSScopeCursorLinks* GetCursorLinks() const { return CursorLinks.get(); }
    TKSDisplayCursors* GetDisplayCursors() const override;
    TKSDisplayCursorLinks* GetDisplayCursorLinks() const override;
    TKSScopeTextLabels* GetLabels() const { return Labels.get(); }
    TKSScopeMarkerGroups* GetMarkerGroups() const { return MarkerGroups.get(); }
    TKSDisplayMarkerGroups* GetDisplayMarkerGroups() const override;
    TKSDisplayZones* GetZones() const { return Zones.get(); }
    TKSDisplayEllipticZones* GetEllipses() const { return Ellipses.get(); }
    // An axis title button opens the setup dialog at that axis.
    void DoAxisClick(bool xAxis, int32_t index) override {
        DoLegendClick(xAxis ? spspXAxes : spspYAxes, index);
    }
    // The mouse entered a channel's trace (and each move along it), and left it.
    TKSOverChannelEvent OnOverChannel;
    std::function<void(TKSDataDisplay* Sender)> OnLeaveChannel;
    TPWCriticalSection& GetChannelSection() override { return ChannelSection; }
    void SetChannelDataChanged() override { ChannelDataChanged.store(true, std::memory_order_release); }
    // Channels with new data take new draw sets (not on hold); answers RecalcPending.
    bool PopulateDrawBuffers() override;
    // Channels bind the axes they named before the axes existed.
    void Loaded() override;

    // While set, Invalidate and InvalidateRecalc do nothing: a user handler called during
    // plotting may change properties without starting another paint.
    bool GetEventsSuppressed() const override { return EventsSuppressed; }
    void SetEventsSuppressed(bool value) override { EventsSuppressed = value; }
    void Invalidate() override;
    void InvalidateRecalc() override;

    void PaintToCanvasRgn(QImage& bitmap, TDKCanvas& canvas, const TRect& rect, const TDKRegion& region,
                          bool ForImage) override;

    // Each visible channel's draw-set samples whose X lies in its X axis's zoomed range, named
    // by the channel (an unnamed one "Channel <index>").
    std::optional<std::string> GetVisibleDataCsv() const override;

    // Prints on hold, so the data do not change while the page is made.
    using TKSDataDisplay::Print;
    void Print(QPrinter& printer) override;

private:
    void DrawChannels(TDKCanvas& canvas, const TDKRegion& region, bool ForImage);
    void DrawHitPoints(TDKCanvas& canvas);
    // Channel markers follow the samples scrolled out with the draw sets just taken.
    void MarkersFollowScroll();

    std::unique_ptr<TKSScopeXAxis> XAxis;
    std::unique_ptr<TKSScopeYAxis> YAxis;
    TPWCriticalSection ChannelSection;
    std::atomic<bool> ChannelDataChanged = false;
    std::atomic<bool> AxesStale = false;
    std::unique_ptr<TPWPinList> InputPins;
    std::unique_ptr<TPWPinList> XInputPins;
    std::unique_ptr<TKSScopeChannels> Channels;
    std::unique_ptr<TKSDisplayChannelLinks> ChannelLinks;
    std::unique_ptr<TKSScopeCursors> Cursors;
    std::unique_ptr<TKSDisplayZones> Zones;
    std::unique_ptr<TKSDisplayEllipticZones> Ellipses;
    std::unique_ptr<TKSScopeCursorLinks> CursorLinks;
    std::unique_ptr<TKSScopeMarkerGroups> MarkerGroups;
    std::unique_ptr<TKSScopeTextLabels> Labels;
    std::unique_ptr<TKSScopeLegendView> Legend;
    bool EventsSuppressed = false;
    bool Vertical = false;
    uint32_t SizeLimit = 0;
};
