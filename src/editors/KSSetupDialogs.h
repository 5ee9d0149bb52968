#pragma once
// The setup dialogs of the scope and the waterfall, and their registration with the display
// base (which cannot include this layer). Each dialog's pages are a table in the source; a page
// whose maker returns none ("Marker Groups" while the display has no marker group) is left out.
// Thread contract: UI thread.

#include "KSPropertiesForm.h"
#include "scope/KSScope.h"
#include "waterfall/KSWaterfall.h"

// The scope's setup dialog, opened at a page and an item of it.
class TKSScopePropertiesForm : public TGVCommonPropertiesForm {
public:
    TKSScopePropertiesForm(TKSScope& scope, TKSScopePropertiesStartPage startPage, int32_t item,
                           QWidget* parent = nullptr);
};

// The waterfall's setup dialog, opened at a page and an item of it.
class TKSWaterfallPropertiesForm : public TGVCommonPropertiesForm {
public:
    TKSWaterfallPropertiesForm(TKSWaterfall& waterfall, TKSWaterfallPropertiesStartPage startPage,
                               int32_t item, QWidget* parent = nullptr);
};

// Makes every display's DoLegendClick open its setup dialog; idempotent.
bool KSRegisterSetupDialogs();

// Registered wherever this header is included (the umbrella headers include it), so a program
// that uses the displays gets the dialog without a call of its own.
inline const bool KSSetupDialogsRegistered = KSRegisterSetupDialogs();
