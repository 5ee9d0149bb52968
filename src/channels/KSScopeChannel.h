#pragma once
// A channel of a scope: a display channel with its sample storage and its pin input.
// InputPin takes Y values, buffers and buffer pairs; XInputPin takes the X stream paired with
// them (TKSChannelInput holds both, their stream states and the waiting buffers; the collection
// synchronises the channels' inputs). The channel plots its draw set through the axes it is
// bound to and links itself to them, which read its draw set.
// Thread contract: properties, binding, plotting and structure on the UI thread; the pin
// handlers and the writes through GetData / GetDataHandle on any thread. Deleting a channel first
// stops deliveries into its pins and ends its data handles, waiting for the calls under way.
#include "KSChannelHitTest.h"
#include "KSChannelInput.h"
#include "KSChannelIntersections.h"
#include "KSChannelStore.h"
#include "KSDisplayChannel.h"
#include "KSRealArrayHandle.h"
#include "KSScopeChannelMarkers.h"
#include "KSZoneShape.h"
#include "PWExtCollection.h"
#include "axes/KSAxisChannel.h"

#include <memory>

class TKSScopeChannel;
class TKSScopeChannels;

// Before each bar: the sample's values; leaving DefaultDraw true draws the bar.
using TKSSampleDrawEvent = std::function<void(TKSScopeChannel* Sender, double XValue, double YValue,
                                              TDKCanvas& Canvas, bool Highlighted, bool& DefaultDraw)>;
// At every plot: the channel's index, its draw Y, and whether a new draw set came since the last plot.
using TKSChannelDrawEvent = std::function<void(TKSDataDisplay* Sender, int32_t ChannelIndex,
                                               const double* ChannelData, int32_t DataSize, bool WasChanged)>;

// A crossing of the trace with a vertical or a horizontal line, and whether the scope is vertical.
using TKSChannelIntersectionEvent = std::function<void(const TKSIntersection& crossing, bool vertical)>;
// The values at which a trace crosses a line, in sample order.
using TKSScopeRealPoints = std::vector<double>;

// An item that names a channel (a cursor's channel link): told when the channel goes away.
class IKSChannelElementLink {
public:
    virtual ~IKSChannelElementLink() = default;
    virtual void ChannelRemoved(TKSScopeChannel& channel) = 0;
};

// A zone that shows its own point shapes at the channel's samples inside it.
class IKSChannelZoneLink {
public:
    virtual ~IKSChannelZoneLink() = default;
    // The zone's area in the channel's data units; false while the zone shows nothing.
    virtual bool GetZoneArea(const TKSScopeChannel& channel, TKSZoneShape& area) const = 0;
    virtual TKSPlotPointsStyle GetZonePoints() const = 0;
};

