#include "KSScopeDataView.h"

#include "DKCanvas.h"
#include "KSDataChart.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDataDisplay.h"

namespace ks::detail {

const TDKPenData BorderPen{0xFF008000, 1, sdSolid, bkSolid};

} // namespace ks::detail

TKSScopeDataView::TKSScopeDataView(TKSDataDisplay& display)
    : TKSCustomColorDisplayView(display),
      Border(std::make_unique<TKSDisplayGridLineSettings>(this, ks::detail::BorderPen)) {
    Border->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
}

TKSScopeDataView::~TKSScopeDataView() = default;

void TKSScopeDataView::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool, bool) {
    if (part != ddpFeatures)
        return;
    const TRect r = GetDrawRect();
    TDKCanvasSave save(canvas);
    FillBackground(canvas, r);
    if (Border->GetVisible()) {
        canvas.SelectPen(*Border->GetPen());
        canvas.FrameRect(r);
    }
    // Each axis draws its grid lines; the last made lies lowest.
    const TKSDisplayAxisList& axes = GetDisplay().GetAxes();
    for (int32_t i = axes.GetCount() - 1; i >= 0; --i)
        axes.GetItem(i)->DrawGrid(canvas);
}

void TKSScopeDataView::WheelZoom(TPoint point, double factor) {
    if (auto* chart = dynamic_cast<TKSDataChart*>(&GetDisplay()))
        chart->MouseWheelZoom(point, factor, factor);
}

void TKSScopeDataView::MouseWheelUp(TShiftState, int32_t X, int32_t Y) {
    WheelZoom({X, Y}, 0.9);
}

void TKSScopeDataView::MouseWheelDown(TShiftState, int32_t X, int32_t Y) {
    WheelZoom({X, Y}, 1.1);
}

const TDKClassProperties& TKSScopeDataView::Properties() {
    using T = TKSScopeDataView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSCustomColorDisplayView>("TKSScopeDataView").Object("Border", &T::GetBorder);
    return table;
}
