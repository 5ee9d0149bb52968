/*
 * Builds the two caption label kinds on the optional label. The base label raises its font's
 * default size by DisplayLabelSizeRaise. The title label then resets its font defaults to the bold
 * title font. Each class registers its published properties once, in a function-local static table
 * built from its parent's table.
 */
#include "KSDisplayLabel.h"

namespace ks::detail {

constexpr double DisplayLabelSizeRaise = 2.0;
const TDKFontData TitleLabelFont{"Arial", 10, fsBold, 0xFFFFFFFF};

} // namespace ks::detail

using namespace ks::detail;

TKSDisplayLabel::TKSDisplayLabel(TDKPersistent* owner, bool defaultVisible, const TDKFontData& defaultFont,
                                 const std::string& defaultText, IDKLock* lock)
    : TKSOptionalLabel(owner, defaultVisible, defaultFont, defaultText, lock) {
    // Only the default size moves here, and it moves by the raise: a default of 8 points becomes
    // 10.
    GetFont()->SetDefaultSize(GetFont()->GetDefaultSize() + DisplayLabelSizeRaise);
}

const TDKClassProperties& TKSDisplayLabel::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSDisplayLabel, TKSOptionalLabel>("TKSDisplayLabel");
    return table;
}

// The base constructor first raises TitleLabelFont's default size from 10 to 12. The body then
// puts all defaults back to TitleLabelFont.
TKSDisplayTitleLabel::TKSDisplayTitleLabel(TDKPersistent* owner, const std::string& defaultText,
                                           IDKLock* lock)
    : TKSDisplayLabel(owner, true, TitleLabelFont, defaultText, lock) {
    // The title font is bold 10 points after the label's raise.
    GetFont()->SetDefaults(TitleLabelFont);
}

const TDKClassProperties& TKSDisplayTitleLabel::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSDisplayTitleLabel, TKSDisplayLabel>("TKSDisplayTitleLabel");
    return table;
}
