#pragma once
// The demo's "Elements" tab: a plain host control that draws a scope and a waterfall as elements
// side by side, both fed a little moving data by a timer.
// Thread contract: UI thread only (the timer feeds the elements on it).

#include "KSElements.h"

#include <QTimer>

#include <cstdint>

class TDemoElementsTab : public TDKElementHost {
public:
    explicit TDemoElementsTab(QWidget* parent = nullptr);

private:
    void Feed();

    // Members, so they go (and leave the host's list) before the host's base does.
    TKSExternalScopeElement Scope;
    TKSExternalWaterfallElement Waterfall;
    QTimer Timer;
    int64_t Tick = 0;
};
