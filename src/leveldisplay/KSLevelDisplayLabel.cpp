/*
 * Defines the level view's caption. The basic label passes true and a shared bold 10-point font to
 * the optional-label base. TKSLevelDisplayLabel adds a persisted Text property and copies it after
 * the base fields on Assign.
 */
#include "KSLevelDisplayLabel.h"

namespace ks::detail {

const TDKFontData LevelLabelFont{"Arial", 10, fsBold, 0xFFFFFFFF};

} // namespace ks::detail

using namespace ks::detail;

TKSBasicLevelDisplayLabel::TKSBasicLevelDisplayLabel(TDKPersistent* owner)
    : TKSBasicOptionalLabel(owner, true, LevelLabelFont) {}

const TDKClassProperties& TKSBasicLevelDisplayLabel::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSBasicLevelDisplayLabel, TKSBasicOptionalLabel>("TKSBasicLevelDisplayLabel");
    return table;
}

void TKSLevelDisplayLabel::Assign(const TDKPersistent& source) {
    TKSBasicLevelDisplayLabel::Assign(source);
    // Text is copied only from another TKSLevelDisplayLabel; any other source leaves it as it was.
    // Going through SetText runs the same change action as an ordinary edit.
    if (auto* label = dynamic_cast<const TKSLevelDisplayLabel*>(&source))
        SetText(label->Text);
}

const TDKClassProperties& TKSLevelDisplayLabel::Properties() {
    using T = TKSLevelDisplayLabel;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicLevelDisplayLabel>("TKSLevelDisplayLabel")
            .String("Text", &T::GetText, &T::SetText, std::string());
    return table;
}