// A channel of a scope: a display channel with its sample storage and its pin input.
class TKSScopeChannel : public TKSDisplayChannel,
                        public TPWExtCollectionItem,
                        private IKSChannelHost,
                        public TKSChannelStore,
                        public IKSAxisChannel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeChannel(TKSScopeChannels& collection);
    ~TKSScopeChannel() override;

    TKSScopeChannels& GetChannels() const { return Channels; }
    // Null until the collection has made the pins (right after construction).
    TKSPWComboRealIntComplexPairedQueuedSinkPin* GetInputPin() const { return Input->GetInputPin(); }
    TKSPWQueuedIntegerRealSinkPin* GetXInputPin() const { return Input->GetXInputPin(); }
    TKSChannelInput& GetInput() const { return *Input; }

    // Where bars start in cmBar mode.
    TKSChannelShadeMode GetShadeMode() const { return ShadeMode; }
    void SetShadeMode(TKSChannelShadeMode value) { GetSetter().Setter(ShadeMode, value, InvalidateAction()); }
    TKSPlotStyle GetPlotStyle() const override;
    TKSSampleDrawEvent OnSampleDraw;
    // Runs with the scope's events suppressed, so property changes in it start no repaint.
    TKSChannelDrawEvent OnChannelDraw;

    // Plots the draw set into the data view rect through the bound axes (nothing when hidden).
    void Draw(TDKCanvas& canvas, const TRect& rect, bool ForImage);
    // The plot again in the given colour, its pen 2 pixels wider (a zone clips the canvas to its
    // area first, so the samples inside it stand out under the channel's own plot).
    void ZoneDraw(TDKCanvas& canvas, TAlphaColor color, const TRect& rect, bool ForImage);
    // The plot points Draw would draw (reduced when the trace is), positions only, in plot
    // coordinates (x along the X axis: a vertical display exchanges them), from the same
    // first stage (a channel link draws from them just before the channel, which then finds the
    // stage done).
    void GetPlotPoints(const TRect& rect, bool ForImage, std::vector<TPoint>& points);
    // The next Draw rebuilds the pixel caches without new data (axes rebound, view resized).
    void InvalidateChannel() { Cache.Invalidate(); }
    // The markers fixed to samples of this channel, drawn after its trace.
    TKSScopeChannelMarkers* GetMarkers() const { return Markers.get(); }
    // The first stage's results of the last Draw.
    const TKSPlotCache& GetPlotCache() const { return Cache; }

    // The sample segment under the screen point (x, y) in the last plot: the distance in pixels
    // (KSNoHitDistance for none), the closest pixel on the trace, the part met, the position
    // between the begin and end samples and their draw-set indices.
    virtual double HitTest(int32_t x, int32_t y, TPoint& hitPoint, TKSHitDetectDirection& direction,
                           double& ratio, int32_t& begin, int32_t& end);
    // Under the mouse, or highlighted from the legend while the legend highlights channels.
    // Writing true highlights the channel from the legend (when Highlighting.Channels allows it);
    // writing false ends any legend highlight.
    bool GetHighlighted() const override;
    void SetHighlighted(bool value) override;
    // The mouse hit point, when this channel holds it: filled in the channel's (or the hit point's)
    // colour, framed in the display's colour, with its label.
    void DrawHitPoint(TDKCanvas& canvas);
    // The crossings of the last plot with the vertical line X = x, or the horizontal line Y = y.
    void CalcVIntersections(const TKSChannelIntersectionEvent& callback, double x);
    void CalcHIntersections(const TKSChannelIntersectionEvent& callback, double y);
    // The same crossings as far as a drawing needs them: each distinct pixel at least once, at most
    // a few times (KSCalcDrawnHIntersections: cheap enough for every frame on a long noisy trace).
    void CalcDrawnVIntersections(const TKSChannelIntersectionEvent& callback, double x);
    void CalcDrawnHIntersections(const TKSChannelIntersectionEvent& callback, double y);
    TKSScopeRealPoints GetYPointsAtValue(double x);
    TKSScopeRealPoints GetXPointsAtValue(double y);
    TKSRealArrayHandle NET_GetYPointsAtValue(double x) { return NET_MakeArray(GetYPointsAtValue(x)); }
    TKSRealArrayHandle NET_GetXPointsAtValue(double y) { return NET_MakeArray(GetXPointsAtValue(y)); }
    // X and Y of the draw-set sample; false for an index outside the draw set.
    bool GetDrawSample(int32_t index, double& x, double& y) const;

    // Synchronize (default on): buffers arriving on InputPin wait until every other visible,
    // synchronised channel whose stream runs at the same rate has data for as many samples, so
    // that the channels move on together. Channels that do not synchronise, are hidden, run at
    // another rate or whose stream stopped hold nobody back. A channel's queue waits for at most
    // SizeLimit samples (one second of its stream when there is no limit): a buffer that takes it
    // past that releases the oldest waiting buffers to their channel, in order and unsynchronised.
    // So a started stream that sends nothing delays the others by that much and no more, and
    // nothing is dropped; the channels that were released run that much ahead until their
    // streams restart or stop. A paired channel's Y buffers cannot be drawn without their X data:
    // past the same bound (for X: SizeLimit, or one second of the X stream) the oldest waiting Y
    // buffers, or X samples, are dropped, counted in GetDroppedSamples, with one warning (qWarning)
    // when the channel first drops.
    bool GetSynchronize() const { return Synchronize; }
    void SetSynchronize(bool value) { GetSetter().Setter(Synchronize, value); }

    // Flags of the last stream start on InputPin: spectrum, intensity, X values from XInputPin.
    bool GetFrequencyDomain() const { return Input->GetFrequencyDomain(); }
    bool GetIntensityDomain() const { return Input->GetIntensityDomain(); }
    bool GetAxisDomain() const { return Input->GetAxisDomain(); }
    // Y buffers wait in InputPin's queue for matching X data.
    bool GetPaired() const { return Input->GetPaired(); }
    // Pin samples (Y and X) dropped because a paired stream's other half did not come in time.
    uint64_t GetDroppedSamples() const { return Input->GetDroppedSamples(); }
    // Whether the pins were connected when the scope last collected its active channels.
    bool GetInputConnected() const { return Input->GetInputConnected(); }
    bool GetXInputConnected() const { return Input->GetXInputConnected(); }

    // The items that name this channel; each is told when the channel goes away.
    void AddElementLink(IKSChannelElementLink* link);
    void RemoveElementLink(IKSChannelElementLink* link);
    // The zones whose point shapes the channel draws at its samples inside them; the last added
    // is tried first.
    void AddZoneLink(IKSChannelZoneLink* link);
    void RemoveZoneLink(IKSChannelZoneLink* link);
    const std::vector<IKSChannelZoneLink*>& GetZoneLinks() const { return ZoneLinks; }

    // From another scope channel also the samples (data and draw sets) and the colour.
    void Assign(const TDKPersistent& source) override;

    // IKSAxisChannel: what the bound axes read of the draw set.
    bool GetAxisEnabled() const override { return GetVisible(); }
    TKSDisplayAxis* GetAxisXAxis() const override { return LinkedX; }
    TKSDisplayAxis* GetAxisYAxis() const override { return LinkedY; }
    uint32_t GetAxisSampleCount() const override;
    TKSXExtent GetAxisXExtent() const override;
    bool GetAxisYMinMax(int64_t first, int64_t last, double& min, double& max) const override;
    double GetAxisSampleRate() const override;
    TKSChannelDomains GetAxisDomains() const override;
    void GetAxisSamples(bool x, std::vector<double>& samples) const override;
    using TKSDisplayChannel::RemoveAxis;
    void RemoveAxis(TKSDisplayAxis& axis) override;

