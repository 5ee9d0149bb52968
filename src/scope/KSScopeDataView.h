#pragma once
// The scope's plot area: the client view that takes what the other views leave, filled with its
// Background and framed by its Border. To the chart's mouse protocol it adds the scope's own
// items: zones, text labels, channels with their markers and click handler, the hit point on a
// channel.
// Thread contract: UI thread; setters take the display lock.

#include "channels/KSChannelHitTest.h"
#include "display/KSDisplayPersistent.h"
#include "overlays/KSChartDataView.h"

#include <array>
#include <memory>

class TKSBasicDisplayZones;
class TKSScope;
class TKSScopeChannel;

// The scope's plot area (its DataView).
class TKSScopeDataView : public TKSChartDataView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeDataView(TKSScope& scope);
    ~TKSScopeDataView() override;

    TKSDisplayGridLineSettings* GetBorder() const { return Border.get(); }

    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;

    // The mouse hit point on a channel: which channel holds it, and drawing its marker and label.
    bool HoldsMouseHit(const TDKPersistent* item) const override;
    void DrawMouseHitPoint(TDKCanvas& canvas) override;
    void ItemDestroyed(const TDKPersistent* item) override;

protected:
    // Zones, elliptic zones, text labels, then the channels.
    bool HitTestData(TDKPersistent* previous) override;
    // A zone hears the press and a channel's click handler may take it.
    bool PressData(TMouseButton button, TShiftState shift, TPoint p) override;
    // Channel markers (channels last to first) before free markers.
    bool PressMarker(TMouseButton button, TShiftState shift, TPoint p) override;
    void FollowMarkerDrag(TPoint p) override;
    bool EndMarkerDrag() override;
    // Zones and channel markers hear the release too.
    void OverlaysMouseUp(TMouseButton button, TShiftState shift, TPoint p) override;
    // Leaving a channel is reported.
    void ChangeItem(TDKPersistent* previous, TDKPersistent* next) override;
    void ForgetMouseHit() override { Hit = {}; }

private:
    // A channel under the mouse: where and what was hit, and the values there (X in the X axis's
    // scale-tick units, Y in the Y axis's units).
    struct TChannelHit {
        TKSScopeChannel* Channel = nullptr;
        int32_t Index = 0;
        TPoint Point;
        TKSHitDetectDirection Direction = hddBoth;
        double Ratio = 0.0;
        int32_t Begin = 0;
        int32_t End = 0;
        TKSRealPoint Values;
    };

    bool HitTestZones(TDKPersistent* previous, const TKSBasicDisplayZones& zones,
                      const TKSDisplayItemHighlighting& kind);
    bool HitTestLabels(TDKPersistent* previous);
    // The zones' fills, within the view.
    void DrawZones(TDKCanvas& canvas, bool ForImage);
    bool HitTestChannels(TDKPersistent* previous);
    bool PressChannelMarker(TMouseButton button, TShiftState shift, TPoint p);
    // A press on a zone or an elliptic zone reaches it (its mouse-down and click, and its pressed
    // outline); the press goes on to the rubber band or pan.
    void PressZone(TMouseButton button, TShiftState shift, TPoint p);
    std::array<const TKSBasicDisplayZones*, 2> ZoneCollections() const;
    bool FindChannel(TPoint p, TChannelHit& hit) const;
    TKSRealPoint HitValues(const TChannelHit& hit, TPoint mouse) const;
    bool ClickChannel(TPoint p);

    TKSScope& Scope;
    std::unique_ptr<TKSDisplayGridLineSettings> Border;
    TChannelHit Hit;
};
