#pragma once
// The look and click of a view's button (an axis title, a level caption): whether it is one, the
// mouse cursor over it, and the frame and fill colours while hot and while pressed.
// Thread contract: UI thread; setters take the owner's lock and notify the owner through OnChange.

#include "DKCustomControl.h"
#include "DKProperties.h"

#include <functional>

// A button's click: Sender = the button settings, Handled false on entry.
using TKSToolBarButtonClickEvent = std::function<void(TDKPersistent* Sender, bool& Handled)>;

class TKSBasicViewButtonSettings : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool value) { GetSetter().Setter(Enabled, value, ChangeAction()); }
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor value) { GetSetter().Setter(Cursor, value, ChangeAction()); }
    TAlphaColor GetMouseOverBorderColor() const { return MouseOverBorderColor; }
    void SetMouseOverBorderColor(TAlphaColor value) {
        GetSetter().Setter(MouseOverBorderColor, value, ChangeAction());
    }
    TAlphaColor GetMouseOverColor() const { return MouseOverColor; }
    void SetMouseOverColor(TAlphaColor value) { GetSetter().Setter(MouseOverColor, value, ChangeAction()); }
    TAlphaColor GetMouseDownBorderColor() const { return MouseDownBorderColor; }
    void SetMouseDownBorderColor(TAlphaColor value) {
        GetSetter().Setter(MouseDownBorderColor, value, ChangeAction());
    }
    TAlphaColor GetMouseDownColor() const { return MouseDownColor; }
    void SetMouseDownColor(TAlphaColor value) { GetSetter().Setter(MouseDownColor, value, ChangeAction()); }

private:
    bool Enabled = true;
    TCursor Cursor = crHandPoint;
    TAlphaColor MouseOverBorderColor = 0xFF00FF00;
    TAlphaColor MouseOverColor = 0xFF008000;
    TAlphaColor MouseDownBorderColor = 0xFFFFFF00;
    TAlphaColor MouseDownColor = 0xFF808000;
};

// A view button with its click event.
class TKSViewButtonSettings : public TKSBasicViewButtonSettings {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSBasicViewButtonSettings::TKSBasicViewButtonSettings;

    TKSToolBarButtonClickEvent OnClick;
};
