#pragma once
// The colour stops of a level view, the first colouring the lowest level. A new stop takes the
// colour of the stop list that the others use least; any change recolours through the view.
// Thread contract: UI thread; setters take the view's lock.

#include "DKCollection.h"
#include "DKProperties.h"

#include <vector>

class TKSBasicLevelDisplayLevelView;

class TKSLevelDisplayColor : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKCollectionItem::TDKCollectionItem;

    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }
    void Assign(const TDKPersistent& source) override;

private:
    TAlphaColor Color = 0xFF000000;
};

class TKSLevelDisplayColors : public TDKTypedCollection<TKSLevelDisplayColor> {
public:
    explicit TKSLevelDisplayColors(TKSBasicLevelDisplayLevelView& view);
    ~TKSLevelDisplayColors() override;

    // The items other than item whose Color is colour.
    int32_t GetCountOfColor(const TKSLevelDisplayColor* item, TAlphaColor colour) const;
    // Every stop's colour in order.
    std::vector<TAlphaColor> GetColorList() const;
    void Update(TDKCollectionItem* item) override;

protected:
    void NewItemCreated(TDKCollectionItem* item) override;

private:
    TKSBasicLevelDisplayLevelView& View;
};

// The colours new stops take, in the order ties are broken.
const std::vector<TAlphaColor>& KSLevelStopColors();
