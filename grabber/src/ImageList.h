#pragma once

// The images one page refers to, as absolute URLs in the order found.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gleanix {

enum class AddResult {
    Added,
    NotImage,     // the reference does not name a .bmp, .jpg or .gif file
    ListFull,     // the list already holds kMaxImages entries
    Unresolvable, // the reference does not make a URL on this page
    Duplicate,    // the same URL is already listed
};

class ImageList {
public:
    static constexpr std::size_t kMaxImages = 1000;

    // Adds one reference found on the page at pageUrl, made absolute against it.
    AddResult AddImage(std::string_view reference, std::string_view pageUrl);

    const std::vector<std::string>& Urls() const { return urls_; }
    std::size_t Count() const { return urls_.size(); }

private:
    std::vector<std::string> urls_;
};

} // namespace gleanix
