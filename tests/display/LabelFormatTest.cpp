/*
 * Checks how GetFormatLabelText expands % codes, with both axes fixed to -1 … 1 so that the values
 * print as "1.5" and "2". The cases show several rules. An empty format falls back to the default.
 * %D and %d insert the expanded default, and a %D inside the default expands to nothing. %% gives
 * one percent sign, while an unknown code or a trailing % is dropped.
 */
#include "DisplayFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelFormatTest, CodesExpand) {
    struct TCase {
        const char* Format;
        const char* Default;
        const char* Expected;
    };
    // X = 1.5 and Y = 2 as the axes write them over the range -1 … 1 they are given below.
    const TCase cases[] = {
        {"%X : %Y", "", "1.5 : 2"},
        {"", "%X : %Y", "1.5 : 2"},
        {"x=%x y=%y", "", "x=1.5 y=2"},
        {"100%%", "", "100%"},
        {"ends with %", "", "ends with "},
        {"%Q%Y", "", "2"},
        {"%D V", "%X : %Y", "1.5 : 2 V"},
        {"%d%D", "<%Y>", "<2><2>"},
        {"%D", "again %D", "again "},
        {"plain", "%X", "plain"},
        {"%", "%X", ""},
    };
    TKSScope scope;
    // Auto-scaling and automatic limits are turned off so the fixed range alone decides how the
    // numbers are written.
    scope.GetYAxis()->GetAutoScaling()->SetEnabled(false);
    for (TKSDisplayAxis* axis :
         {static_cast<TKSDisplayAxis*>(scope.GetXAxis()), static_cast<TKSDisplayAxis*>(scope.GetYAxis())}) {
        axis->GetMin()->SetAutoScale(false);
        axis->GetMax()->SetAutoScale(false);
        axis->GetMin()->SetValue(-1);
        axis->GetMax()->SetValue(1);
    }
    for (const TCase& c : cases)
        EXPECT_EQ(scope.GetFormatLabelText({7, 9}, 1.5, 2.0, c.Format, c.Default), c.Expected)
            << "format '" << c.Format << "', default '" << c.Default << "'";
}

} // namespace
