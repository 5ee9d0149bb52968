#pragma once
// The demo's main window: a live scope fed by the signal generator and a recorded 10,000,000-sample
// trace to explore, each on its own tab, with navigation actions and a readout of the trace under
// the mouse in the status bar. Thread contract: UI thread; the generator's worker feeds the live
// scope's pins.

#include "DemoSignalGenerator.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTabWidget;

class TDemoWindow : public QMainWindow {
public:
    TDemoWindow();
    ~TDemoWindow() override;

    TKSScope& GetLiveScope() const { return *Live; }
    TKSScope& GetRecordScope() const { return *Record; }
    // Brings the recorded trace to the front.
    void ShowRecord();

private:
    TKSScope* CurrentScope() const;
    void AddActions();
    void UpdateActions();
    void ShowReadout(TKSScope& scope, int32_t channel, double x, double y);

    QTabWidget* Tabs;
    TKSScope* Live;
    TKSScope* Record;
    QLabel* Readout;
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* ZoomOff = nullptr;
    QAction* Pan = nullptr;
    QAction* Hold = nullptr;
    // A member, so that it stops before the scopes (children of the window) go.
    TDemoSignalGenerator Generator;
};
