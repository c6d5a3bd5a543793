/*
 * Checks the scanner that pulls attribute values out of HTML. Scan feeds a page to one
 * HtmlScanner, whole or in pieces, and collects what its callback reports, in page order. A table
 * of small pages pins the matching rules, and two further tests cover values split between reads
 * and the length limit.
 */
#include "HtmlScanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gleanix {
namespace {

using Values = std::vector<std::string>;

// One scanner sees all the pieces, so its state has to carry over from one Feed to the next. A
// piece of 0 would never advance the loop. Without a size the page goes in at once, and an empty
// page is never fed.
Values Scan(const std::string& html, std::size_t piece = std::string::npos)
{
    Values found;
    // Each reported view is copied into a string at once, so the list does not depend on the
    // scanner's buffer.
    HtmlScanner scanner([&](std::string_view value) { found.emplace_back(value); });
    for (std::size_t offset = 0; offset < html.size(); offset += piece) {
        scanner.Feed(html.data() + offset, std::min(piece, html.size() - offset));
        if (piece == std::string::npos) {
            break;
        }
    }
    return found;
}

struct ScanCase {
    const char* what;
    std::string html;
    Values expected;
};

class GleanixScanner : public testing::TestWithParam<ScanCase> {};

TEST_P(GleanixScanner, FindsQuotedValuesOfTheFourAttributes)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(Scan(c.html), c.expected) << c.what;
}

// Values come out raw: neither file type nor address is judged, so page2.html is reported like an
// image. Names are matched letter by letter: data-xsrc still ends in src and counts, while in ssrc
// the second s breaks the match begun by the first and does not start a new one.
INSTANTIATE_TEST_SUITE_P(Table, GleanixScanner,
    testing::Values(ScanCase { "upper case, single quotes", "<IMG SRC='a.gif'>", { "a.gif" } },
        ScanCase { "blanks around =, double quotes", "<img src = \"a.gif\">", { "a.gif" } },
        ScanCase { "no quotes are never taken", "<img src=a.gif>", {} },
        ScanCase { "background of body and cell", "<body background='bg.jpg'><table><td background='tile.GIF'>",
            { "bg.jpg", "tile.GIF" } },
        ScanCase { "links, whatever they point at", "<a href='big.jpg'>x</a><a href=\"page2.html\">",
            { "big.jpg", "page2.html" } },
        ScanCase { "src= in any tag", "<embed src='x.gif'><bgsound src=\"y.gif\">", { "x.gif", "y.gif" } },
        ScanCase { "two blanks before src", "<img  src='a.gif'>", { "a.gif" } },
        ScanCase { "src at the end of a longer word", "<x data-xsrc='a.gif'>", { "a.gif" } },
        ScanCase { "other attributes give nothing", "<img alt='a.gif' width=\"3\" title='b.gif'>", {} },
        ScanCase { "blanks, tabs and line ends inside a value are dropped", "<img src='my photo\t.\r\njpg'>",
            { "myphoto.jpg" } },
        ScanCase { "either quote closes", "<img src=\"a.gif'>", { "a.gif" } },
        ScanCase { "query and fragment stay", "<img src='a.jpg?size=2'><img src='a.jpg#top'>",
            { "a.jpg?size=2", "a.jpg#top" } },
        ScanCase { "case of the value is kept, bytes beyond ASCII too", "<img src='Photo/\xe5\x86\x99.JPG'>",
            { "Photo/\xe5\x86\x99.JPG" } },
        ScanCase { "< abandons a value and starts a tag", "<img src='a.gif<img src='b.gif'>", { "b.gif" } },
        ScanCase { "> drops an open value", "<img src='a.gif>b.gif'", {} },
        ScanCase { "a name broken by another letter is lost", "<img ssrc='a.gif'>", {} },
        ScanCase { "empty value", "<img src=''>", { "" } },
        ScanCase { "the whole of a page",
            "<html>\n<body background=\"bg.jpg\">\n<p>Hello</p>\n"
            "<a href=\"photo/big.jpg\"><img src=\"photo/small.jpg\" border=0></a>\n</body></html>\n",
            { "bg.jpg", "photo/big.jpg", "photo/small.jpg" } }));

TEST(GleanixScannerState, ValuesSplitAcrossReadsAreFound)
{
    // The 1020 filler bytes and "<img" make exactly 1024, so with pieces of that size the first
    // read ends right behind the tag name.
    std::string html = std::string(1020, 'x') + "<img src='a.gif'><td background=\"photo/b.jpg\">";
    const Values whole = Scan(html);
    // Fatal, because the split scans are compared with this result.
    ASSERT_EQ(whole, (Values { "a.gif", "photo/b.jpg" }));
    for (std::size_t piece : { 1u, 2u, 3u, 7u, 1024u }) {
        EXPECT_EQ(Scan(html, piece), whole) << "pieces of " << piece;
    }
}

TEST(GleanixScannerState, ValuesOf127CharactersAreDropped)
{
    const std::string longest(HtmlScanner::kMaxValueLength, 'a');
    // One character over the limit drops the value as a whole instead of shortening it, and c.gif
    // behind it proves that scanning recovers.
    const std::string tooLong(HtmlScanner::kMaxValueLength + 1, 'b');
    EXPECT_EQ(Scan("<img src='" + longest + "'>"), Values { longest });
    EXPECT_EQ(Scan("<img src='" + tooLong + "'><img src='c.gif'>"), Values { "c.gif" });
}

} // namespace
} // namespace gleanix
