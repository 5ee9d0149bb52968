#pragma once
// The waterfall's level bar (its Levels): the level view whose caption, as a button, opens the
// waterfall's properties at the levels page, and whose colour changes recolour the picture.
// Thread contract: UI thread.

#include "leveldisplay/KSLevelDisplayLevelView.h"

#include <memory>

class TKSWaterfall;

// The waterfall's level bar (its Levels).
class TKSWaterfallDisplayLevelView : public TKSDisplayLevelView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfallDisplayLevelView(TKSWaterfall& waterfall);
    ~TKSWaterfallDisplayLevelView() override;

    TKSViewButtonSettings* GetButton() const { return Button.get(); }
    TKSViewButtonSettings* GetButtonSettings() const override { return Button.get(); }

protected:
    void DoLevelsClick() override;
    void ForceOwnerRedraw() override;

private:
    TKSWaterfall& Waterfall;
    std::unique_ptr<TKSViewButtonSettings> Button;
};
