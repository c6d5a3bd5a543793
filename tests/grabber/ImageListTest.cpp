/*
 * Feeds references and HTML fragments to an ImageList, directly or through a PageCollector, and
 * checks which absolute URLs end up in it and in what order. Relative references resolve against
 * the page URL, and the AddResult of a call tells why a reference was kept or turned down. The
 * collector's callback hears only of images that a full list turned down, not of foreign hosts or
 * plain links.
 */
#include "ImageList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PageCollector.h"

namespace gleanix {
namespace {

constexpr const char* kPage = "http://www.example.com/photo/index.html";

TEST(GleanixImageList, ResolvesAndKeepsEachUrlOnce)
{
    ImageList list;
    EXPECT_EQ(list.AddImage("img/a.gif", kPage), AddResult::Added);
    EXPECT_EQ(list.AddImage("http://www.example.com/photo/img/a.gif", kPage), AddResult::Duplicate);
    EXPECT_EQ(list.AddImage("img/a.gif#top", kPage), AddResult::Duplicate);
    EXPECT_EQ(list.AddImage("other/a.gif", kPage), AddResult::Added); // same name, other folder
    EXPECT_EQ(list.AddImage("page2.html", kPage), AddResult::NotImage);
    // The text ends in .gif, so it passes the name check and fails only when it is resolved.
    EXPECT_EQ(list.AddImage("javascript:x.gif", kPage), AddResult::Unresolvable);
    EXPECT_EQ(list.Urls(),
        (std::vector<std::string> { "http://www.example.com/photo/img/a.gif",
            "http://www.example.com/photo/other/a.gif" }));
}

TEST(GleanixImageList, HoldsAtMostAThousandImages)
{
    ImageList list;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(list.AddImage("img" + std::to_string(i) + ".gif", kPage), AddResult::Added);
    }
    EXPECT_EQ(list.AddImage("img1000.gif", kPage), AddResult::ListFull);
    EXPECT_EQ(list.AddImage("img0.gif", kPage), AddResult::ListFull); // the limit is checked first
    // The name check comes even before the limit, so a full list still answers NotImage here.
    EXPECT_EQ(list.AddImage("page.html", kPage), AddResult::NotImage);
    EXPECT_EQ(list.Count(), 1000u);
}

TEST(GleanixPageCollector, CollectsImagesOfThePageHostOnly)
{
    ImageList list;
    std::vector<std::string> refused;
    PageCollector collector(list, "www.example.com", kPage,
        [&](std::string_view reference) { refused.emplace_back(reference); });
    // Two of the images name a foreign host, one with a scheme and one without; both are skipped
    // silently. big.JPG passes whatever its case and keeps that case in the URL.
    collector.Feed("<body background='bg.jpg'><img src=\"http://other.example.org/x.gif\">"
                   "<img src='//cdn.example.org/y.gif'><a href='page2.html'><a href='big.JPG'>"
                   "<img src='http://www.example.com/logo.gif'>");
    EXPECT_EQ(list.Urls(),
        (std::vector<std::string> { "http://www.example.com/photo/bg.jpg", "http://www.example.com/photo/big.JPG",
            "http://www.example.com/logo.gif" }));
    EXPECT_TRUE(refused.empty());
}

TEST(GleanixPageCollector, ReportsEveryImageBeyondTheLimit)
{
    ImageList list;
    std::vector<std::string> refused;
    PageCollector collector(list, "www.example.com", kPage,
        [&](std::string_view reference) { refused.emplace_back(reference); });
    std::string html;
    for (int i = 0; i < 1002; ++i) {
        html += "<img src='i" + std::to_string(i) + ".gif'>";
    }
    html += "<a href='more.html'>";
    collector.Feed(html);
    EXPECT_EQ(list.Count(), 1000u);
    // The callback gets the reference as the page wrote it, not the resolved URL. i0 to i999 fill
    // the list, which leaves two, and more.html is no image.
    EXPECT_EQ(refused, (std::vector<std::string> { "i1000.gif", "i1001.gif" }));
}

} // namespace
} // namespace gleanix
