#pragma once
// Caption labels: TKSDisplayLabel (legend group captions, link labels) and TKSDisplayTitleLabel
// (axis titles). Thread contract: UI thread; setters take the lock's change token.

#include "KSOptionalLabel.h"

#include <string>

// An optional label whose font is by default 2 points larger than an optional label's.
class TKSDisplayLabel : public TKSOptionalLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayLabel(TDKPersistent* owner = nullptr, bool defaultVisible = true,
                             const TDKFontData& defaultFont = {}, const std::string& defaultText = {},
                             IDKLock* lock = nullptr);
};

// A title label: bold 10-point font, and a default text its owner gives (stored only when the
// text differs from it).
class TKSDisplayTitleLabel : public TKSDisplayLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayTitleLabel(TDKPersistent* owner = nullptr, const std::string& defaultText = {},
                                  IDKLock* lock = nullptr);

    // Sets the default text and the text.
    void SetTextDefault(const std::string& value) { SetDefaultText(value); }
};
