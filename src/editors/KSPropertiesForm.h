#pragma once
// The setup dialog's shell and the base of its pages. The shell holds the pages in tabs with
// "OK", "Add" and "Remove"; every change a page makes is applied to the display at once, so there
// is no cancel step. While an edit holds an uncommitted change "OK" is not the default button
// (EnableOK false), so Enter commits the edit and Esc does not close the dialog.
// Thread contract: UI thread.

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;
class QTabWidget;
class TKSPropertyPageForm;

class TGVCommonPropertiesForm : public QDialog {
public:
    explicit TGVCommonPropertiesForm(QWidget* parent = nullptr);
    ~TGVCommonPropertiesForm() override;

    // Puts the page in a new tab captioned with the page's caption (its window title).
    void AddForm(TKSPropertyPageForm* page);
    // Activates a page's tab and runs its PageActivated (also when it is already the current tab).
    void ActivatePage(int32_t index);
    // Makes "OK" the default button (Enter and Esc close the dialog) or not.
    void EnableOK(bool flag);
    bool IsOKDefault() const;

    QTabWidget* GetPageControl() const { return PageControl; }
    TKSPropertyPageForm* GetActivePage() const;
    QPushButton* GetOKButton() const { return OKButton; }
    QPushButton* GetAddButton() const { return AddButton; }
    QPushButton* GetRemoveButton() const { return RemoveButton; }

protected:
    // A page of a display's dialog: the start-page value that selects it and how it is made with
    // the index of the item to select (null leaves the page out).
    struct TPageEntry {
        int32_t StartPage;
        std::function<TKSPropertyPageForm*(int32_t item)> Make;
    };
    // Adds the pages in order, each made with item when it is the start page and 0 otherwise,
    // and activates the start page's tab (the tab after it when that page is left out). A page
    // left out moves the tabs after it one earlier.
    void AddPages(const std::vector<TPageEntry>& pages, int32_t startPage, int32_t item);

    void keyPressEvent(QKeyEvent* event) override;
    // Sized to the pages, within the screen's available area.
    void FitToScreen();

private:
    QTabWidget* PageControl;
    QPushButton* OKButton;
    QPushButton* AddButton;
    QPushButton* RemoveButton;
};

class TKSPropertyPageForm : public QWidget {
public:
    // The caption becomes the page's tab caption.
    TKSPropertyPageForm(TGVCommonPropertiesForm& shell, const QString& caption);

    // The page's tab became active; the base disables "Add" and "Remove".
    virtual void PageActivated();
    // The shell's "Add" and "Remove"; nothing in the base.
    virtual void AddItem() {}
    virtual void RemoveItem() {}
    virtual void EnableOK(bool flag) { Shell.EnableOK(flag); }
    bool IsOKDefault() const { return Shell.IsOKDefault(); }
    // Enables, or greys, a control and every control inside it; greying also empties each edit
    // and clears each combo box's selection, under the loading flag.
    virtual void EnableControls(QWidget* control);
    virtual void DisableControls(QWidget* control);

    // While set, the controls are being filled from an item: change handlers write nothing.
    bool IsLoading() const { return Loading; }

    TGVCommonPropertiesForm& GetShell() const { return Shell; }

protected:
    // Sets the loading flag for its life (nested scopes keep it set).
    class TLoadingScope {
    public:
        explicit TLoadingScope(TKSPropertyPageForm& page) : Page(page), Previous(page.Loading) {
            Page.Loading = true;
        }
        ~TLoadingScope() { Page.Loading = Previous; }
        TLoadingScope(const TLoadingScope&) = delete;
        TLoadingScope& operator=(const TLoadingScope&) = delete;

    private:
        TKSPropertyPageForm& Page;
        bool Previous;
    };

private:
    TGVCommonPropertiesForm& Shell;
    bool Loading = false;
};
