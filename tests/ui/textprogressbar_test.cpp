/*
 * Checks how CTextProgressCtrl calls behave through a CTextProgressBar: stepping and clamping of
 * the position, and showing the window text.
 */
#include <gtest/gtest.h>

#include "ui/common/textprogressbar.h"

namespace {

TEST(TextProgressBar, StepsWrapToTheStartPastTheEnd)
{
    CTextProgressBar bar;
    CTextProgressCtrl& control = bar;
    control.SetRange(0, 100);
    control.SetStep(40);
    control.StepIt();
    control.StepIt();
    EXPECT_EQ(control.GetPos(), 80);
    control.StepIt();
    // A third step would reach 120, past the end of 0..100, so the position wraps to 0. A set
    // position of 250 is clamped to 100 instead.
    EXPECT_EQ(control.GetPos(), 0);
    control.SetPos(250);
    EXPECT_EQ(control.GetPos(), 100);
}

TEST(TextProgressBar, DrawsItsWindowTextOnlyWhileShown)
{
    CTextProgressBar bar;
    CTextProgressCtrl& control = bar;
    control.SetWindowText(QStringLiteral("40%"));
    // Setting the text alone does not display it; only SetShowText(true) makes the bar draw it.
    EXPECT_FALSE(bar.isTextVisible());
    control.SetShowText(true);
    EXPECT_TRUE(bar.isTextVisible());
    EXPECT_EQ(bar.text(), QStringLiteral("40%"));
    EXPECT_EQ(control.GetWindowText(), QStringLiteral("40%"));
}

}  // namespace
