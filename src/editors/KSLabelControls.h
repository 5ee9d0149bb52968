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
class QFormLayout;
class TKSBasicOptionalLabel;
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

// A label's "Visible" check and font; given format codes, also its text with a "..." button of
// them (the label is then a TKSOptionalLabel). The label is the one OnGetLabel gives (null while
// no item is selected); a page may add rows of its own.
class TKSLabelGroup : public QGroupBox {
public:
    // Visible (under visibleCaption, so that its mnemonic fits the page) and font.
    TKSLabelGroup(TKSPropertyPageForm& page, const QString& title, const QString& visibleCaption,
                  QWidget* parent);
    // Visible, the text with the codes, and font.
    TKSLabelGroup(TKSPropertyPageForm& page, const QString& title, const std::vector<TKSFormatCode>& codes,
                  QWidget* parent);

    std::function<TKSBasicOptionalLabel*()> OnGetLabel;
    // Fills the controls from the label; call under the page's loading flag.
    void Load();

    QFormLayout* GetRows() const { return Rows; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    // Null in a group without text.
    TKSNameEdit* GetTextEdit() const { return TextEdit; }
    TKSFormatCodeButton* GetCodeButton() const { return CodeButton; }
    TKSFontButton* GetFontButton() const { return FontButton; }

private:
    TKSBasicOptionalLabel* Label() const { return OnGetLabel ? OnGetLabel() : nullptr; }
    TKSOptionalLabel* TextLabel() const;

    TKSPropertyPageForm& Page;
    QFormLayout* Rows;
    QCheckBox* VisibleCheck;
    TKSNameEdit* TextEdit = nullptr;
    TKSFormatCodeButton* CodeButton = nullptr;
    TKSFontButton* FontButton;
};
