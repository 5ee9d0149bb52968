#pragma once
// The base of the pages that edit a list of items: a check list of the items (the check is the
// item's visibility) and the controls of the selected item beside it. Selecting an entry loads its
// item under the loading flag; an empty list greys every control. What the items are (a
// collection's, a display's axes) is the derived page's: it answers the entries' count, names and
// visibility and loads an entry's item.
// Thread contract: UI thread.

#include "KSPropertiesForm.h"

#include <cstdint>
#include <string>

class QListWidget;

class TKSCheckListPageForm : public TKSPropertyPageForm {
public:
    // Controls is the container of the item's controls: a derived page fills it and then calls
    // FillList with the entry to select.
    TKSCheckListPageForm(TGVCommonPropertiesForm& shell, const QString& caption);
    ~TKSCheckListPageForm() override;

    // Disables "Add" (the base's) and loads the selected entry again.
    void PageActivated() override;

    QListWidget* GetList() const { return List; }
    QWidget* GetControls() const { return Controls; }

protected:
    virtual int32_t GetEntryCount() const = 0;
    virtual std::string GetEntryName(int32_t row) const = 0;
    // Whether the entry's item has a visibility; an entry without one shows no check box.
    virtual bool HasEntryVisible(int32_t /*row*/) const { return true; }
    virtual bool GetEntryVisible(int32_t row) const = 0;
    virtual void SetEntryVisible(int32_t row, bool visible) = 0;
    // Fills the controls from the entry's item; runs under the loading flag.
    virtual void LoadEntry(int32_t row) = 0;
    // Whether "Remove" may take the entry's item; never in the base.
    virtual bool CanRemoveEntry(int32_t /*row*/) const { return false; }

    // The selected entry's row; -1 when none is selected.
    int32_t GetSelectedRow() const;
    // Runs write with the selected row unless the page is loading or none is selected.
    template <class F> void WriteSelectedRow(F&& write) {
        if (const int32_t row = GetSelectedRow(); row >= 0 && !IsLoading())
            write(row);
    }
    // Lists the entries and selects the one at index (the first when out of range).
    void FillList(int32_t index);
    // Appends the entry of the item at row.
    void AddEntry(int32_t row);
    // Takes the entry away and selects the one at its index (or the new last one).
    void DeleteEntry(int32_t row);
    // The selected entry shows its item's name and visibility again.
    void UpdateEntry();
    // Selects the entry and loads it.
    void SelectRow(int32_t row);

private:
    void LoadSelected();
    // Greys the controls while the list is empty.
    void UpdateEnabled();
    void EntryChecked(int32_t row);

    QListWidget* List;
    QWidget* Controls;
};
