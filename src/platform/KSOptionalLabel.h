#pragma once
// Labels that can be switched off: visibility and font, and (TKSOptionalLabel) a text.
// Thread contract: UI thread; setters take the lock's change token.

#include "KSDisplayPen.h"

#include <memory>
#include <string>

// Visibility and an owned font; a change of either runs OnChange.
class TKSBasicOptionalLabel : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSBasicOptionalLabel(TDKPersistent* owner = nullptr, bool defaultVisible = true,
                                   const TDKFontData& defaultFont = {}, IDKLock* lock = nullptr);
    ~TKSBasicOptionalLabel() override;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value);
    bool GetDefaultVisible() const { return DefaultVisible; }
    TKSDisplayFont* GetFont() const { return Font.get(); }
    void SetFont(const TKSDisplayFont* value);

    void Assign(const TDKPersistent& source) override;

private:
    bool Visible;
    bool DefaultVisible;
    std::unique_ptr<TKSDisplayFont> Font;
};

// An optional label with a text (default empty unless the owner gives one).
class TKSOptionalLabel : public TKSBasicOptionalLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSOptionalLabel(TDKPersistent* owner = nullptr, bool defaultVisible = true,
                              const TDKFontData& defaultFont = {}, const std::string& defaultText = {},
                              IDKLock* lock = nullptr);

    const std::string& GetText() const { return Text; }
    void SetText(const std::string& value);
    const std::string& GetDefaultText() const { return DefaultText; }

    void Assign(const TDKPersistent& source) override;

protected:
    // For labels whose owner names them after creation (an axis title): default and text at once.
    void SetDefaultText(const std::string& value);

private:
    std::string Text;
    std::string DefaultText;
};
