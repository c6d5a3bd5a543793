/*
 * Checks the main form's geometry in twips: design rectangles looked up by control name, and the
 * layout or minimum size that follows from a window size.
 */
#include <gtest/gtest.h>

#include "base/MainFormLayout.h"

namespace pictorn {
namespace {

TEST(MainFormLayout, DesignRectanglesComeFromTheTable)
{
    EXPECT_EQ(DesignRectTwips(u"Picture1"), QRect(3465, 585, 7140, 5535));
    EXPECT_EQ(DesignRectTwips(u"終了"), QRect(9630, 6840, 1000, 450));
    EXPECT_EQ(DesignRectTwips(u"Attr(2)"), QRect(240, 960, 1575, 375));
    EXPECT_EQ(DesignRectTwips(u"NoSuchControl"), std::nullopt);
}

TEST(MainFormLayout, ResizeFollowsTheBottomAndRightEdges)
{
    // A maximised window on a 1024 x 768 screen.
    const ResizeLayout layout = ComputeResizeLayout({ 15360, 11520 });
    EXPECT_FALSE(layout.snapTo);
    // At 15 twips per pixel, 1024 x 768 is 15360 x 11520, which leaves 11595 x 9235 for the
    // picture.
    EXPECT_EQ(layout.pictureArea, QSize(15360 - 3465 - 300, 11520 - 585 - 1700));
    EXPECT_EQ(layout.fileListHeight, 585 + (11520 - 585 - 1700) - 3760);
    EXPECT_EQ(layout.bottomGroupTop, 11520 - 1600);
}

TEST(MainFormLayout, SnapsBackToTheMinimumSize)
{
    // Each side is raised by itself, and a window of exactly the minimum size is left alone.
    EXPECT_EQ(ComputeResizeLayout({ 9000, 9000 }).snapTo, QSize(10890, 9000));
    EXPECT_EQ(ComputeResizeLayout({ 12000, 5000 }).snapTo, QSize(12000, 7770));
    EXPECT_EQ(ComputeResizeLayout({ 10890, 7770 }).snapTo, std::nullopt);
}

} // namespace
} // namespace pictorn
