/*
 * Implements the tabbed settings shell and the base class for its pages. The shell forwards "Add",
 * "Remove" and tab changes to the current page's virtual methods. Pages are added with the tab
 * signals blocked, so PageActivated runs only through ActivatePage or a later tab change. EnableOK
 * switches whether OK is the default button, and keyPressEvent reads that to swallow Esc. The
 * pages' loading flag, set by TLoadingScope, is held while DisableControls empties controls, so
 * change handlers write nothing.
 */
#include "KSPropertiesForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <class T> QList<T*> SelfAndChildren(QWidget* control) {
    // findChildren searches recursively; the control itself is added as well when it is a T.
    QList<T*> found = control->findChildren<T*>();
    if (auto* self = qobject_cast<T*>(control))
        found.append(self);
    return found;
}

} // namespace

TGVCommonPropertiesForm::TGVCommonPropertiesForm(QWidget* parent)
    : QDialog(parent), PageControl(new QTabWidget(this)), OKButton(new QPushButton("OK", this)),
      AddButton(new QPushButton("Add", this)), RemoveButton(new QPushButton("Remove", this)) {
    setWindowTitle("Settings");
    setSizeGripEnabled(true);
    // Enter reaches the default button only through EnableOK: a focused Add or Remove never
    // becomes the default.
    for (QPushButton* button : {OKButton, AddButton, RemoveButton})
        button->setAutoDefault(false);
    OKButton->setDefault(true);
    // "Add" and "Remove" stay grey until a page's PageActivated enables them.
    AddButton->setEnabled(false);
    RemoveButton->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addWidget(RemoveButton);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the tabs all the extra height.
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton, &QPushButton::clicked, this, [this] {
        if (TKSPropertyPageForm* page = GetActivePage())
            page->AddItem();
    });
    connect(RemoveButton, &QPushButton::clicked, this, [this] {
        if (TKSPropertyPageForm* page = GetActivePage())
            page->RemoveItem();
    });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (TKSPropertyPageForm* page = GetActivePage())
            page->PageActivated();
    });
}

// The pages are destroyed after this: a tab change on their way out must not reach them.
TGVCommonPropertiesForm::~TGVCommonPropertiesForm() {
    PageControl->disconnect(this);
}

void TGVCommonPropertiesForm::AddForm(TKSPropertyPageForm* page) {
    const QSignalBlocker quiet(PageControl); // a page runs PageActivated only once it is chosen
    PageControl->addTab(page, page->windowTitle());
    // Refitting after each tab keeps the width covering every caption added so far.
    FitToScreen();
}

void TGVCommonPropertiesForm::AddPages(const std::vector<TPageEntry>& pages, int32_t startPage,
                                       int32_t item) {
    int32_t startTab = 0;
    for (const TPageEntry& entry : pages) {
        // Example: entries 0, 1 and 2 with startPage 1, where entry 0 makes null. At entry 1 the
        // count is 0, so startTab is 0 and page 1 goes into tab 0. If no entry matches, startTab
        // stays 0.
        const bool isStart = entry.StartPage == startPage;
        if (isStart)
            startTab = PageControl->count();
        if (TKSPropertyPageForm* page = entry.Make(isStart ? item : 0))
            AddForm(page);
    }
    // A null start page leaves startTab pointing at the next page's tab; when it was last, the min
    // clamps startTab to the final tab. With no tabs the index is -1, which equals currentIndex,
    // and nothing runs.
    ActivatePage(std::min(startTab, int32_t(PageControl->count()) - 1));
}

void TGVCommonPropertiesForm::ActivatePage(int32_t index) {
    // Selecting the current index again emits no currentChanged, so PageActivated is called
    // directly.
    if (index == PageControl->currentIndex()) {
        if (TKSPropertyPageForm* page = GetActivePage())
            page->PageActivated();
    } else
        PageControl->setCurrentIndex(index);
}

TKSPropertyPageForm* TGVCommonPropertiesForm::GetActivePage() const {
    // Every tab must be a TKSPropertyPageForm for this cast to hold.
    return static_cast<TKSPropertyPageForm*>(PageControl->currentWidget());
}

void TGVCommonPropertiesForm::EnableOK(bool flag) {
    OKButton->setDefault(flag);
}

bool TGVCommonPropertiesForm::IsOKDefault() const {
    return OKButton->isDefault();
}

void TGVCommonPropertiesForm::keyPressEvent(QKeyEvent* event) {
    // An edit that holds a change took Esc itself; any other control's Esc keeps the dialog open
    // until the change is committed or abandoned.
    if (event->key() == Qt::Key_Escape && !IsOKDefault()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGVCommonPropertiesForm::FitToScreen() {
    // Wide enough for every tab caption, as far as the screen allows (the tabs scroll beyond).
    const QMargins margins = layout()->contentsMargins();
    // The frame is counted on both sides of the tab widget.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl);
    const int tabsWidth =
        PageControl->tabBar()->sizeHint().width() + margins.left() + margins.right() + 2 * frame;
    // The dialog never shrinks: the size only grows to the hint, the tab width or the current
    // size.
    QSize size = sizeHint().expandedTo(this->size()).expandedTo(QSize(tabsWidth, 0));
    // Before the dialog is shown it may have no screen, so the primary screen is used instead.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

TKSPropertyPageForm::TKSPropertyPageForm(TGVCommonPropertiesForm& shell, const QString& caption)
    : QWidget(&shell), Shell(shell) {
    setWindowTitle(caption);
}

void TKSPropertyPageForm::PageActivated() {
    Shell.GetAddButton()->setEnabled(false);
    Shell.GetRemoveButton()->setEnabled(false);
}

void TKSPropertyPageForm::EnableControls(QWidget* control) {
    // Only the container is enabled; children that were not disabled on their own follow it, and
    // nothing is refilled until LoadItem runs.
    control->setEnabled(true);
}

void TKSPropertyPageForm::DisableControls(QWidget* control) {
    // Clearing edits and setting combos to -1 emit change signals; the loading flag keeps handlers
    // from writing those empty values.
    const TLoadingScope loading(*this);
    control->setEnabled(false);
    for (QLineEdit* edit : SelfAndChildren<QLineEdit>(control))
        edit->clear();
    for (QComboBox* combo : SelfAndChildren<QComboBox>(control))
        combo->setCurrentIndex(-1);
}
