#pragma once
// The scope's "Channels" page (the application's channels: no "Add" or "Remove") and its
// "Channel Links" page (links added in the dialog can be removed; "Add" only while the scope has
// two channels to link).
// Thread contract: UI thread.

#include "KSListPageForm.h"

class QCheckBox;
class QGroupBox;
class TKSAxisCombo;
class TKSBrushButton;
class TKSChoiceCombo;
class TKSColorButton;
class TKSDisplayChannelLink;
class TKSDisplayChannelLinks;
class TKSIntegerEdit;
class TKSNameEdit;
class TKSPointControls;
class TKSScopeChannel;
class TKSScopeChannels;

class TKSScopeChannelsPageForm : public TKSListPageForm {
public:
    // Selects the channel at index.
    TKSScopeChannelsPageForm(TGVCommonPropertiesForm& shell, TKSScopeChannels& channels, int32_t index);

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    TKSChoiceCombo* GetModeCombo() const { return ModeCombo; }
    TKSColorButton* GetColorButton() const { return ColorButton; }
    TKSIntegerEdit* GetWidthEdit() const { return WidthEdit; }
    TKSChoiceCombo* GetShadeCombo() const { return ShadeCombo; }
    TKSAxisCombo* GetXAxisCombo() const { return XAxisCombo; }
    TKSAxisCombo* GetYAxisCombo() const { return YAxisCombo; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    QGroupBox* GetPointsGroup() const { return PointsGroup; }
    TKSPointControls* GetPointControls() const { return PointControls; }
    TKSIntegerEdit* GetSizeEdit() const;

protected:
    bool CanAdd() const override { return false; }
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    // The selected channel; null when none.
    TKSScopeChannel* Channel() const;
    void Connect();
    // A change of either edit writes both: the trace width and the points' size.
    void WriteSizes();

    TKSNameEdit* NameEdit;
    TKSChoiceCombo* ModeCombo;
    TKSColorButton* ColorButton;
    TKSIntegerEdit* WidthEdit;
    TKSChoiceCombo* ShadeCombo;
    TKSAxisCombo* XAxisCombo;
    TKSAxisCombo* YAxisCombo;
    QCheckBox* VisibleCheck;
    QGroupBox* PointsGroup;
    TKSPointControls* PointControls;
};

class TKSChannelLinksPageForm : public TKSListPageForm {
public:
    // Selects the link at index.
    TKSChannelLinksPageForm(TGVCommonPropertiesForm& shell, TKSDisplayChannelLinks& links,
                            TKSScopeChannels& channels, int32_t index);

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    TKSChoiceCombo* GetFirstCombo() const { return FirstCombo; }
    TKSChoiceCombo* GetSecondCombo() const { return SecondCombo; }
    TKSChoiceCombo* GetModeCombo() const { return ModeCombo; }
    TKSIntegerEdit* GetWidthEdit() const { return WidthEdit; }
    TKSBrushButton* GetBrushButton() const { return BrushButton; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }

protected:
    // A link needs two channels.
    bool CanAdd() const override;
    // Lists the channels' present names (renamed on the Channels page, maybe) before loading.
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    TKSDisplayChannelLink* Link() const;
    void Connect();
    void FillChannels(TKSChoiceCombo& combo, int32_t index);

    TKSScopeChannels& Channels;
    TKSNameEdit* NameEdit;
    TKSChoiceCombo* FirstCombo;
    TKSChoiceCombo* SecondCombo;
    TKSChoiceCombo* ModeCombo;
    TKSIntegerEdit* WidthEdit;
    TKSBrushButton* BrushButton;
    QCheckBox* VisibleCheck;
};
