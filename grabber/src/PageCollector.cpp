/*
 * Filters each quoted value the scanner finds, and stores those that name an image on the page's
 * own host.
 */
#include "PageCollector.h"

#include <utility>

#include "ImageList.h"
#include "UrlParts.h"

namespace gleanix {

PageCollector::PageCollector(ImageList& list, std::string pageHost, std::string pageUrl, FullNotice onFull)
    : list_(list)
    , pageHost_(std::move(pageHost))
    , pageUrl_(std::move(pageUrl))
    , onFull_(std::move(onFull))
    , scanner_([this](std::string_view value) { OnValue(value); })
{
}

void PageCollector::OnValue(std::string_view value)
{
    // A relative reference such as "a/b.gif" names no host and passes the first test.
    if (IsForeignHost(value, pageHost_) || !IsImageName(value)) {
        return;
    }
    if (list_.AddImage(value, pageUrl_) == AddResult::ListFull && onFull_) {
        onFull_(value);
    }
}

} // namespace gleanix