protected:
    std::vector<std::unique_ptr<TPWPin>> CreatePins() override;
    void AxesRebound() override;
    // A hidden channel no longer counts for its axes' ranges and sample counts.
    void SetIntVisible(bool value) override;

private:
    // IKSChannelHost: what the storage reaches of the scope.
    uint32_t GetSizeLimit() const override;
    void SetDataChanged() override;
    void InvalidateHistory() override;
    void RequestRepaint(TKSChannelStore& channel) override;
    void InvalidateMinMaxCache(TKSChannelStore& channel) override;
    void InvalidateFreq(TKSChannelStore& channel) override;
    IDKLock& GetDisplayLock() override;
    // Drops the caches of the given axes now on the UI thread, else at the scope's next refresh.
    void InvalidateAxes(std::initializer_list<TKSDisplayAxis*> axes);

    // The first stage's inputs from the bound axes, as the last plot used them.
    TKSPlotAxes GetPlotAxes(const TRect& rect) const;
    TKSPlotView GetPlotView(const TKSPlotAxes& axes) const;
    void FireChannelDraw(const TKSPlotData& data, bool renewed);
    // The markers at their samples in the window of the last plot, and one being dragged on this
    // channel at its drag position; markers outside the window are not hit until drawn again.
    void DrawMarkers(TDKCanvas& canvas, const TRect& rect, bool ForImage);
    // The screen pixel and the values (X in scale-tick units) at a fractional draw-set position.
    bool MarkerPixel(const TKSPlotData& data, double position, TPoint& pixel, TKSRealPoint& values);
    // The first stage over the view (own: the channel's plot, which fires OnChannelDraw), then use;
    // extra is the pass drawn besides the normal one (highlight or zone), null for none.
    void UpdatePlot(const TRect& rect, const TKSPlotPass* extra, bool own,
                    const std::function<void(const TKSPlotStyle&, const TKSPlotHooks&)>& use);
    TKSPlotHooks GetPlotHooks(const TKSPlotData& data);
    // The draw-set sample a plot point stands for (a reduced column's first sample).
    uint32_t SampleOfPoint(uint32_t point) const;
    // The point settings of the zone links whose zones show something, in the channel's units.
    struct TZonePoints {
        TKSZoneShape Area;
        TKSPlotPointsStyle Points;
    };
    std::vector<TZonePoints> GetZonePoints() const;
    // Whether the highlight pass is drawn under the normal one.
    bool IsDrawnHighlighted() const;
    TKSPlotPass GetHighlightPass() const;
    TKSTraceStyle GetTraceStyle() const;
    TKSIntersectionAxes GetIntersectionAxes() const;
    using TCrossingSearch = void (*)(const TKSTrace&, TKSScopeChannelMode, const TKSIntersectionAxes&, double,
                                     const TKSIntersectionCallback&, TKSTraceScratch&);
    void CalcIntersections(TCrossingSearch search, const TKSChannelIntersectionEvent& callback, double value);
    // Calls use with the last plot under the draw lock (not at all before the first plot).
    void UseTrace(const std::function<void(const TKSTrace& trace)>& use) const;

    // Moves the link from linked to the display's axis that bound is (none when it is no axis).
    void Relink(TKSDisplayAxis*& linked, TKSDisplayView* bound);

    TKSScopeChannels& Channels;
    const std::unique_ptr<TKSChannelInput> Input;
    // The axes this channel is linked to, so that leaving never touches a view that is gone.
    TKSDisplayAxis* LinkedX = nullptr;
    TKSDisplayAxis* LinkedY = nullptr;
    std::vector<IKSChannelElementLink*> ElementLinks;
    std::unique_ptr<TKSScopeChannelMarkers> Markers;
    std::vector<IKSChannelZoneLink*> ZoneLinks;
    bool Synchronize = true;
    TKSChannelShadeMode ShadeMode = csmZero;
    TKSPlotCache Cache;
    TKSPlotAxes PlotAxes; // the axes of the last plot, which the caches were mapped with
    bool Plotted = false;
    bool RenewedUnreported = false; // a new draw set reached a plot that OnChannelDraw did not see
    TKSPlotScratch Scratch;
    mutable TKSTraceScratch TraceScratch;
    std::vector<double> EventSamples; // the draw set's Y joined for OnChannelDraw
};
