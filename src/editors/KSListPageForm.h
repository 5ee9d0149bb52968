#pragma once
// The base of the pages that edit the items of one collection: the check list of the items (the
// check is the item's Visible) with "Add" and "Remove". Only items added in the dialog can be
// removed; an empty collection greys every control but "Add".
// Thread contract: UI thread.

#include "KSCheckListPageForm.h"

#include <cstdint>

class TDKCollection;
class TKSDisplaySelectableCollectionItem;

class TKSListPageForm : public TKSCheckListPageForm {
public:
    // Controls is the container of the item's controls: a derived page fills it and then calls
    // FillList with the item to select.
    TKSListPageForm(TGVCommonPropertiesForm& shell, const QString& caption, TDKCollection& collection);

    // Enables "Add" (while CanAdd) and loads the selected entry again.
    void PageActivated() override;
    // A new item of the collection, marked added in the dialog, is selected and loaded.
    void AddItem() override;
    // The selected item, when added in the dialog, goes; the entry at its index (or the new last
    // one) is selected and loaded.
    void RemoveItem() override;

    // The item of the selected entry; null when none is selected.
    TKSDisplaySelectableCollectionItem* GetSelectedItem() const;
    // The selected item as the page's item type; null when none is selected.
    template <class T> T* GetSelected() const { return static_cast<T*>(GetSelectedItem()); }

protected:
    virtual bool CanAdd() const { return true; }
    // A control's change handler: runs the write on the selected item, as T, unless the page is
    // loading (or nothing is selected).
    template <class T, class F> void Write(F&& write) {
        if (T* item = GetSelected<T>(); item && !IsLoading())
            write(*item);
    }
    // Fills the controls from the item; runs under the loading flag.
    virtual void LoadItem(TKSDisplaySelectableCollectionItem& item) = 0;

    int32_t GetEntryCount() const override;
    std::string GetEntryName(int32_t row) const override;
    bool HasEntryVisible(int32_t row) const override;
    bool GetEntryVisible(int32_t row) const override;
    void SetEntryVisible(int32_t row, bool visible) override;
    void LoadEntry(int32_t row) override { LoadItem(*ItemAt(row)); }
    bool CanRemoveEntry(int32_t row) const override;

private:
    TKSDisplaySelectableCollectionItem* ItemAt(int32_t row) const;

    TDKCollection& Collection;
};
