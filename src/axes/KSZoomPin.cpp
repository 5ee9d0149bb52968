/*
 * Links an axis's zoom to its connected peers through a state pin. SendZoom broadcasts this axis
 * together with the operation. Receive ignores foreign operations and this axis's own echoes. It
 * reads the sender's window at once, then applies it on the display's thread, either directly or
 * through a queued call that first checks the shared Alive flag.
 */
#include "KSZoomPin.h"

#include "KSDisplayAxis.h"
#include "display/KSDataDisplay.h"

#include <QThread>

TKSZoomPin::TKSZoomPin(TKSDisplayAxis& axis)
    : TPWStatePin(&axis, dtZoom,
                  [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& operation, TPWNotifyStates) {
                      return Receive(operation);
                  }),
      Axis(axis) {}

TKSZoomPin::~TKSZoomPin() {
    Detach();
}

void TKSZoomPin::SendZoom(TKSZoomOperation op) {
    SendState(TPWSuppliedZoomOperation(Axis, op));
}

std::shared_ptr<const IPWNotifyOperation> TKSZoomPin::GetCurrentState() const {
    // A new peer learns only zoomed or zoom-off; the window itself is read from this axis through
    // GetInternalZoomTo when the peer receives the operation.
    return std::make_shared<TPWSuppliedZoomOperation>(Axis, Axis.IsZoomed() ? zoZoom : zoZoomOff);
}

bool TKSZoomPin::Receive(const IPWNotifyOperation& operation) {
    const auto* zoom = operation.As<TPWSuppliedZoomOperation>();
    // Returning false for an operation about this very axis stops its own change from being
    // applied back to it.
    if (!zoom || &zoom->GetAxis() == &Axis)
        return false;
    const auto op = TKSZoomOperation(zoom->GetOperation());
    double min = 0.0;
    double max = 0.0;
    // The window is read now, on the delivering thread, so a queued change applies the sender's
    // window as it was when sent.
    zoom->GetAxis().GetInternalZoomTo(min, max);
    TKSDataDisplay& display = Axis.GetDisplay();
    if (QThread::currentThread() == display.thread()) {
        Axis.ZoomFromPeer(op, min, max);
        return true;
    }
    // Axes belong to the UI thread: the change waits for it, and is dropped if the axis went.
    QMetaObject::invokeMethod(
        &display,
        [alive = std::weak_ptr<bool>(Alive), axis = &Axis, op, min, max] {
            // The pin is the only owner of Alive, so the weak pointer expires when the pin is
            // destroyed, and a change queued for that axis does nothing.
            if (alive.lock())
                axis->ZoomFromPeer(op, min, max);
        },
        Qt::QueuedConnection);
    return true;
}
