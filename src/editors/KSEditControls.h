#pragma once
// The controls every setup page builds on, each following the dialog's committing convention:
// an edit holding an uncommitted change makes "OK" stop being the default (EnableOK false), and
// committing or abandoning the change makes it the default again. Each writes its property
// through a public event, and writes nothing while its page is loading an item.
// Thread contract: UI thread.

#include "DKTypes.h"
#include "display/KSDataDisplay.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TKSDisplayFont;
class TKSPropertyPageForm;

// Conversions between the colour picker's colours and the displays' 0xAARRGGBB colours.
TAlphaColor GVColorToDisplayColor(const QColor& color);
QColor GVDisplayColorToColor(TAlphaColor color);
// Edits a font in the platform font dialog; answers whether the user confirmed.
bool GVSetupFont(TKSDisplayFont& font, QWidget* parent);

// An item's name (or a label's text): Enter (or leaving the edit with a change) writes it and is swallowed;
// Esc puts the item's name back and selects it.
class TKSNameEdit : public QLineEdit {
public:
    TKSNameEdit(TKSPropertyPageForm& page, QWidget* parent);

    // The item's name (read when Esc restores it) and the write of a committed name.
    std::function<std::string()> OnGetName;
    std::function<void(const std::string& name)> OnSetName;

    // Fills the edit without marking a change.
    void Load(const std::string& name);
    // Writes the text (nothing while loading or greyed) and makes "OK" the default again.
    void Commit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Restore();

    TKSPropertyPageForm& Page;
    bool Changed = false;
};

// The base of the number edits: typing keeps the accepted characters and control keys, Enter
// commits (swallowed), Esc ends the change; a change outside loading removes what is not
// accepted (a paste) and writes the value.
class TKSNumberEdit : public QLineEdit {
public:
    TKSNumberEdit(TKSPropertyPageForm& page, QWidget* parent);

protected:
    virtual bool Accepts(QChar c) const = 0;
    // A key that starts an uncommitted change.
    virtual bool Changes(const QKeyEvent& event) const = 0;
    // The text, cleaned, changed outside loading.
    virtual void Apply(const QString& text) = 0;
    TKSPropertyPageForm& GetPage() const { return Page; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextChanged(const QString& text);

    TKSPropertyPageForm& Page;
};

// A whole number: digits only; an empty text means 1.
class TKSIntegerEdit : public TKSNumberEdit {
public:
    using TKSNumberEdit::TKSNumberEdit;

    std::function<void(int32_t value)> OnValue;
    void Load(int32_t value);
    // The value of a text of digits: 1 when empty, capped at the int32 range.
    static int32_t ValueOf(const QString& digits);

protected:
    bool Accepts(QChar c) const override { return c.isDigit(); }
    bool Changes(const QKeyEvent& event) const override;
    void Apply(const QString& text) override;
};

// A real number: digits, signs, the point and exponents; a text that is not a number means 0.
class TKSRealEdit : public TKSNumberEdit {
public:
    using TKSNumberEdit::TKSNumberEdit;

    std::function<void(double value)> OnValue;
    void Load(double value);
    static double ValueOf(const QString& text);

protected:
    bool Accepts(QChar c) const override;
    bool Changes(const QKeyEvent& event) const override;
    void Apply(const QString& text) override;
};

// A button showing a colour swatch; a click picks another colour in the colour dialog.
class TKSColorButton : public QPushButton {
public:
    TKSColorButton(const QString& caption, QWidget* parent);

    std::function<void(TAlphaColor color)> OnColor;
    void Load(TAlphaColor color);
    TAlphaColor GetColor() const { return Color; }

private:
    void Choose();

    TAlphaColor Color = 0xFF000000;
};

// A choice among captions (an enumeration's values in their order): a choice outside loading
// fires OnChoice with its index; emptying the choice (greying) fires nothing.
class TKSChoiceCombo : public QComboBox {
public:
    TKSChoiceCombo(TKSPropertyPageForm& page, const QStringList& captions, QWidget* parent);

    std::function<void(int32_t index)> OnChoice;
};

// An axis as the dialog names it: by its label, else by fallback.
QString KSAxisCaption(const TKSDisplayAxis& axis, const QString& fallback);

// The choice of one of a display's X or Y axes, by its index in its direction's list.
class TKSAxisCombo : public QComboBox {
public:
    TKSAxisCombo(TKSPropertyPageForm& page, QWidget* parent);

    std::function<void(int32_t index)> OnAxis;
    // Lists the axes (without firing OnAxis): each by its label, else "<prefix> <index>".
    void Fill(const TKSDisplayAxisList& axes, const QString& prefix);
    void Load(int32_t index);

private:
    TKSPropertyPageForm& Page;
};

// A label format code offered by a "..." button: its menu caption and the code it puts in.
struct TKSFormatCode {
    QString Caption;
    QString Code;
};

// The codes every label text offers: "X Axis", "Y Axis", "Default" and "%".
std::vector<TKSFormatCode> KSCommonFormatCodes();

// The "..." button beside a label text: each menu item puts its code in place of the edit's
// selection and commits the text.
class TKSFormatCodeButton : public QToolButton {
public:
    TKSFormatCodeButton(TKSNameEdit& edit, const std::vector<TKSFormatCode>& codes, QWidget* parent);
};
