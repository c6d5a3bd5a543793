/*
 * Checks the rules that turn a file name or a typed answer into a decision, along with the table
 * that numbers the image actions. No form or file is involved: each test passes fixed values to
 * plain functions. The type key taken from a name is the link between them, since it selects the
 * program slot and decides whether a picture may become wallpaper.
 */
#include <gtest/gtest.h>

#include "base/ActionRules.h"
#include "base/ImageActionTable.h"

namespace pictorn {
namespace {

// Each action's row sits at its own number, and its menu caption is its list
// item without the bracketed target types, so the two texts cannot drift apart.
TEST(ActionRulesTest, TheActionTableKeepsNumbersAndCaptionsTogether)
{
    for (int index = 0; index < ImageActionCount; ++index) {
        const ImageActionCaption& row = ImageActionCaptions.at(index);
        SCOPED_TRACE(row.listItem);
        ASSERT_EQ(ImageActionAt(index), row.action);
        // ImageActionAt and IndexOf have to undo each other for each number in the table.
        EXPECT_EQ(IndexOf(row.action), index);
        const QString item = QString::fromUtf8(row.listItem);
        ASSERT_TRUE(item.endsWith(u'］'));
        // A list item such as "X［Y］" is cut at the first full-width bracket, which leaves "X" to
        // compare. The Menu row has no menu caption at all.
        if (row.action == ImageAction::Menu)
            EXPECT_EQ(row.menuCaption, nullptr);
        else
            EXPECT_EQ(item.section(u'［', 0, 0), QString::fromUtf8(row.menuCaption));
    }
    // One step outside either end gives no action; the index is not clamped.
    EXPECT_EQ(ImageActionAt(-1), std::nullopt);
    EXPECT_EQ(ImageActionAt(ImageActionCount), std::nullopt);
}

TEST(ActionRulesTest, NameAndTypeKeyComeFromTheEndOfThePath)
{
    EXPECT_EQ(NameOfPath(QStringLiteral("/photos/trip/sunset.jpg")), QStringLiteral("sunset.jpg"));
    EXPECT_EQ(TypeKey(QStringLiteral("photo.jpg")), QStringLiteral("JPG"));
    // The key is the last three characters in upper case, not the extension, so "jpeg" becomes
    // "PEG". A shorter name is used whole.
    EXPECT_EQ(TypeKey(QStringLiteral("photo.jpeg")), QStringLiteral("PEG"));
    EXPECT_EQ(TypeKey(QStringLiteral("ICON.ICO")), QStringLiteral("ICO"));
    EXPECT_EQ(TypeKey(QStringLiteral("ab")), QStringLiteral("AB"));
}

TEST(ActionRulesTest, TheOtherImageTypesAreHandledAsJpegWhileShown)
{
    for (const char* name : { "a.png", "b.WEBP", "c.tif", "d.tiff", "e.jpeg", "f.JPE", "g.jpg" }) {
        const QString file = QString::fromLatin1(name);
        EXPECT_EQ(HandlingTypeKey(file, true), QStringLiteral("JPG")) << name;
        // With the flag off the plain key remains, so "e.jpeg" gives "PEG" here and "JPG" above.
        EXPECT_EQ(HandlingTypeKey(file, false), TypeKey(file)) << name;
    }
    for (const char* name : { "a.bmp", "b.ICO", "c.wmf", "d.gif" })
        EXPECT_EQ(HandlingTypeKey(QString::fromLatin1(name), true), TypeKey(QString::fromLatin1(name))) << name;
    EXPECT_EQ(HandlingTypeKey(QStringLiteral("notes.txt"), true), QStringLiteral("TXT"));
}

TEST(ActionRulesTest, TypeKeysChooseProgramSlotsWithTheGifSlotForTheRest)
{
    EXPECT_EQ(AppSlotForTypeKey(QStringLiteral("BMP")), 0);
    EXPECT_EQ(AppSlotForTypeKey(QStringLiteral("ICO")), 1);
    EXPECT_EQ(AppSlotForTypeKey(QStringLiteral("WMF")), 2);
    EXPECT_EQ(AppSlotForTypeKey(QStringLiteral("JPG")), 3);
    EXPECT_EQ(AppSlotForTypeKey(QStringLiteral("GIF")), 4);
    // "PEG" has no slot of its own and falls through to the last one.
    EXPECT_EQ(AppSlotForTypeKey(QStringLiteral("PEG")), 4);
}

TEST(ActionRulesTest, WallpaperTypesDependOnTheDesktop)
{
    EXPECT_TRUE(WallpaperTypeAllowed(QStringLiteral("BMP"), false));
    // GIF is the type whose result changes with the flag here.
    EXPECT_FALSE(WallpaperTypeAllowed(QStringLiteral("GIF"), false));
    EXPECT_TRUE(WallpaperTypeAllowed(QStringLiteral("GIF"), true));
    EXPECT_TRUE(WallpaperTypeAllowed(QStringLiteral("JPG"), true));
    EXPECT_FALSE(WallpaperTypeAllowed(QStringLiteral("PEG"), true));
    EXPECT_FALSE(WallpaperTypeAllowed(QStringLiteral("ICO"), true));
}

TEST(ActionRulesTest, WallpaperAnswersAreComparedAsTextThenConverted)
{
    struct Case {
        const char* answer;
        std::optional<int> position;
    };
    // The text must lie between "0" and "2" before it is converted. For "10" the first character
    // decides: "1" sorts before "2", so it passes and becomes the number 10.
    const Case cases[] = {
        { "0", 0 },
        { "1", 1 },
        { "2", 2 },
        { "3", std::nullopt },  // greater than "2" as text
        { "", std::nullopt },   // less than "0"
        { "10", 10 },           // between "0" and "2" as text
        { "1a", std::nullopt }, // passes the text test, is no number
        { "1.5", 2 },           // halves go to the even neighbour
        { " 1", std::nullopt }, // a blank sorts before "0"
        { "-1", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallpaperPosition(QString::fromUtf8(c.answer)), c.position) << c.answer;
}

} // namespace
} // namespace pictorn
