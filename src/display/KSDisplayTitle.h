#pragma once
// Titles: one line of text in a band along an edge of the display. The main title is the
// display's Title; additional titles belong to its AdditionalTitles collection and follow it in
// the Views list in collection order. Thread contract: UI thread; setters take the display lock.

#include "DKCollection.h"
#include "KSDisplayPen.h"
#include "KSDisplayView.h"

#include <memory>
#include <string>

class TKSDisplayTitleCollectionItem;

// A title band: text, font, edge; sized by the font or fixed by ViewSize.
class TKSBasicDisplayTitle : public TKSOptionalView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicDisplayTitle(TKSDataDisplay& display, TDKPersistent* owner);
    ~TKSBasicDisplayTitle() override;

    const std::string& GetText() const { return Text; }
    void SetText(const std::string& value) { GetSetter().Setter(Text, value, RecalcAction()); }
    const std::string& GetDefaultText() const { return DefaultText; }
    // Sets the default text and the text.
    void SetTextDefault(const std::string& value);
    TKSDisplayFont* GetFont() const { return Font.get(); }
    void SetFont(const TKSDisplayFont* value);

    // The band thickness across its edge; -1 along the edge.
    TPoint GetDefaultSize() const override;
    // The text is centred on the whole plot, not on the band.
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;

private:
    int32_t GetThickness() const;

    std::string Text;
    std::string DefaultText;
    std::unique_ptr<TKSDisplayFont> Font;
};

// A title of the AdditionalTitles collection; its owner is the collection item.
class TKSAdditionalDisplayTitle : public TKSBasicDisplayTitle {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSAdditionalDisplayTitle(TKSDataDisplay& display, TKSDisplayTitleCollectionItem& item);
};

// One additional title.
class TKSDisplayTitleCollectionItem : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayTitleCollectionItem(TDKCollection& collection);
    ~TKSDisplayTitleCollectionItem() override;

    TKSAdditionalDisplayTitle* GetTitle() const { return Title.get(); }
    std::string GetDisplayName() const override { return Title->GetText(); }

private:
    std::unique_ptr<TKSAdditionalDisplayTitle> Title;
};

class TKSDisplayTitle;

// The additional titles of a main title. Keeps their views right after the main title, in
// collection order, and lays the display out again after every structural change.
class TKSDisplayTitleCollection : public TDKTypedCollection<TKSDisplayTitleCollectionItem> {
public:
    explicit TKSDisplayTitleCollection(TKSDisplayTitle& title);

    void Update(TDKCollectionItem* item) override;

private:
    void ReorderViews();

    TKSDisplayTitle& MainTitle;
};

// The display's main title (default text given by the display class) and its additional titles.
class TKSDisplayTitle : public TKSBasicDisplayTitle {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayTitle(TKSDataDisplay& display);
    ~TKSDisplayTitle() override;

    TKSDisplayTitleCollection* GetAdditionalTitles() const { return AdditionalTitles.get(); }

private:
    std::unique_ptr<TKSDisplayTitleCollection> AdditionalTitles;
};
