/*
 * Implements the base of the check-list pages: the list and the controls container sit side by
 * side. Every change the code makes to the list runs inside a TLoadingScope, so the list's own
 * signals neither load nor write. A selection change reaches LoadSelected, which greys or enables
 * the controls, sets Remove for the row and, for a valid row, calls the derived LoadEntry under
 * the loading flag. A user's check reaches EntryChecked, which writes the visibility back through
 * SetEntryVisible.
 */
#include "KSCheckListPageForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

TKSCheckListPageForm::TKSCheckListPageForm(TGVCommonPropertiesForm& shell, const QString& caption)
    : TKSPropertyPageForm(shell, caption), List(new QListWidget(this)), Controls(new QWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List);
    // Stretch factor 1 gives the spare width to the controls, not the list.
    layout->addWidget(Controls, 1);
    connect(List, &QListWidget::currentRowChanged, this, [this] { LoadSelected(); });
    connect(List, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* entry) { EntryChecked(List->row(entry)); });
}

// The list empties as it goes: that is no selection to load.
TKSCheckListPageForm::~TKSCheckListPageForm() {
    List->disconnect(this);
}

void TKSCheckListPageForm::PageActivated() {
    TKSPropertyPageForm::PageActivated();
    LoadSelected();
}

int32_t TKSCheckListPageForm::GetSelectedRow() const {
    const int32_t row = List->currentRow();
    // A row beyond the derived count, where the list is out of step with the items, counts as no
    // selection.
    return row >= 0 && row < GetEntryCount() ? row : -1;
}

void TKSCheckListPageForm::FillList(int32_t index) {
    {
        const TLoadingScope loading(*this);
        List->clear();
        for (int32_t i = 0; i < GetEntryCount(); ++i)
            AddEntry(i);
    }
    // The loading scope has ended by now, so the LoadSelected inside SelectRow is not skipped.
    SelectRow(index >= 0 && index < List->count() ? index : 0);
}

void TKSCheckListPageForm::AddEntry(int32_t row) {
    const TLoadingScope loading(*this);
    auto* entry = new QListWidgetItem(QString::fromStdString(GetEntryName(row)), List);
    if (!HasEntryVisible(row))
        return; // no check box that would change nothing
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(GetEntryVisible(row) ? Qt::Checked : Qt::Unchecked);
}

void TKSCheckListPageForm::DeleteEntry(int32_t row) {
    {
        const TLoadingScope loading(*this); // the list selects another entry: loaded below
        delete List->takeItem(row);
    }
    // Deleting row 2 of 3 leaves 2 entries and selects the new last row 1; deleting the only entry
    // selects -1, and LoadSelected greys the controls.
    SelectRow(std::min(row, int32_t(List->count()) - 1));
}

void TKSCheckListPageForm::UpdateEntry() {
    const int32_t row = GetSelectedRow();
    if (row < 0)
        return;
    const TLoadingScope loading(*this);
    QListWidgetItem* entry = List->item(row);
    entry->setText(QString::fromStdString(GetEntryName(row)));
    if (HasEntryVisible(row))
        entry->setCheckState(GetEntryVisible(row) ? Qt::Checked : Qt::Unchecked);
}

void TKSCheckListPageForm::SelectRow(int32_t row) {
    {
        const TLoadingScope loading(*this);
        List->setCurrentRow(row);
    }
    LoadSelected();
}

void TKSCheckListPageForm::LoadSelected() {
    // Nested selection changes made inside a TLoadingScope load nothing; SelectRow loads once its
    // scope has ended.
    if (IsLoading())
        return;
    UpdateEnabled();
    const int32_t row = GetSelectedRow();
    GetShell().GetRemoveButton()->setEnabled(row >= 0 && CanRemoveEntry(row));
    if (row < 0)
        return;
    const TLoadingScope loading(*this);
    LoadEntry(row);
}

void TKSCheckListPageForm::UpdateEnabled() {
    if (GetEntryCount() == 0)
        DisableControls(Controls);
    else
        EnableControls(Controls);
}

void TKSCheckListPageForm::EntryChecked(int32_t row) {
    if (IsLoading() || row < 0 || row >= GetEntryCount())
        return;
    // Only a user's check reaches this write; checks set under the loading flag returned above.
    SetEntryVisible(row, List->item(row)->checkState() == Qt::Checked);
    // Reloads the selected entry so its controls show the new visibility.
    if (row == List->currentRow())
        LoadSelected();
}
