// Self
#include "WmfText.h"

// STD
#include <array>
#include <cerrno>
#include <iconv.h>

// Qt
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace pictorn::wmf {
namespace {

// IsPictureFont alone consults this value; a font in this set under another name than Symbol
// counts as a picture font.
constexpr int SymbolCharset = 2;

// Unicode for the Symbol font's codes 0x20 to 0xFF (0 = no glyph).
constexpr std::array<char16_t, 224> SymbolToUnicode = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D,
    0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D,
    0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D,
    0x223C, 0,
    // 0x80 to 0x9F have no glyphs
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0,
    0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286,
    0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1,
    0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8,
    0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0
};

// The code page of a font character set; nullptr for the Symbol set.
const char* CodePage(int charset)
{
    // These names go straight to iconv_open. Sets 128, 129, 130, 134 and 136 are the double-byte
    // ones, so a case added for another such set needs its lead bytes in IsLeadByte too.
    switch (charset) {
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 130: return "JOHAB";
    case 134: return "GBK";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 255: return "CP437";
    // Sets without a case, 2 included, are read as Windows-1252.
    default: return "CP1252";
    }
}

// Decides from the first byte alone whether DecodeText takes two bytes for a character, so the
// ranges have to fit the code pages above. In set 128, 0x82 starts a pair, while 0xB1, a
// half-width katakana, stands alone.
bool IsLeadByte(int charset, unsigned char b)
{
    switch (charset) {
    case 128: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 129:
    case 130:
    case 134:
    case 136: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

// Compares the undecoded bytes, so DecodeText can choose its table before a code page comes into
// play. The whole name must match, case aside.
bool IsSymbolFace(const QByteArray& face)
{
    return face.compare("Symbol", Qt::CaseInsensitive) == 0;
}

// Installed families that stand in for Windows ones, best first; the metric
// twins keep line lengths as the file laid them out.
constexpr std::array SerifFamilies = { "Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif" };
constexpr std::array SansFamilies = { "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans" };
constexpr std::array MonoFamilies = { "Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono" };
constexpr std::array GothicFamilies = { "IPAGothic", "Noto Sans CJK JP", "Droid Sans Fallback" };
constexpr std::array PGothicFamilies = { "IPAPGothic", "Noto Sans CJK JP", "Droid Sans Fallback" };
constexpr std::array MinchoFamilies = { "IPAMincho", "Noto Serif CJK JP", "Droid Sans Fallback" };
constexpr std::array PMinchoFamilies = { "IPAPMincho", "Noto Serif CJK JP", "Droid Sans Fallback" };

// Returns the first name in list order that the font system knows, or a null string when none is
// installed. N is a parameter because the lists differ in length.
template <std::size_t N>
QString FirstInstalled(const std::array<const char*, N>& candidates)
{
    for (const char* family : candidates) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    }
    return {};
}

enum class FamilyKind { Serif, Sans, Mono, Gothic, Mincho };

// Asked only after KindOf has found a gothic or mincho face, which is why a lone full-width P is
// enough evidence here.
bool IsProportional(const QString& face)
{
    // "MS PGothic" and its Japanese spelling with a full-width P.
    return face.contains(QStringLiteral("PGothic")) || face.contains(QStringLiteral("PMincho"))
        || face.contains(QChar(0xFF30));
}

// Looks for telling words in the face name first and falls back on the pitch and family bits when
// no word matches. The order of the tests decides names that hold several words, so moving one
// changes the result for such names.
FamilyKind KindOf(const QString& face, int pitchAndFamily)
{
    static const QStringList serif = { QStringLiteral("Times"), QStringLiteral("Roman"), QStringLiteral("Serif"),
        QStringLiteral("Garamond"), QStringLiteral("Georgia"), QStringLiteral("Book"), QStringLiteral("Century"),
        QStringLiteral("Palatino"), QStringLiteral("Tms Rmn"), QStringLiteral("Song"), QStringLiteral("Ming") };
    static const QStringList mono = { QStringLiteral("Courier"), QStringLiteral("Mono"), QStringLiteral("Console"),
        QStringLiteral("Modern"), QStringLiteral("Fixedsys"), QStringLiteral("Terminal") };
    if (face.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) || face.contains(QStringLiteral("ゴシック"))
        || face.contains(QStringLiteral("Meiryo"), Qt::CaseInsensitive) || face.contains(QStringLiteral("メイリオ")))
        return FamilyKind::Gothic;
    if (face.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) || face.contains(QStringLiteral("明朝")))
        return FamilyKind::Mincho;
    // "MS Sans Serif" is sans whatever its name says afterwards.
    if (face.contains(QStringLiteral("Sans"), Qt::CaseInsensitive))
        return FamilyKind::Sans;
    for (const QString& word : mono) {
        if (face.contains(word, Qt::CaseInsensitive))
            return FamilyKind::Mono;
    }
    for (const QString& word : serif) {
        if (face.contains(word, Qt::CaseInsensitive))
            return FamilyKind::Serif;
    }
    // The high four bits hold the family and the low two the pitch. 0x12 gives family 1, serif;
    // 0x22 gives family 2 with pitch 2, sans; 0x21 has the same family but pitch 1, fixed, and so
    // becomes mono.
    switch ((pitchAndFamily >> 4) & 0x0F) {
    case 1: return FamilyKind::Serif;
    case 3: return FamilyKind::Mono;
    default: return (pitchAndFamily & 0x03) == 1 ? FamilyKind::Mono : FamilyKind::Sans;
    }
}

