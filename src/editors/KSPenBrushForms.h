#pragma once
// The small dialogs that edit one pen ("Pen") or one brush ("Brush"), and the buttons that open
// them. Each change is written at once, as everywhere in the setup dialog.
// Thread contract: UI thread.

#include <QDialog>
#include <QPushButton>
#include <QStringList>

#include <functional>

class QComboBox;
class QSpinBox;
class TKSColorButton;
class TKSDisplayBrush;
class TKSDisplayPen;

// The captions of the pen styles (in the order of TStrokeDash) and of the pen modes (solid,
// clear), for the pages that edit a line's style and mode without a pen of its own.
const QStringList& KSPenStyleNames();
const QStringList& KSPenModeNames();

class TKSPenForm : public QDialog {
public:
    TKSPenForm(TKSDisplayPen& pen, QWidget* parent);

    TKSColorButton* GetColorButton() const { return ColorButton; }
    QComboBox* GetModeCombo() const { return ModeCombo; }
    QSpinBox* GetWidthEdit() const { return WidthEdit; }
    QComboBox* GetStyleCombo() const { return StyleCombo; }

private:
    TKSColorButton* ColorButton;
    QComboBox* ModeCombo;
    QSpinBox* WidthEdit;
    QComboBox* StyleCombo;
};

class TKSBrushForm : public QDialog {
public:
    TKSBrushForm(TKSDisplayBrush& brush, QWidget* parent);

    TKSColorButton* GetColorButton() const { return ColorButton; }
    QComboBox* GetStyleCombo() const { return StyleCombo; }

private:
    TKSColorButton* ColorButton;
    QComboBox* StyleCombo;
};

// Opens the pen or brush dialog on the settings OnGetPen or OnGetBrush gives (none: nothing).
class TKSPenButton : public QPushButton {
public:
    TKSPenButton(const QString& caption, QWidget* parent);
    std::function<TKSDisplayPen*()> OnGetPen;
};

class TKSBrushButton : public QPushButton {
public:
    TKSBrushButton(const QString& caption, QWidget* parent);
    std::function<TKSDisplayBrush*()> OnGetBrush;
};
