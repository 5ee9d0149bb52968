#include "KSCursorsPageForm.h"

#include "KSEditControls.h"
#include "overlays/KSDisplayCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

TKSCursorsPageForm::TKSCursorsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayCursors& cursors,
                                       int32_t index)
    : TKSListPageForm(shell, "Cursors", cursors), NameEdit(new TKSNameEdit(*this, GetControls())),
      KindCombo(new QComboBox(GetControls())), ColorButton(new TKSColorButton("C&olor...", GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())),
      XAxisCombo(new TKSAxisCombo(*this, GetControls())), YAxisCombo(new TKSAxisCombo(*this, GetControls())) {
    KindCombo->addItems({"Vertical", "Horizontal", "Both"}); // in the order of TKSDisplayCursorKind
    XAxisCombo->Fill(cursors.GetDisplay().GetXAxes(), "X Axis");
    YAxisCombo->Fill(cursors.GetDisplay().GetYAxes(), "Y Axis");

    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    auto* kindLabel = new QLabel("&Kind", GetControls());
    kindLabel->setBuddy(KindCombo);
    rows->addRow(kindLabel, KindCombo);
    rows->addRow(ColorButton);
    rows->addRow(VisibleCheck);
    rows->addRow("&X Axis", XAxisCombo);
    rows->addRow("&Y Axis", YAxisCombo);

    NameEdit->OnGetName = [this] { return Cursor() ? Cursor()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write([&name](TKSDisplayCursor& cursor) { cursor.SetName(name); });
        UpdateEntry();
    };
    connect(KindCombo, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (kind >= 0)
            Write([kind](TKSDisplayCursor& cursor) { cursor.SetKind(TKSDisplayCursorKind(kind)); });
    });
    ColorButton->OnColor = [this](TAlphaColor color) {
        Write([color](TKSDisplayCursor& cursor) { cursor.SetColor(color); });
    };
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write([visible](TKSDisplayCursor& cursor) { cursor.SetVisible(visible); });
        UpdateEntry();
    });
    XAxisCombo->OnAxis = [this](int32_t axis) {
        Write([axis](TKSDisplayCursor& cursor) { cursor.SetXAxisIndex(axis); });
    };
    YAxisCombo->OnAxis = [this](int32_t axis) {
        Write([axis](TKSDisplayCursor& cursor) { cursor.SetYAxisIndex(axis); });
    };
    FillList(index);
}

TKSDisplayCursor* TKSCursorsPageForm::Cursor() const {
    return static_cast<TKSDisplayCursor*>(GetSelectedItem());
}

template <class F> void TKSCursorsPageForm::Write(F&& write) {
    if (TKSDisplayCursor* cursor = Cursor(); cursor && !IsLoading())
        write(*cursor);
}

void TKSCursorsPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    auto& cursor = static_cast<TKSDisplayCursor&>(item);
    NameEdit->Load(cursor.GetName());
    KindCombo->setCurrentIndex(cursor.GetKind());
    ColorButton->Load(cursor.GetColor());
    VisibleCheck->setChecked(cursor.GetVisible());
    XAxisCombo->Load(cursor.GetXAxisIndex());
    YAxisCombo->Load(cursor.GetYAxisIndex());
}
