/*
 * Provides modal pen and brush dialogs that write every control change at once into the pen or
 * brush held by reference. Nothing is copied or cancelled: closing keeps whatever was set. Each
 * combo's row order is its enum order, so a row is cast straight to TStrokeDash or TKSBrushKind.
 * The buttons ask their callback for the target on each click and open a dialog only when they get
 * one. The pen style and mode lists are shared with other pages through the accessor functions.
 */
#include "KSPenBrushForms.h"

#include "KSDisplayPen.h"
#include "KSEditControls.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// In the order of TKSBrushKind and TStrokeDash.
const QStringList BrushStyleNames = {"Solid",     "Clear",     "Horizontal", "Vertical",
                                     "FDiagonal", "BDiagonal", "Cross",      "DiagCross"};
const QStringList PenStyleNames = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
// A pen draws solid with any kind but bkClear.
const QStringList PenModeNames = {"Solid", "Clear"};

QComboBox* MakeCombo(const QStringList& names, int index, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems(names);
    // The combos are created in the initializer list, before any signal is connected, so setting
    // the starting row writes nothing back to the pen or brush.
    combo->setCurrentIndex(index);
    return combo;
}

// The form's rows over an OK button that closes it.
void LayOut(QDialog& form, QFormLayout* rows) {
    // There is only OK and no Cancel, because every change has already been applied.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &form);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(rows);
    layout->addWidget(buttons);
}

} // namespace

const QStringList& KSPenStyleNames() {
    return PenStyleNames;
}

const QStringList& KSPenModeNames() {
    return PenModeNames;
}

// Mode shows row 1 only for bkClear; every other kind shows row 0, "Solid".
TKSPenForm::TKSPenForm(TKSDisplayPen& pen, QWidget* parent)
    : QDialog(parent), ColorButton(new TKSColorButton("&Color...", this)),
      ModeCombo(MakeCombo(PenModeNames, pen.GetKind() == bkClear ? 1 : 0, this)),
      WidthEdit(new QSpinBox(this)), StyleCombo(MakeCombo(PenStyleNames, pen.GetStrokeDash(), this)) {
    setWindowTitle("Pen");
    ColorButton->Load(pen.GetColor());
    // The range is set before the value and before valueChanged is connected, so a width outside 1
    // to 100 is shown clamped (0 shows as 1) and is not written back.
    WidthEdit->setRange(1, 100);
    WidthEdit->setValue(pen.GetWidth());
    ColorButton->OnColor = [&pen](TAlphaColor color) { pen.SetColor(color); };
    // Choosing "Solid" stores bkSolid, which replaces any other non-clear kind the pen had.
    connect(ModeCombo, &QComboBox::currentIndexChanged, this,
            [&pen](int index) { pen.SetKind(index == 1 ? bkClear : bkSolid); });
    connect(WidthEdit, &QSpinBox::valueChanged, this, [&pen](int value) { pen.SetWidth(value); });
    connect(StyleCombo, &QComboBox::currentIndexChanged, this,
            [&pen](int index) { pen.SetStrokeDash(TStrokeDash(index)); });
    auto* rows = new QFormLayout;
    rows->addRow("Color", ColorButton);
    rows->addRow("&Mode", ModeCombo);
    rows->addRow("&Width", WidthEdit);
    rows->addRow("&Style", StyleCombo);
    LayOut(*this, rows);
}

TKSBrushForm::TKSBrushForm(TKSDisplayBrush& brush, QWidget* parent)
    : QDialog(parent), ColorButton(new TKSColorButton("&Color...", this)),
      StyleCombo(MakeCombo(BrushStyleNames, brush.GetKind(), this)) {
    setWindowTitle("Brush");
    ColorButton->Load(brush.GetColor());
    ColorButton->OnColor = [&brush](TAlphaColor color) { brush.SetColor(color); };
    connect(StyleCombo, &QComboBox::currentIndexChanged, this,
            [&brush](int index) { brush.SetKind(TKSBrushKind(index)); });
    auto* rows = new QFormLayout;
    rows->addRow("Color", ColorButton);
    rows->addRow("&Style", StyleCombo);
    LayOut(*this, rows);
}

TKSPenButton::TKSPenButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Without autoDefault a focused button never takes Enter from the dialog's default button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The dialog lives on the stack and exec blocks, so the pen must stay alive until the
        // dialog closes.
        if (TKSDisplayPen* pen = OnGetPen ? OnGetPen() : nullptr)
            TKSPenForm(*pen, this).exec();
    });
}

TKSBrushButton::TKSBrushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (TKSDisplayBrush* brush = OnGetBrush ? OnGetBrush() : nullptr)
            TKSBrushForm(*brush, this).exec();
    });
}
