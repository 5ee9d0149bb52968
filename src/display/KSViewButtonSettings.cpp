/*
 * Registers the persistent properties of the view button settings. The base class lists its six,
 * each with a default. The derived class registers under its own name, adds none and inherits the
 * base list.
 */
#include "KSViewButtonSettings.h"

const TDKClassProperties& TKSBasicViewButtonSettings::Properties() {
    using T = TKSBasicViewButtonSettings;
    // Each default here equals the field's initial value in the header, so the two must change
    // together.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSBasicViewButtonSettings")
            .Bool("Enabled", &T::GetEnabled, &T::SetEnabled, true)
            .Cursor("Cursor", &T::GetCursor, &T::SetCursor, crHandPoint)
            .Color("MouseOverBorderColor", &T::GetMouseOverBorderColor, &T::SetMouseOverBorderColor,
                   0xFF00FF00u)
            .Color("MouseOverColor", &T::GetMouseOverColor, &T::SetMouseOverColor, 0xFF008000u)
            .Color("MouseDownBorderColor", &T::GetMouseDownBorderColor, &T::SetMouseDownBorderColor,
                   0xFFFFFF00u)
            .Color("MouseDownColor", &T::GetMouseDownColor, &T::SetMouseDownColor, 0xFF808000u);
    return table;
}

const TDKClassProperties& TKSViewButtonSettings::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSViewButtonSettings, TKSBasicViewButtonSettings>("TKSViewButtonSettings");
    return table;
}
