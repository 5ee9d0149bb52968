#include "KSLabelControls.h"

#include "KSOptionalLabel.h"
#include "KSPropertiesForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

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
    connect(this, &QPushButton::clicked, this, [this] {
        if (TKSDisplayFont* font = OnGetFont ? OnGetFont() : nullptr)
            GVSetupFont(*font, this);
    });
}

TKSLabelGroup::TKSLabelGroup(TKSPropertyPageForm& page, const QString& title,
                             const std::vector<TKSFormatCode>& codes, QWidget* parent)
    : QGroupBox(title, parent), Page(page), VisibleCheck(new QCheckBox("Vi&sible", this)),
      TextEdit(new TKSNameEdit(page, this)), CodeButton(new TKSFormatCodeButton(*TextEdit, codes, this)),
      FontButton(new TKSFontButton("&Font...", this)) {
    auto* text = new QHBoxLayout;
    text->addWidget(TextEdit, 1);
    text->addWidget(CodeButton);
    auto* rows = new QFormLayout(this);
    rows->addRow(VisibleCheck);
    auto* textLabel = new QLabel("&Text", this);
    textLabel->setBuddy(TextEdit);
    rows->addRow(textLabel, text);
    rows->addRow(FontButton);

    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        if (TKSOptionalLabel* label = Label(); label && !Page.IsLoading())
            label->SetVisible(visible);
    });
    TextEdit->OnGetName = [this] { return Label() ? Label()->GetText() : std::string(); };
    TextEdit->OnSetName = [this](const std::string& text) {
        if (TKSOptionalLabel* label = Label())
            label->SetText(text);
    };
    FontButton->OnGetFont = [this] { return Label() ? Label()->GetFont() : nullptr; };
}

void TKSLabelGroup::Load() {
    const TKSOptionalLabel* label = Label();
    if (!label)
        return;
    VisibleCheck->setChecked(label->GetVisible());
    TextEdit->Load(label->GetText());
}
