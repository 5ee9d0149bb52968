/*
 * Ties the base check-list page to one collection, so list row N always stands for collection item
 * N: counts, names, checks and loading all read the item at the row. AddItem and RemoveItem change
 * the collection and the list at the same index, which keeps that equality. Only items of the
 * optional kind, found by dynamic_cast, have a Visible check.
 */
#include "KSListPageForm.h"

#include "DKCollection.h"
#include "display/KSDisplayCollectionItem.h"

#include <QListWidget>
#include <QPushButton>

TKSListPageForm::TKSListPageForm(TGVCommonPropertiesForm& shell, const QString& caption,
                                 TDKCollection& collection)
    : TKSCheckListPageForm(shell, caption), Collection(collection) {}

void TKSListPageForm::PageActivated() {
    TKSCheckListPageForm::PageActivated();
    // The base PageActivated greys "Add" and "Remove", so Add is enabled again only after it;
    // calling the base last would leave "Add" grey.
    GetShell().GetAddButton()->setEnabled(CanAdd());
}

void TKSListPageForm::AddItem() {
    auto* item = static_cast<TKSDisplaySelectableCollectionItem*>(Collection.Add());
    // This flag is what CanRemoveEntry checks, so only items created here can be removed later.
    item->SetAddedInDialog(true);
    // Collection.Add appends, so the new item is the last one: with 3 items before, the count is 4
    // and the entry is row 3.
    AddEntry(Collection.GetCount() - 1);
    SelectRow(GetList()->count() - 1);
}

void TKSListPageForm::RemoveItem() {
    const int32_t row = GetSelectedRow();
    // Row -1 means nothing is selected; an item not added in the dialog is refused without any
    // message.
    if (row < 0 || !CanRemoveEntry(row))
        return;
    // The item and its entry go at the same row, so later rows still match collection indices.
    Collection.Delete(row);
    DeleteEntry(row);
}

TKSDisplaySelectableCollectionItem* TKSListPageForm::GetSelectedItem() const {
    const int32_t row = GetSelectedRow();
    return row < 0 ? nullptr : ItemAt(row);
}

TKSDisplaySelectableCollectionItem* TKSListPageForm::ItemAt(int32_t row) const {
    return static_cast<TKSDisplaySelectableCollectionItem*>(Collection.GetItem(row));
}

int32_t TKSListPageForm::GetEntryCount() const {
    return Collection.GetCount();
}

std::string TKSListPageForm::GetEntryName(int32_t row) const {
    return ItemAt(row)->GetName();
}

bool TKSListPageForm::CanRemoveEntry(int32_t row) const {
    return ItemAt(row)->GetAddedInDialog();
}

// Only items with a Visible have a check; the others (cursor links) show none.
bool TKSListPageForm::HasEntryVisible(int32_t row) const {
    return dynamic_cast<const TKSOptionalDisplayCollectionItem*>(ItemAt(row)) != nullptr;
}

bool TKSListPageForm::GetEntryVisible(int32_t row) const {
    const auto* optional = dynamic_cast<const TKSOptionalDisplayCollectionItem*>(ItemAt(row));
    // An item without a Visible reads as unchecked.
    return optional && optional->GetVisible();
}

void TKSListPageForm::SetEntryVisible(int32_t row, bool visible) {
    // For an item without a Visible the change is dropped.
    if (auto* optional = dynamic_cast<TKSOptionalDisplayCollectionItem*>(ItemAt(row)))
        optional->SetVisible(visible);
}
