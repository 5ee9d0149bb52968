#include "KSListPageForm.h"

#include "DKCollection.h"
#include "display/KSDisplayCollectionItem.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

TKSListPageForm::TKSListPageForm(TGVCommonPropertiesForm& shell, const QString& caption,
                                 TDKCollection& collection)
    : TKSPropertyPageForm(shell, caption), Collection(collection), List(new QListWidget(this)),
      Controls(new QWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List);
    layout->addWidget(Controls, 1);
    connect(List, &QListWidget::currentRowChanged, this, [this] { LoadSelected(); });
    connect(List, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* entry) { EntryChecked(List->row(entry)); });
}

// The list empties as it goes: that is no selection to load.
TKSListPageForm::~TKSListPageForm() {
    List->disconnect(this);
}

void TKSListPageForm::PageActivated() {
    GetShell().GetAddButton()->setEnabled(CanAdd());
    LoadSelected();
}

void TKSListPageForm::AddItem() {
    auto* item = static_cast<TKSDisplaySelectableCollectionItem*>(Collection.Add());
    item->SetAddedInDialog(true);
    AddEntry(*item);
    SelectRow(List->count() - 1);
}

void TKSListPageForm::RemoveItem() {
    const int32_t row = List->currentRow();
    const TKSDisplaySelectableCollectionItem* item = GetSelectedItem();
    if (!item || !item->GetAddedInDialog())
        return;
    Collection.Delete(row);
    {
        const TLoadingScope loading(*this); // the list selects another entry: loaded below
        delete List->takeItem(row);
    }
    SelectRow(std::min(row, int32_t(List->count()) - 1));
}

TKSDisplaySelectableCollectionItem* TKSListPageForm::GetSelectedItem() const {
    return ItemAt(List->currentRow());
}

TKSDisplaySelectableCollectionItem* TKSListPageForm::ItemAt(int32_t row) const {
    if (row < 0 || row >= Collection.GetCount())
        return nullptr;
    return static_cast<TKSDisplaySelectableCollectionItem*>(Collection.GetItem(row));
}

void TKSListPageForm::FillList(int32_t index) {
    {
        const TLoadingScope loading(*this);
        List->clear();
        for (int32_t i = 0; i < Collection.GetCount(); ++i)
            AddEntry(*ItemAt(i));
    }
    SelectRow(index >= 0 && index < List->count() ? index : 0);
}

void TKSListPageForm::AddEntry(const TKSDisplaySelectableCollectionItem& item) {
    const TLoadingScope loading(*this);
    auto* entry = new QListWidgetItem(QString::fromStdString(item.GetName()), List);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(GetItemVisible(item) ? Qt::Checked : Qt::Unchecked);
}

void TKSListPageForm::UpdateEntry() {
    const TKSDisplaySelectableCollectionItem* item = GetSelectedItem();
    if (!item)
        return;
    const TLoadingScope loading(*this);
    QListWidgetItem* entry = List->currentItem();
    entry->setText(QString::fromStdString(item->GetName()));
    entry->setCheckState(GetItemVisible(*item) ? Qt::Checked : Qt::Unchecked);
}

void TKSListPageForm::SelectRow(int32_t row) {
    {
        const TLoadingScope loading(*this);
        List->setCurrentRow(row);
    }
    LoadSelected();
}

void TKSListPageForm::LoadSelected() {
    if (IsLoading())
        return;
    UpdateEnabled();
    TKSDisplaySelectableCollectionItem* item = GetSelectedItem();
    GetShell().GetRemoveButton()->setEnabled(item && item->GetAddedInDialog());
    if (!item)
        return;
    const TLoadingScope loading(*this);
    LoadItem(*item);
}

void TKSListPageForm::UpdateEnabled() {
    if (Collection.GetCount() == 0)
        DisableControls(Controls);
    else
        EnableControls(Controls);
}

void TKSListPageForm::EntryChecked(int32_t row) {
    TKSDisplaySelectableCollectionItem* item = ItemAt(row);
    if (IsLoading() || !item)
        return;
    SetItemVisible(*item, List->item(row)->checkState() == Qt::Checked);
    if (row == List->currentRow())
        LoadSelected();
}

bool TKSListPageForm::GetItemVisible(const TKSDisplaySelectableCollectionItem& item) const {
    const auto* optional = dynamic_cast<const TKSOptionalDisplayCollectionItem*>(&item);
    return !optional || optional->GetVisible();
}

void TKSListPageForm::SetItemVisible(TKSDisplaySelectableCollectionItem& item, bool visible) {
    if (auto* optional = dynamic_cast<TKSOptionalDisplayCollectionItem*>(&item))
        optional->SetVisible(visible);
}
