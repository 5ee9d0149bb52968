/*
 * Keeps a list whose rows match the scope's channels one to one, and builds the form of point
 * settings a channel link draws with. Row i is both the list row and the channel index, so LinkAt
 * and EntryChecked use one for the other. Load rebuilds the rows from Links. A user's check runs
 * EntryChecked, which adds a link through the owner's AddLink or deletes the link it found. Both a
 * selection move and a change to the selected row's link reach the owner through
 * OnSelectedLinkChange.
 */
#include "KSChannelLinkControls.h"

#include "KSEditControls.h"
#include "KSPenBrushForms.h"
#include "KSPropertiesForm.h"
#include "channels/KSScopeChannels.h"
#include "overlays/KSCursorChannelLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include <algorithm>

TKSLinkedChannelsList::TKSLinkedChannelsList(TKSPropertyPageForm& page, TKSScopeChannels& channels,
                                             QWidget* parent)
    : QListWidget(parent), Page(page), Channels(channels) {
    // Load's clear and reselection also move the current row; the loading check keeps those moves
    // from reaching the owner.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!Page.IsLoading() && OnSelectedLinkChange)
            OnSelectedLinkChange();
    });
    // Setting each check state in Load also emits itemChanged; EntryChecked drops those through
    // its own loading check.
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* entry) { EntryChecked(row(entry)); });
}

void TKSLinkedChannelsList::Load(TDKCollection* links, TAddLink add) {
    // Read before clear resets the row; -1 (nothing selected) becomes 0, so a reload selects the
    // first row.
    const int32_t selected = std::max(currentRow(), 0);
    Links = links;
    AddLink = std::move(add);
    clear();
    if (!Links)
        return;
    for (int32_t i = 0; i < Channels.GetCount(); ++i) {
        auto* entry = new QListWidgetItem(QString::fromStdString(Channels.GetItem(i)->GetName()), this);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(LinkAt(i) ? Qt::Checked : Qt::Unchecked);
    }
    // With 5 channels and row 7 kept, min(7, 4) selects row 4; with no channels count()-1 is -1
    // and nothing is selected.
    setCurrentRow(std::min(selected, int32_t(count()) - 1));
}

TKSDisplayElementChannelLink* TKSLinkedChannelsList::GetSelectedLink() const {
    return LinkAt(currentRow());
}

bool TKSLinkedChannelsList::IsPageLoading() const {
    return Page.IsLoading();
}

TKSDisplayElementChannelLink* TKSLinkedChannelsList::LinkAt(int32_t row, int32_t* index) const {
    if (!Links || row < 0 || row >= Channels.GetCount())
        return nullptr;
    const TKSScopeChannel* channel = Channels.GetItem(row);
    // Linear search that stops at the first link whose channel pointer matches the row's channel.
    for (int32_t i = 0; i < Links->GetCount(); ++i) {
        auto* link = static_cast<TKSDisplayElementChannelLink*>(Links->GetItem(i));
        if (link->GetChannel() == channel) {
            if (index)
                *index = i;
            return link;
        }
    }
    return nullptr;
}

void TKSLinkedChannelsList::EntryChecked(int32_t row) {
    if (Page.IsLoading() || !Links || row < 0 || row >= Channels.GetCount())
        return;
    int32_t index = -1;
    // index stays -1 unless LinkAt finds a link, and it is only read for the delete, which needs a
    // found link.
    const bool linked = LinkAt(row, &index) != nullptr;
    const bool checked = item(row)->checkState() == Qt::Checked;
    // Only a disagreement with Links acts: a check that already matches the links adds nothing and
    // deletes nothing.
    if (checked && !linked)
        AddLink(*Channels.GetItem(row));
    else if (!checked && linked)
        Links->Delete(index);
    // The add or delete changed what GetSelectedLink returns for the current row, so the owner
    // reloads the link's settings.
    if (row == currentRow() && OnSelectedLinkChange)
        OnSelectedLinkChange();
}

QStringList KSPointsShapeNames() {
    return {"Circle", "Square", "Diamond", "Plus", "Cross", "Star"};
}

TKSPointControls::TKSPointControls(TKSPropertyPageForm& page, const QStringList& shapes, bool hasVisible,
                                   QWidget* parent)
    : QWidget(parent), ShapeCombo(new QComboBox(this)), SizeEdit(new TKSIntegerEdit(page, this)),
      UseChannelColorCheck(new QCheckBox("&Use channel color", this)),
      PenButton(new TKSPenButton("&Pen...", this)), BrushButton(new TKSBrushButton("&Brush...", this)) {
    ShapeCombo->addItems(shapes);
    auto* rows = new QFormLayout(this);
    // Without hasVisible, VisibleCheck stays null, as GetVisibleCheck reports.
    if (hasVisible) {
        VisibleCheck = new QCheckBox("Vi&sible", this);
        rows->addRow(VisibleCheck);
    }
    rows->addRow("S&hape", ShapeCombo);
    rows->addRow("Si&ze", SizeEdit);
    rows->addRow(UseChannelColorCheck);
    rows->addRow(PenButton);
    rows->addRow(BrushButton);
}
