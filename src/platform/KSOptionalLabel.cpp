/*
 * Builds labels that can be switched off from a visibility flag, an owned font and, in the derived
 * class, a text. Font changes are forwarded through the font's OnChange to the label's Changed.
 * Assign copies visibility and font in the base class; the derived Assign adds the text when the
 * source carries one.
 */
#include "KSOptionalLabel.h"

TKSBasicOptionalLabel::TKSBasicOptionalLabel(TDKPersistent* owner, bool defaultVisible,
                                             const TDKFontData& defaultFont, IDKLock* lock)
    : TDKPersistentNotify(owner, lock), Visible(defaultVisible), DefaultVisible(defaultVisible),
      Font(std::make_unique<TKSDisplayFont>(this, defaultFont)) {
    // The lambda captures this. The label owns the font through a unique_ptr, so the font cannot
    // call back after the label is gone.
    Font->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSBasicOptionalLabel::~TKSBasicOptionalLabel() = default;

void TKSBasicOptionalLabel::SetVisible(bool value) {
    GetSetter().Setter(Visible, value, ChangeAction());
}

void TKSBasicOptionalLabel::SetFont(const TKSDisplayFont* value) {
    // A null font is ignored. Otherwise its values are copied into the owned font, and the pointer
    // itself is not kept.
    if (value)
        Font->Assign(*value);
}

void TKSBasicOptionalLabel::Assign(const TDKPersistent& source) {
    auto* label = dynamic_cast<const TKSBasicOptionalLabel*>(&source);
    if (!label) {
        TDKPersistentNotify::Assign(source);
        return;
    }
    // Visibility and font notify separately, so one Assign can run OnChange twice.
    SetVisible(label->Visible);
    Font->Assign(*label->Font);
}

TKSOptionalLabel::TKSOptionalLabel(TDKPersistent* owner, bool defaultVisible, const TDKFontData& defaultFont,
                                   const std::string& defaultText, IDKLock* lock)
    : TKSBasicOptionalLabel(owner, defaultVisible, defaultFont, lock), Text(defaultText),
      DefaultText(defaultText) {}

void TKSOptionalLabel::SetText(const std::string& value) {
    GetSetter().Setter(Text, value, ChangeAction());
}

void TKSOptionalLabel::SetDefaultText(const std::string& value) {
    // Changes the default before the text so the stored text can compare equal to its new default.
    DefaultText = value;
    SetText(value);
}

void TKSOptionalLabel::Assign(const TDKPersistent& source) {
    // A basic label source copies visibility and font, and this label's text stays as it was.
    TKSBasicOptionalLabel::Assign(source);
    if (auto* label = dynamic_cast<const TKSOptionalLabel*>(&source))
        SetText(label->Text);
}

const TDKClassProperties& TKSBasicOptionalLabel::Properties() {
    using T = TKSBasicOptionalLabel;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSBasicOptionalLabel")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, &T::GetDefaultVisible)
            .Object("Font", &T::GetFont);
    return table;
}

const TDKClassProperties& TKSOptionalLabel::Properties() {
    using T = TKSOptionalLabel;
    // Declared with TKSBasicOptionalLabel as its base and adds only Text, whose default is read
    // from the instance.
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicOptionalLabel>("TKSOptionalLabel")
                                                .String("Text", &T::GetText, &T::SetText, &T::GetDefaultText);
    return table;
}
