#pragma once

// Feeds a page through the scanner and puts every image reference that passes
// the tests into the image list.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "HtmlScanner.h"

namespace gleanix {

class ImageList;

class PageCollector {
public:
    // Told about each image that no longer fits into the full list.
    using FullNotice = std::function<void(std::string_view reference)>;

    PageCollector(ImageList& list, std::string pageHost, std::string pageUrl, FullNotice onFull);

    // The URL the page was finally read from (after redirects); relative
    // references resolve against it.
    void SetPageUrl(std::string pageUrl) { pageUrl_ = std::move(pageUrl); }

    void Feed(const char* data, std::size_t size) { scanner_.Feed(data, size); }
    void Feed(std::string_view text) { scanner_.Feed(text); }

private:
    void OnValue(std::string_view value);

    ImageList& list_;
    std::string pageHost_;
    std::string pageUrl_;
    FullNotice onFull_;
    HtmlScanner scanner_;
};

} // namespace gleanix
