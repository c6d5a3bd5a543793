#include "base/FolderListing.h"

#include <algorithm>

#include "base/Paths.h"
#include "platform/FileAttributes.h"

namespace pictorn {
namespace {

bool WildcardMatch(QStringView name, QStringView wildcard)
{
    // Iterative matching with one back-track point for the last "*".
    qsizetype n = 0, w = 0, starW = -1, starN = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && (wildcard[w] == u'?' || wildcard[w].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++w;
        } else if (w < wildcard.size() && wildcard[w] == u'*') {
            starW = w++;
            starN = n;
        } else if (starW >= 0) {
            w = starW + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (w < wildcard.size() && wildcard[w] == u'*')
        ++w;
    return w == wildcard.size();
}

} // namespace

FilePatternMatcher::FilePatternMatcher(const QString& pattern)
{
    for (const QString& piece : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString wildcard = piece.trimmed();
        if (wildcard.isEmpty())
            continue;
        const QStringView rest = QStringView(wildcard).mid(1);
        if (wildcard.startsWith(u'*') && !rest.contains(u'*') && !rest.contains(u'?'))
            suffixes_ << rest.toString();
        else
            wildcards_ << wildcard;
    }
}

bool FilePatternMatcher::matches(QStringView name) const
{
    for (const QString& suffix : suffixes_) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return std::any_of(wildcards_.begin(), wildcards_.end(),
        [&](const QString& wildcard) { return WildcardMatch(name, wildcard); });
}

bool FolderListing::read(const QString& folderPath, const QString& pattern)
{
    folderPath_ = folderPath;
    pattern_ = pattern;
    names_.clear();
    selected_.clear();
    currentIndex_ = -1;

    const FilePatternMatcher matcher(pattern);
    if (matcher.empty())
        return true;

    auto names = ListVisibleFiles(
        folderPath, [&](const QString& name) { return matcher.matches(name); },
        [](const QString& name) { return name.toCaseFolded(); });
    if (!names)
        return false;
    names_ = std::move(*names);
    selected_.assign(names_.size(), false);
    return true;
}

QString FolderListing::pathOf(int index) const
{
    return JoinPath(folderPath_, name(index));
}

void FolderListing::setAllSelected(bool selected)
{
    std::fill(selected_.begin(), selected_.end(), selected);
}

std::vector<int> FolderListing::selectedIndexes() const
{
    std::vector<int> indexes;
    for (size_t i = 0; i < selected_.size(); ++i) {
        if (selected_[i])
            indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

} // namespace pictorn
