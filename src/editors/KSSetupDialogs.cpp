#include "KSSetupDialogs.h"

#include "KSAxesPageForm.h"
#include "KSChannelsPageForm.h"
#include "KSCursorsPageForm.h"
#include "channels/KSChannelLinks.h"
#include "overlays/KSCursorChannelLink.h"
#include "waterfall/KSWaterfallAxes.h"
#include "waterfall/KSWaterfallCursors.h"
#include "waterfall/KSWaterfallLevelView.h"

TKSScopePropertiesForm::TKSScopePropertiesForm(TKSScope& scope, TKSScopePropertiesStartPage startPage,
                                               int32_t item, QWidget* parent)
    : TGVCommonPropertiesForm(parent) {
    AddPages({{spspChannels,
               [this, &scope](int32_t index) {
                   return new TKSScopeChannelsPageForm(*this, *scope.GetChannels(), index);
               }},
              {spspChannelLinks,
               [this, &scope](int32_t index) {
                   return new TKSChannelLinksPageForm(*this, *scope.GetChannelLinks(), *scope.GetChannels(),
                                                      index);
               }},
              {spspCursors,
               [this, &scope](int32_t index) {
                   return new TKSCursorsPageForm(*this, *scope.GetCursors(), index);
               }},
              {spspXAxes,
               [this, &scope](int32_t index) {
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
    AddPages({{wpspCursors,
               [this, &waterfall](int32_t index) {
                   return new TKSCursorsPageForm(*this, *waterfall.GetCursors(), index);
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
