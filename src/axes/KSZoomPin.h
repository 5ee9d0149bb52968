#pragma once
// The zoom pin of an axis: a state pin that sends every zoom change of its axis and applies the
// changes of the axes it is connected to, so connected axes zoom and pan together.
// Thread contract: deliveries may arrive on any thread; one that arrives off the display's thread
// reads the sender's window at once and applies it later on the display's thread.

#include "PWPins.h"
#include "display/KSDisplayTypes.h"

#include <memory>

class TKSDisplayAxis;

class TKSZoomPin : public TPWStatePin {
public:
    explicit TKSZoomPin(TKSDisplayAxis& axis);
    ~TKSZoomPin() override;

    // Tells every connected axis that this axis's window changed by op.
    void SendZoom(TKSZoomOperation op);

protected:
    // A new peer learns whether this axis is zoomed (and then reads its window).
    std::shared_ptr<const IPWNotifyOperation> GetCurrentState() const override;

private:
    bool Receive(const IPWNotifyOperation& operation);

    TKSDisplayAxis& Axis;
    // Expires with the pin, so a change posted to the display's thread finds out that its axis left.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};
