#include "KSSetupDialogs.h"

#include "KSCursorsPageForm.h"
#include "KSZonePageForms.h"
#include "overlays/KSCursorChannelLink.h"
#include "waterfall/KSWaterfallCursors.h"

TKSScopePropertiesForm::TKSScopePropertiesForm(TKSScope& scope, TKSScopePropertiesStartPage startPage,
                                               int32_t item, QWidget* parent)
    : TGVCommonPropertiesForm(parent) {
    AddPages({{spspZoneGroups,
               [this, &scope](int32_t index) {
                   return new TKSZonesPageForm(*this, *scope.GetZones(), *scope.GetChannels(), index);
               }},
              {spspEllipseGroups,
               [this, &scope](int32_t index) {
                   return new TKSEllipsesPageForm(*this, *scope.GetEllipses(), *scope.GetChannels(), index);
               }},
              {spspCursors,
               [this, &scope](int32_t index) {
                   return new TKSCursorsPageForm(*this, *scope.GetCursors(), index, scope.GetChannels());
               }}},
             startPage, item);
}

TKSWaterfallPropertiesForm::TKSWaterfallPropertiesForm(TKSWaterfall& waterfall,
                                                       TKSWaterfallPropertiesStartPage startPage,
                                                       int32_t item, QWidget* parent)
    : TGVCommonPropertiesForm(parent) {
    AddPages({{wpspCursors,
               [this, &waterfall](int32_t index) {
                   return new TKSCursorsPageForm(*this, *waterfall.GetCursors(), index);
               }}},
             startPage, item);
}

namespace {

std::unique_ptr<QDialog> MakeSetupDialog(TKSDataDisplay& display, int32_t page, int32_t item) {
    if (auto* scope = dynamic_cast<TKSScope*>(&display))
        return std::make_unique<TKSScopePropertiesForm>(*scope, TKSScopePropertiesStartPage(page), item,
                                                        &display);
    if (auto* waterfall = dynamic_cast<TKSWaterfall*>(&display))
        return std::make_unique<TKSWaterfallPropertiesForm>(*waterfall, TKSWaterfallPropertiesStartPage(page),
                                                            item, &display);
    return nullptr;
}

} // namespace

bool KSRegisterSetupDialogs() {
    TKSDataDisplay::SetSetupDialogFactory(MakeSetupDialog);
    return true;
}
