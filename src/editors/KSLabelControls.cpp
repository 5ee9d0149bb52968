/*
 * Implements the overlay pages' label controls: identifier captions, the font button, and the
 * label group. The group's Visible check and text edit write straight to the label that OnGetLabel
 * returns, skipping writes while the page loads, and Load fills them back from that label.
 */
#include "KSLabelControls.h"

#include "KSOptionalLabel.h"
#include "KSPropertiesForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

// Leading lower-case letters are cut, so "fsBold" gives "Bold", and an identifier that is entirely
// lower-case gives an empty caption.
QStringList KSIdentifierCaptions(const TDKIdentifiers& identifiers) {
    QStringList captions;
    for (const std::string& identifier : identifiers) {
        const QString name = QString::fromStdString(identifier);
        qsizetype prefix = 0;
        while (prefix < name.size() && name[prefix].isLower())
            ++prefix;
        captions.append(name.mid(prefix));
    }
    return captions;
}

TKSFontButton::TKSFontButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    // Without OnGetFont, or when it returns null, a click does nothing. Otherwise the dialog edits
    // the label's font object in place, and its answer is not used.
    connect(this, &QPushButton::clicked, this, [this] {
        if (TKSDisplayFont* font = OnGetFont ? OnGetFont() : nullptr)
            GVSetupFont(*font, this);
    });
}

TKSLabelGroup::TKSLabelGroup(TKSPropertyPageForm& page, const QString& title, const QString& visibleCaption,
                             QWidget* parent)
    : QGroupBox(title, parent), Page(page), Rows(new QFormLayout(this)),
      VisibleCheck(new QCheckBox(visibleCaption, this)), FontButton(new TKSFontButton("&Font...", this)) {
    Rows->addRow(VisibleCheck);
    Rows->addRow(FontButton);
    // The check writes only when a label exists and the page is not loading.
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        if (TKSBasicOptionalLabel* label = Label(); label && !Page.IsLoading())
            label->SetVisible(visible);
    });
    FontButton->OnGetFont = [this] { return Label() ? Label()->GetFont() : nullptr; };
}

// The text row is inserted at index 1, so the group reads Visible, Text, Font.
TKSLabelGroup::TKSLabelGroup(TKSPropertyPageForm& page, const QString& title,
                             const std::vector<TKSFormatCode>& codes, QWidget* parent)
    : TKSLabelGroup(page, title, "Vi&sible", parent) {
    TextEdit = new TKSNameEdit(page, this);
    CodeButton = new TKSFormatCodeButton(*TextEdit, codes, this);
    auto* text = new QHBoxLayout;
    text->addWidget(TextEdit, 1);
    text->addWidget(CodeButton);
    auto* textLabel = new QLabel("&Text", this);
    textLabel->setBuddy(TextEdit);
    Rows->insertRow(1, textLabel, text);
    // A label without text makes TextLabel null, so Esc restores an empty text and a commit writes
    // nothing.
    TextEdit->OnGetName = [this] { return TextLabel() ? TextLabel()->GetText() : std::string(); };
    TextEdit->OnSetName = [this](const std::string& text) {
        if (TKSOptionalLabel* label = TextLabel())
            label->SetText(text);
    };
}

TKSOptionalLabel* TKSLabelGroup::TextLabel() const {
    return dynamic_cast<TKSOptionalLabel*>(Label());
}

// With no label, the controls keep whatever they last showed. The text is filled only when the
// label has text and the group has an edit.
void TKSLabelGroup::Load() {
    const TKSBasicOptionalLabel* label = Label();
    if (!label)
        return;
    VisibleCheck->setChecked(label->GetVisible());
    if (const TKSOptionalLabel* textLabel = TextLabel(); textLabel && TextEdit)
        TextEdit->Load(textLabel->GetText());
}
