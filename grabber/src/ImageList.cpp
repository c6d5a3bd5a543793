#include "ImageList.h"

#include <algorithm>
#include <utility>

#include "UrlParts.h"

namespace gleanix {

AddResult ImageList::AddImage(std::string_view reference, std::string_view pageUrl)
{
    if (!IsImageName(reference)) {
        return AddResult::NotImage;
    }
    if (urls_.size() >= kMaxImages) {
        return AddResult::ListFull;
    }
    std::string url = ResolveReference(pageUrl, reference);
    if (url.empty()) {
        return AddResult::Unresolvable;
    }
    // A page rarely lists more than a few hundred images, so a linear search
    // keeps the order without a second index.
    if (std::find(urls_.begin(), urls_.end(), url) != urls_.end()) {
        return AddResult::Duplicate;
    }
    urls_.push_back(std::move(url));
    return AddResult::Added;
}

} // namespace gleanix
