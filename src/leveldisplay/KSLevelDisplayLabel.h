#pragma once
// The caption of a level view: visible by default, bold 10-point font, and (TKSLevelDisplayLabel)
// its text. Thread contract: UI thread; setters take the owner's lock.

#include "KSOptionalLabel.h"

#include <string>

class TKSBasicLevelDisplayLabel : public TKSBasicOptionalLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSBasicLevelDisplayLabel(TDKPersistent* owner = nullptr);
};

class TKSLevelDisplayLabel : public TKSBasicLevelDisplayLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSBasicLevelDisplayLabel::TKSBasicLevelDisplayLabel;

    const std::string& GetText() const { return Text; }
    void SetText(const std::string& value) { GetSetter().Setter(Text, value, ChangeAction()); }
    void Assign(const TDKPersistent& source) override;

private:
    std::string Text;
};
