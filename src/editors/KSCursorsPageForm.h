#pragma once
// The "Cursors" page: a cursor's Name, Kind, Color, Visible and its X and Y axes, for the cursors
// of any chart (the scope's and the waterfall's).
// Thread contract: UI thread.

#include "KSListPageForm.h"

class QCheckBox;
class QComboBox;
class TKSAxisCombo;
class TKSColorButton;
class TKSDisplayCursor;
class TKSDisplayCursors;
class TKSNameEdit;

class TKSCursorsPageForm : public TKSListPageForm {
public:
    // Selects the cursor at index.
    TKSCursorsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayCursors& cursors, int32_t index);

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    QComboBox* GetKindCombo() const { return KindCombo; }
    TKSColorButton* GetColorButton() const { return ColorButton; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    TKSAxisCombo* GetXAxisCombo() const { return XAxisCombo; }
    TKSAxisCombo* GetYAxisCombo() const { return YAxisCombo; }

protected:
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    // The selected cursor; null when none.
    TKSDisplayCursor* Cursor() const;
    // Runs a write on the selected cursor unless the page is loading.
    template <class F> void Write(F&& write);

    TKSNameEdit* NameEdit;
    QComboBox* KindCombo;
    TKSColorButton* ColorButton;
    QCheckBox* VisibleCheck;
    TKSAxisCombo* XAxisCombo;
    TKSAxisCombo* YAxisCombo;
};
