#pragma once
// The "Cursors" page: a cursor's Name, Kind, Color, Visible and its X and Y axes, for the cursors
// of any chart (the scope's and the waterfall's); a scope cursor's page also edits the channels
// linked to it, each with its crossing marker and value label.
// Thread contract: UI thread.

#include "KSListPageForm.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TKSAxisCombo;
class TKSColorButton;
class TKSDisplayCursor;
class TKSDisplayCursorChannelLink;
class TKSDisplayCursors;
class TKSLabelGroup;
class TKSLinkedChannelsList;
class TKSNameEdit;
class TKSPointControls;
class TKSScopeChannels;

// The scope's channels a cursor links, and the selected channel's link: its marker at the
// crossings ("Point" tab) and its value label ("Label" tab), greyed while that channel is not linked.
class TKSCursorChannelsForm : public QWidget {
public:
    TKSCursorChannelsForm(TKSPropertyPageForm& page, TKSScopeChannels& channels, QWidget* parent);

    TKSLinkedChannelsList* GetList() const { return List; }
    QTabWidget* GetLinkTabs() const { return LinkTabs; }
    TKSPointControls* GetPointControls() const { return PointControls; }
    TKSLabelGroup* GetLabelGroup() const { return LabelGroup; }

    // Lists the channels with the cursor's links (none without a cursor) and loads the selected
    // link. Both run under the page's loading flag.
    void Load(TKSDisplayCursor* cursor);
    void LoadLink();

private:
    TKSDisplayCursorChannelLink* Link() const;
    template <class F> void Write(F&& write);

    TKSPropertyPageForm& Page;
    TKSLinkedChannelsList* List;
    QTabWidget* LinkTabs;
    TKSPointControls* PointControls;
    TKSLabelGroup* LabelGroup;
};

class TKSCursorsPageForm : public TKSListPageForm {
public:
    // Selects the cursor at index. Channels, given for the scope's cursors, adds the channel part.
    TKSCursorsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayCursors& cursors, int32_t index,
                       TKSScopeChannels* channels = nullptr);

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    QComboBox* GetKindCombo() const { return KindCombo; }
    TKSColorButton* GetColorButton() const { return ColorButton; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    TKSAxisCombo* GetXAxisCombo() const { return XAxisCombo; }
    TKSAxisCombo* GetYAxisCombo() const { return YAxisCombo; }
    // Null on a chart whose cursors link no channels.
    TKSCursorChannelsForm* GetChannelsForm() const { return ChannelsForm; }

    // Greying the whole page also empties the channel list of the cursor that went.
    void DisableControls(QWidget* control) override;

protected:
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    // The selected cursor; null when none.
    TKSDisplayCursor* Cursor() const;

    TKSNameEdit* NameEdit;
    QComboBox* KindCombo;
    TKSColorButton* ColorButton;
    QCheckBox* VisibleCheck;
    TKSAxisCombo* XAxisCombo;
    TKSAxisCombo* YAxisCombo;
    TKSCursorChannelsForm* ChannelsForm = nullptr;
};
