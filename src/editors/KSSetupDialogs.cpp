/*
 * Builds the scope and waterfall settings dialogs from ordered page lists, and registers a factory
 * that picks the dialog by the display's dynamic type. Each page entry pairs a start-page value
 * with a lambda that captures the display by reference; AddPages calls each lambda once and passes
 * the item index only to the start page. The marker-groups page is left out while there are no
 * groups. The factory returns null for any display that is neither a scope nor a waterfall, and it
 * parents the dialog to the display.
 */
#include "KSSetupDialogs.h"

#include "KSAxesPageForm.h"
#include "KSChannelsPageForm.h"
#include "KSCursorLinksPageForm.h"
#include "KSCursorsPageForm.h"
#include "KSMarkerGroupsPageForm.h"
#include "KSTextLabelsPageForm.h"
#include "KSZonePageForms.h"
#include "channels/KSChannelLinks.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSScopeMarkers.h"
#include "waterfall/KSWaterfallAxes.h"
#include "waterfall/KSWaterfallCursors.h"
#include "waterfall/KSWaterfallLevelView.h"
#include "waterfall/KSWaterfallMarkers.h"

namespace {

// The page of the display's marker groups; none while it has no group (the dialog adds none).
TKSPropertyPageForm* MakeMarkerGroupsPage(TGVCommonPropertiesForm& shell, TKSDisplayMarkerGroups& groups,
                                          int32_t index, const std::vector<TKSFormatCode>& labelCodes) {
    // The page cannot add groups (CanAdd is false), so with none it would have nothing to edit.
    // Null drops its tab, and the tabs after it move one earlier.
    if (groups.GetCount() == 0)
        return nullptr;
    return new TKSMarkerGroupsPageForm(shell, groups, index, labelCodes);
}

// The waterfall's marker labels can also show the level under the marker.
std::vector<TKSFormatCode> WaterfallMarkerLabelCodes() {
    std::vector<TKSFormatCode> codes = KSCommonFormatCodes();
    // The waterfall's codes are the common ones plus this one at the end.
    codes.push_back({"Levels", "%Z"});
    return codes;
}

} // namespace

TKSScopePropertiesForm::TKSScopePropertiesForm(TKSScope& scope, TKSScopePropertiesStartPage startPage,
                                               int32_t item, QWidget* parent)
    : TGVCommonPropertiesForm(parent) {
    // The entry order is the tab order; a start-page value that matches no entry opens the first
    // tab.
    AddPages({{spspChannels,
               [this, &scope](int32_t index) {
                   return new TKSScopeChannelsPageForm(*this, *scope.GetChannels(), index);
               }},
              {spspChannelLinks,
               [this, &scope](int32_t index) {
                   return new TKSChannelLinksPageForm(*this, *scope.GetChannelLinks(), *scope.GetChannels(),
                                                      index);
               }},
              {spspMarkerGroups,
               [this, &scope](int32_t index) {
                   // Scope marker labels get only the common codes, with no level code.
                   return MakeMarkerGroupsPage(*this, *scope.GetMarkerGroups(), index, KSCommonFormatCodes());
               }},
              {spspZoneGroups,
               [this, &scope](int32_t index) {
                   return new TKSZonesPageForm(*this, *scope.GetZones(), *scope.GetChannels(), index);
               }},
              {spspEllipseGroups,
               [this, &scope](int32_t index) {
                   return new TKSEllipsesPageForm(*this, *scope.GetEllipses(), *scope.GetChannels(), index);
               }},
              {spspCursors,
               [this, &scope](int32_t index) {
                   // Only the scope's cursors page is given the channels; the waterfall's cursors
                   // page is made without them.
                   return new TKSCursorsPageForm(*this, *scope.GetCursors(), index, scope.GetChannels());
               }},
              {spspCursorLinks,
               [this, &scope](int32_t index) {
                   return new TKSCursorLinksPageForm(*this, *scope.GetCursorLinks(), index);
               }},
              {spspLabels,
               [this, &scope](int32_t index) {
                   return new TKSTextLabelsPageForm(*this, *scope.GetLabels(), index);
               }},
              {spspXAxes,
               [this, &scope](int32_t index) {
                   // The scope has separate X and Y axis pages, while the waterfall puts both axes
                   // on one "Axes" page.
                   return new TKSAxesPageForm(*this, "X Axes", scope.GetXAxes(), "X Axis", index);
               }},
              {spspYAxes,
               [this, &scope](int32_t index) {
                   return new TKSAxesPageForm(*this, "Y Axes", scope.GetYAxes(), "Y Axis", index);
               }}},
             startPage, item);
}

TKSWaterfallPropertiesForm::TKSWaterfallPropertiesForm(TKSWaterfall& waterfall,
                                                       TKSWaterfallPropertiesStartPage startPage,
                                                       int32_t item, QWidget* parent)
    : TGVCommonPropertiesForm(parent) {
    AddPages({{wpspMarkerGroups,
               [this, &waterfall](int32_t index) {
                   // Uses the same helper as the scope, so an empty waterfall group list also
                   // drops this tab.
                   return MakeMarkerGroupsPage(*this, *waterfall.GetMarkerGroups(), index,
                                               WaterfallMarkerLabelCodes());
               }},
              {wpspCursors,
               [this, &waterfall](int32_t index) {
                   return new TKSCursorsPageForm(*this, *waterfall.GetCursors(), index);
               }},
              {wpspCursorLinks,
               [this, &waterfall](int32_t index) {
                   return new TKSCursorLinksPageForm(*this, *waterfall.GetCursorLinks(), index);
               }},
              {wpspLabels,
               [this, &waterfall](int32_t index) {
                   return new TKSTextLabelsPageForm(*this, *waterfall.GetLabels(), index);
               }},
              {wpspAxis,
               [this, &waterfall](int32_t index) {
                   return new TKSAxesPageForm(
                       *this, "Axes", {{waterfall.GetXAxis(), "X Axis"}, {waterfall.GetYAxis(), "Y Axis"}},
                       index);
               }},
              {wpspLevels,
               [this, &waterfall](int32_t index) {
                   return new TKSLevelsPageForm(*this, *waterfall.GetLevels(), index);
               }}},
             startPage, item);
}

namespace {

std::unique_ptr<QDialog> MakeSetupDialog(TKSDataDisplay& display, int32_t page, int32_t item) {
    // The same page number means different pages for each display kind, because it is cast to that
    // kind's start-page enum.
    if (auto* scope = dynamic_cast<TKSScope*>(&display))
        return std::make_unique<TKSScopePropertiesForm>(*scope, TKSScopePropertiesStartPage(page), item,
                                                        &display);
    if (auto* waterfall = dynamic_cast<TKSWaterfall*>(&display))
        return std::make_unique<TKSWaterfallPropertiesForm>(*waterfall, TKSWaterfallPropertiesStartPage(page),
                                                            item, &display);
    // Any other display kind gets no setup dialog.
    return nullptr;
}

} // namespace

bool KSRegisterSetupDialogs() {
    // Always returns true.
    TKSDataDisplay::SetSetupDialogFactory(MakeSetupDialog);
    return true;
}
