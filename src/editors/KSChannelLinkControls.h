#pragma once
// Controls the pages share for an item's links to the scope's channels (zones, ellipses, scope
// cursors): a check list of the channels where the check is "linked", and the point settings a
// link draws at the channel (shape, size, own pen and brush or the channel's colour).
// Thread contract: UI thread.

#include <QListWidget>
#include <QWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class TDKCollection;
class TKSBrushButton;
class TKSDisplayElementChannelLink;
class TKSIntegerEdit;
class TKSPenButton;
class TKSPropertyPageForm;
class TKSScopeChannel;
class TKSScopeChannels;

// The scope's channels, each checked while the item links it. Checking an entry (outside loading)
// adds a link to its channel, unchecking deletes that link.
class TKSLinkedChannelsList : public QListWidget {
public:
    // Adds a link to the channel to the item's links.
    using TAddLink = std::function<void(TKSScopeChannel& channel)>;

    TKSLinkedChannelsList(TKSPropertyPageForm& page, TKSScopeChannels& channels, QWidget* parent);

    // Lists the channels, checked where links holds a link to them, keeping the selected row (the
    // first when none). Null links empties the list. Runs under the page's loading flag.
    void Load(TDKCollection* links, TAddLink add);
    // The link of the selected channel; null when it is not linked or nothing is selected.
    TKSDisplayElementChannelLink* GetSelectedLink() const;
    // Runs a write on the selected link when it is a T and the page is not loading.
    template <class T, class F> void Write(F&& write) const {
        if (auto* link = dynamic_cast<T*>(GetSelectedLink()); link && !IsPageLoading())
            write(*link);
    }

    // The selection moved to another channel, or the selected channel was linked or unlinked.
    std::function<void()> OnSelectedLinkChange;

private:
    bool IsPageLoading() const;
    // The link to the channel at row and its index in Links; null when there is none.
    TKSDisplayElementChannelLink* LinkAt(int32_t row, int32_t* index = nullptr) const;
    void EntryChecked(int32_t row);

    TKSPropertyPageForm& Page;
    TKSScopeChannels& Channels;
    TDKCollection* Links = nullptr;
    TAddLink AddLink;
};

// The captions of the channel points' shapes, in the order of TKSScopePointsShape.
QStringList KSPointsShapeNames();

// The point settings of a channel link: optionally Visible, then the shape (by the names given, in
// the order of the shape type), size, the channel's colour or the own pen and brush. The owner
// connects each control to its item.
class TKSPointControls : public QWidget {
public:
    TKSPointControls(TKSPropertyPageForm& page, const QStringList& shapes, bool hasVisible, QWidget* parent);

    // Null when the settings have no Visible.
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    QComboBox* GetShapeCombo() const { return ShapeCombo; }
    TKSIntegerEdit* GetSizeEdit() const { return SizeEdit; }
    QCheckBox* GetUseChannelColorCheck() const { return UseChannelColorCheck; }
    TKSPenButton* GetPenButton() const { return PenButton; }
    TKSBrushButton* GetBrushButton() const { return BrushButton; }

private:
    QCheckBox* VisibleCheck = nullptr;
    QComboBox* ShapeCombo;
    TKSIntegerEdit* SizeEdit;
    QCheckBox* UseChannelColorCheck;
    TKSPenButton* PenButton;
    TKSBrushButton* BrushButton;
};
