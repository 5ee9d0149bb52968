#pragma once
// The axis pages: the scope's "X Axes" and "Y Axes" (its main and additional axes of that
// direction) and the waterfall's "Axes" (its X axis, then its Y axis), each axis's scale mode and
// title; and the waterfall's "Levels" (its level bar's caption, axis and visibility). The
// application owns these: no "Add" or "Remove".
// Thread contract: UI thread.

#include "KSCheckListPageForm.h"
#include "KSLabelControls.h"
#include "display/KSDataDisplay.h"

#include <QGroupBox>

#include <functional>
#include <vector>

class QCheckBox;
class TKSChoiceCombo;
class TKSDisplayLevelView;
class TKSNameEdit;

// An axis of an axis page and its name when its label gives none.
struct TKSAxisEntry {
    TKSDisplayAxis* Axis;
    QString Fallback;
};

class TKSAxesPageForm : public TKSCheckListPageForm {
public:
    // Selects the axis at index.
    TKSAxesPageForm(TGVCommonPropertiesForm& shell, const QString& caption, std::vector<TKSAxisEntry> axes,
                    int32_t index);
    // A display's axes of one direction, named as the axis choices of the other pages name them
    // ("<prefix> <index>" for an axis without a title).
    TKSAxesPageForm(TGVCommonPropertiesForm& shell, const QString& caption, const TKSDisplayAxisList& axes,
                    const QString& prefix, int32_t index);

    TKSChoiceCombo* GetScaleCombo() const { return ScaleCombo; }
    TKSLabelGroup* GetLabelGroup() const { return LabelGroup; }
    TKSNameEdit* GetTextEdit() const { return TextEdit; }

protected:
    int32_t GetEntryCount() const override { return int32_t(Axes.size()); }
    std::string GetEntryName(int32_t row) const override;
    bool GetEntryVisible(int32_t row) const override;
    void SetEntryVisible(int32_t row, bool visible) override;
    void LoadEntry(int32_t row) override;

private:
    // The selected axis; null when none.
    TKSDisplayAxis* Axis() const;
    // Runs write on the selected axis unless the page is loading.
    template <class F> void Write(F&& write);

    std::vector<TKSAxisEntry> Axes;
    TKSChoiceCombo* ScaleCombo;
    TKSLabelGroup* LabelGroup;
    TKSNameEdit* TextEdit;
};

class TKSLevelsPageForm : public TKSCheckListPageForm {
public:
    // The view is the only entry: every index selects it.
    TKSLevelsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayLevelView& levels, int32_t index);

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    QGroupBox* GetAxisGroup() const { return AxisGroup; }
    QCheckBox* GetAxisVisibleCheck() const { return AxisVisibleCheck; }
    TKSChoiceCombo* GetScaleCombo() const { return ScaleCombo; }
    TKSLabelGroup* GetLabelGroup() const { return LabelGroup; }

protected:
    int32_t GetEntryCount() const override { return 1; }
    // The caption's text, "Levels" while it has none.
    std::string GetEntryName(int32_t row) const override;
    bool GetEntryVisible(int32_t row) const override;
    void SetEntryVisible(int32_t row, bool visible) override;
    void LoadEntry(int32_t row) override;

private:
    // Runs write on the view unless the page is loading.
    template <class F> void Write(F&& write);

    TKSDisplayLevelView& Levels;
    TKSNameEdit* NameEdit;
    QCheckBox* VisibleCheck;
    QGroupBox* AxisGroup;
    QCheckBox* AxisVisibleCheck;
    TKSChoiceCombo* ScaleCombo;
    TKSLabelGroup* LabelGroup;
};
