/*
 * Runs tables of URLs and references through the functions that split them, classify them and
 * resolve them against a page. The functions keep no state between rows, and most checks stream
 * their input into the failure message so that a failure names its row. An empty string is the
 * answer of the splitting and resolving functions when there is nothing usable. Blanks and bytes
 * beyond ASCII recur in several tables because splitting, the host check and resolving must all
 * cope with them.
 */
#include "UrlParts.h"

#include <string>

#include <gtest/gtest.h>

namespace gleanix {
namespace {

// One URL with the expected answer of the three getters. All three are empty when the URL is not
// absolute, while a bare host still has the folder "/".
struct SplitCase {
    const char* url;
    const char* host;
    const char* folder;
    const char* fileName;
};

TEST(GleanixUrlParts, SplitsHostFolderAndDecodedFileName)
{
    const SplitCase cases[] = {
        { "http://www.example.com/photo/2003/list.html", "www.example.com", "/photo/2003/", "list.html" },
        { "https://Example.com:8443/a/b.jpg?size=2#top", "Example.com", "/a/", "b.jpg" },
        { "http://h/img/my%20photo.jpg", "h", "/img/", "my photo.jpg" },
        { "http://h/a%2Fb%5Cc.gif", "h", "/a/b\\", "c.gif" },
        { "http://h/photo/", "h", "/photo/", "" },
        { "http://h", "h", "/", "" },
        // Blanks and bytes beyond ASCII do not stop a URL from splitting.
        { "http://h/my photo/\xe5\x86\x99.jpg", "h", "/my photo/", "\xe5\x86\x99.jpg" },
        { "img/a.gif", "", "", "" },
        { "//h/a.gif", "", "", "" },
        { "", "", "", "" },
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(GetUrlHost(c.url), c.host) << c.url;
        EXPECT_EQ(GetUrlFolder(c.url), c.folder) << c.url;
        EXPECT_EQ(GetUrlFileName(c.url), c.fileName) << c.url;
    }
}

TEST(GleanixUrlParts, ImageNamesEndInBmpJpgOrGifBeforeQueryAndFragment)
{
    // The reference is cut at the first ? or # before its ending is compared, without regard to
    // case. a.gif#x?y.png is cut to a.gif and counts, while a.php?img=b.gif is cut to a.php and
    // does not. The dot is part of the ending, so "gif" alone fails and ".gif" passes.
    const std::pair<const char*, bool> cases[] = {
        { "a.gif", true },
        { "A.JPG", true },
        { "photo/x.Bmp", true },
        { ".gif", true },
        { "a.jpg?size=2", true },
        { "a.jpg#top", true },
        { "a.gif#x?y.png", true },
        { "a.jpeg", false },
        { "a.png", false },
        { "page.html", false },
        { "gif", false },
        { "a.php?img=b.gif", false },
        { "a.gif.html", false },
        { "", false },
    };
    for (const auto& [reference, image] : cases) {
        EXPECT_EQ(IsImageName(reference), image) << reference;
    }
}

TEST(GleanixUrlParts, ForeignHostsAreOtherHostsNamedInTheReference)
{
    // A reference that names no host belongs to the page. Scheme and port play no part in the
    // comparison, so port 8443 on the page's host is not foreign.
    const std::pair<const char*, bool> cases[] = {
        { "a.gif", false },
        { "/img/a.gif", false },
        { "http://www.example.com/a.gif", false },
        { "https://www.example.com:8443/a.gif", false },
        { "http://other.example.org/a.gif", true },
        { "http://WWW.example.com/a.gif", true }, // the comparison is exact
        { "ftp://other.example.org/a.gif", true },
        { "//other.example.org/a.gif", true },
        { "//www.example.com/a.gif", false },
        // A blank or a byte beyond ASCII once hid the host, so the image was
        // fetched from the other host as if it were the page's own.
        { "http://other.example.org/my photo.gif", true },
        { "https://other.example.org/\xe5\x86\x99.jpg", true },
    };
    for (const auto& [reference, foreign] : cases) {
        EXPECT_EQ(IsForeignHost(reference, "www.example.com"), foreign) << reference;
    }
}

// A page URL, a reference found on it and the URL to fetch; an empty expectation means that the
// reference gives no URL to fetch.
struct ResolveCase {
    const char* base;
    const char* reference;
    const char* expected;
};

TEST(GleanixUrlParts, ReferencesResolveAgainstThePageLikeABrowser)
{
    // The port and the query are there on purpose: the port must survive in relative results, and
    // the query must vanish together with index.html.
    const char* page = "https://www.example.com:8443/photo/index.html?x=1";
    // A reference starting with // takes only the scheme from the page, so port 8443 does not
    // carry over to cdn.example.org. Existing escapes are left alone, so %20 does not turn into
    // %2520, while a raw byte such as E5 becomes %e5 in lower case.
    const ResolveCase cases[] = {
        { page, "img/a.gif", "https://www.example.com:8443/photo/img/a.gif" },
        { page, "/img/a.gif", "https://www.example.com:8443/img/a.gif" },
        { page, "../up.bmp", "https://www.example.com:8443/up.bmp" },
        { page, "./a/../b.jpg", "https://www.example.com:8443/photo/b.jpg" },
        { page, "//cdn.example.org/c.gif", "https://cdn.example.org/c.gif" },
        { page, "a.jpg?size=2", "https://www.example.com:8443/photo/a.jpg?size=2" },
        { page, "a.jpg#top", "https://www.example.com:8443/photo/a.jpg" },
        { page, "my%20photo.jpg", "https://www.example.com:8443/photo/my%20photo.jpg" },
        { page, "\xe5\x86\x99.jpg", "https://www.example.com:8443/photo/%e5%86%99.jpg" },
        { page, "http://other.example.org/\xe5\x86\x99.jpg", "http://other.example.org/%e5%86%99.jpg" },
        { page, "http://www.example.com/a.gif#x", "http://www.example.com/a.gif" },
        { "http://www.example.com", "a.gif", "http://www.example.com/a.gif" },
        { page, "javascript:show('a.gif')", "" },
        { page, "ftp://www.example.com/a.gif", "" }, // never fetched, so never listed
        { page, "//%%3131/a.gif", "" },              // a host that cannot be named
        { page, "//cdn.example.org/\xe5\x86\x99.gif", "https://cdn.example.org/%e5%86%99.gif" },
        // A page path beyond ASCII is escaped like an absolute reference's,
        // so both ways to name one image give one URL.
        { "http://h/\xe5\x86\x99/index.html", "a.gif", "http://h/%e5%86%99/a.gif" },
        { "http://h/\xe5\x86\x99/index.html", "http://h/\xe5\x86\x99/a.gif", "http://h/%e5%86%99/a.gif" },
        { "", "a.gif", "" },
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(ResolveReference(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
    }
}

TEST(GleanixUrlParts, PageUrlLosesItsFragmentAndIsEscaped)
{
    EXPECT_EQ(PageRequestUrl("http://h/index.html#section"), "http://h/index.html");
    EXPECT_EQ(PageRequestUrl("http://h/my page.html"), "http://h/my%20page.html");
    // Nothing is left once the fragment is cut, so the result is empty rather than a lone "#".
    EXPECT_EQ(PageRequestUrl("#only"), "");
    // A missing scheme is no obstacle: the fragment still goes and the rest is returned unchanged.
    EXPECT_EQ(PageRequestUrl("www.example.com/a#b"), "www.example.com/a");
}

TEST(GleanixUrlParts, LocalNamesHaveNoDot)
{
    EXPECT_TRUE(IsLocalName("localhost"));
    EXPECT_TRUE(IsLocalName("intranet"));
    EXPECT_FALSE(IsLocalName("127.0.0.1"));
    EXPECT_FALSE(IsLocalName("www.example.com"));
}

} // namespace
} // namespace gleanix
