#pragma once
// Controls shared by the overlay pages: a button that edits a font, a combo box of an enum's
// identifiers, and the group that edits an optional label (visible, text with its format codes,
// font). Each writes at once and nothing while its page is loading.
// Thread contract: UI thread.

#include "KSEditControls.h"

#include "DKProperties.h"

#include <QGroupBox>
#include <QPushButton>

#include <functional>
#include <vector>

class QCheckBox;
class TKSDisplayFont;
class TKSOptionalLabel;

// The combo's captions: each identifier without its lower-case prefix ("msTriangleBelow" gives
// "TriangleBelow").
QStringList KSIdentifierCaptions(const TDKIdentifiers& identifiers);

// Opens the font dialog on the font OnGetFont gives (none: nothing).
class TKSFontButton : public QPushButton {
public:
    TKSFontButton(const QString& caption, QWidget* parent);
    std::function<TKSDisplayFont*()> OnGetFont;
};

// A label's "Visible" check, its text (with a "..." button of format codes) and its font; the
// label is the one OnGetLabel gives (null while no item is selected).
class TKSLabelGroup : public QGroupBox {
public:
    TKSLabelGroup(TKSPropertyPageForm& page, const QString& title, const std::vector<TKSFormatCode>& codes,
                  QWidget* parent);

    std::function<TKSOptionalLabel*()> OnGetLabel;
    // Fills the controls from the label; call under the page's loading flag.
    void Load();

    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    TKSNameEdit* GetTextEdit() const { return TextEdit; }
    TKSFormatCodeButton* GetCodeButton() const { return CodeButton; }
    TKSFontButton* GetFontButton() const { return FontButton; }

private:
    TKSOptionalLabel* Label() const { return OnGetLabel ? OnGetLabel() : nullptr; }

    TKSPropertyPageForm& Page;
    QCheckBox* VisibleCheck;
    TKSNameEdit* TextEdit;
    TKSFormatCodeButton* CodeButton;
    TKSFontButton* FontButton;
};
