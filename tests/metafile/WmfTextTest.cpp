// Character sets of metafile text.

// STD
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Local
#include "WmfText.h"

namespace pictorn::wmf {
namespace {

TEST(WmfText, DecodesTheFontsCharacterSet)
{
    // The entries of bytesPerChar add up to the length of bytes: "A\x82\xa0\x8a\xbf" is five
    // bytes, split 1 + 2 + 2.
    struct Case {
        const char* what;
        QByteArray face;
        int charset;
        QByteArray bytes;
        QString expected;
        std::vector<int> bytesPerChar;
    };
    // A hex escape swallows every hex digit after it, so a new case must not put a letter from a
    // to f or a digit straight after one.
    const std::vector<Case> cases = {
        { "ANSI", "Arial", 0, "Caf\xe9 \x80", QStringLiteral("Café €"), { 1, 1, 1, 1, 1, 1 } },
        { "Shift_JIS, one and two bytes", "MS Gothic", 128, "A\x82\xa0\x8a\xbf", QStringLiteral("Aあ漢"), { 1, 2, 2 } },
        { "GB2312", "SimSun", 134, "\xd6\xd0", QStringLiteral("中"), { 2 } },
        { "Symbol font by name, whatever its character set", "Symbol", 1, "a\xb4p", QStringLiteral("α×π"),
            { 1, 1, 1 } },
        { "lead byte without its trail byte", "MS Gothic", 128, "\x82", QStringLiteral("\uFFFD"), { 1 } },
    };
    for (const Case& c : cases) {
        Font font;
        font.faceName = c.face;
        font.charset = c.charset;
        QString text;
        std::vector<int> sizes;
        // Comparing the sizes as well as the text catches a decoder that gets the characters right
        // but assigns their bytes wrongly.
        for (const TextChar& ch : DecodeText(c.bytes, font)) {
            text += ch.text;
            sizes.push_back(ch.bytes);
        }
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(sizes, c.bytesPerChar) << c.what;
    }
}

TEST(WmfText, PictureFontsAreNotDrawnAsLetters)
{
    // The name alone decides here, since charset 0 gives no hint of pictures.
    EXPECT_TRUE(IsPictureFont(Font { .charset = 0, .faceName = "Wingdings" }));
    EXPECT_TRUE(IsPictureFont(Font { .charset = 2, .faceName = "MT Extra" }));
    // Charset 2 is not enough to make a picture font: Symbol has it too, yet its bytes decode to
    // real characters.
    EXPECT_FALSE(IsPictureFont(Font { .charset = 2, .faceName = "Symbol" }));
    EXPECT_FALSE(IsPictureFont(Font { .charset = 0, .faceName = "Times New Roman" }));
}

TEST(WmfText, JapaneseFaceNamesFindAJapaneseFamily)
{
    // "ＭＳ Ｐゴシック" as stored in Shift_JIS.
    const Font font { .charset = 128, .faceName = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e" };
    // The face name is decoded with the font's own charset: seven byte pairs and one plain space,
    // 15 bytes, become 8 characters.
    EXPECT_EQ(FaceName(font), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(FamilyFor(font), QStringLiteral("IPAPGothic"));
}

} // namespace
} // namespace pictorn::wmf