// Owns one iconv descriptor for the length of a DecodeText call and converts one character at a
// time. Copying is deleted because two copies would close the same descriptor.
class Converter {
public:
    explicit Converter(const char* codePage)
        : handle_(iconv_open("UTF-16LE", codePage))
    {
    }
    ~Converter()
    {
        // iconv_open reports failure as -1, which must not be passed to iconv_close.
        if (handle_ != iconv_t(-1))
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    QString convert(const char* data, std::size_t size)
    {
        // When iconv does not know the code page, each byte becomes one Latin-1 character, so a
        // two-byte character gives two letters.
        if (handle_ == iconv_t(-1))
            return QString::fromLatin1(data, qsizetype(size));
        // Puts the descriptor back in its initial state, since it is shared by all characters of
        // the text and a failed one must not affect the next.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 16> out {};
        char* in = const_cast<char*>(data);
        std::size_t inLeft = size;
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // Covers invalid bytes as well as a lead byte whose second byte is missing; either gives
        // one replacement character and decoding goes on.
        if (iconv(handle_, &in, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
            return QString(QChar(0xFFFD));
        // Two bytes make one UTF-16 unit: a single unit leaves 14 of the 16 bytes free, and (16 -
        // 14) / 2 = 1. Naming the byte order in iconv_open keeps a byte order mark out of the
        // output.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.data()), qsizetype((out.size() - outLeft) / 2));
    }

private:
    iconv_t handle_;
};

} // namespace

std::vector<TextChar> DecodeText(const QByteArray& bytes, const Font& font)
{
    std::vector<TextChar> chars;
    chars.reserve(std::size_t(bytes.size()));
    if (IsSymbolFace(font.faceName)) {
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            // The table starts at 0x20, so lower codes must be caught before the subtraction. Code
            // 0x61 reads index 65, which is 0x03B1, the Greek alpha.
            const char16_t u = b >= 0x20 ? SymbolToUnicode[b - 0x20] : 0;
            // A code without a glyph still yields an entry, with empty text and one byte, so the
            // entries keep matching the record's bytes.
            chars.push_back(TextChar { u ? QString(QChar(u)) : QString(), 1 });
        }
        return chars;
    }
    Converter converter(CodePage(font.charset));
    for (qsizetype i = 0; i < bytes.size();) {
        // A lead byte at the very end has no partner and is taken alone, which keeps the read
        // inside the array. In set 128 the bytes 41 82 A0 split into lengths 1 and 2, and the
        // lengths add up to the input's size.
        const int length = IsLeadByte(font.charset, static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2
                                                                                                                  : 1;
        chars.push_back(TextChar { converter.convert(bytes.constData() + i, std::size_t(length)), length });
        i += length;
    }
    return chars;
}

QString FaceName(const Font& font)
{
    if (font.faceName.isEmpty())
        return {};
    QString name;
    // The Font passed on carries just the character set and not the face name, so the name is
    // decoded through the code page and not through the Symbol table.
    for (const TextChar& c : DecodeText(font.faceName, Font { .charset = font.charset }))
        name += c.text;
    return name;
}

namespace {

QString ResolveFamily(const Font& font)
{
    const QString face = FaceName(font);
    // Tested before the installed check: DecodeText has already turned Symbol text into Unicode,
    // so it needs a text font even where a Symbol family is installed.
    if (IsSymbolFace(font.faceName))
        return FirstInstalled(SerifFamilies);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        return face;
    switch (KindOf(face, font.pitchAndFamily)) {
    case FamilyKind::Serif: return FirstInstalled(SerifFamilies);
    case FamilyKind::Sans: return FirstInstalled(SansFamilies);
    case FamilyKind::Mono: return FirstInstalled(MonoFamilies);
    // Both lists of a pair must keep the same length, because the conditional operator needs one
    // common array type.
    case FamilyKind::Gothic: return FirstInstalled(IsProportional(face) ? PGothicFamilies : GothicFamilies);
    case FamilyKind::Mincho: return FirstInstalled(IsProportional(face) ? PMinchoFamilies : MinchoFamilies);
    }
    return {};
}

} // namespace

QString FamilyFor(const Font& font)
{
    // Asking the font system whether a family exists runs its substitution
    // rules, which is slow; a file repeats a few faces hundreds of times.
    static QMutex mutex;
    static QHash<QByteArray, QString> cache;
    // All three parts influence ResolveFamily: the character set decodes the name, and the pitch
    // and family decide when the name says nothing. The two numbers are cut to one byte each.
    const QByteArray key = font.faceName + '\0' + char(font.charset) + char(font.pitchAndFamily);
    {
        // The lock ends with this block, so the slow lookup runs without it. Two threads may then
        // resolve the same face at once, and the later insert replaces the earlier. A hit is
        // copied out while the lock is still held.
        const QMutexLocker lock(&mutex);
        const auto found = cache.constFind(key);
        if (found != cache.cend())
            return *found;
    }
    const QString family = ResolveFamily(font);
    const QMutexLocker lock(&mutex);
    // Hostile files may name endless faces; the cache only has to hold a file's few.
    if (cache.size() > 512)
        cache.clear();
    // An empty result is stored too, so a face without a substitute is not looked up again until
    // the cache is cleared.
    cache.insert(key, family);
    return family;
}

bool IsPictureFont(const Font& font)
{
    // Must come first, since a Symbol font may well carry the symbol character set and would be
    // caught below, although DecodeText can show its text.
    if (IsSymbolFace(font.faceName))
        return false;
    const QString face = FaceName(font);
    // The prefix tests also take in numbered variants such as "Wingdings 2"; Marlett has to match
    // in full.
    return font.charset == SymbolCharset || face.startsWith(QStringLiteral("Wingdings"), Qt::CaseInsensitive)
        || face.startsWith(QStringLiteral("Webdings"), Qt::CaseInsensitive)
        || face.compare(QStringLiteral("Marlett"), Qt::CaseInsensitive) == 0;
}

} // namespace pictorn::wmf
