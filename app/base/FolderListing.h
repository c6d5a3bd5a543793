#pragma once

// The current folder's image files as the file list holds them: names sorted
// without regard to case, each with a selected flag.

#include <vector>

#include <QString>
#include <QStringList>

namespace pictorn {

class FolderListing {
public:
    // Re-reads the folder; every selected flag is cleared. A folder that
    // cannot be read gives an empty listing and false.
    bool read(const QString& folderPath, const QString& pattern);

    const QString& folderPath() const { return folderPath_; }
    const QString& pattern() const { return pattern_; }
    int count() const { return static_cast<int>(names_.size()); }
    const QString& name(int index) const { return names_[static_cast<size_t>(index)]; }
    // The folder path and the entry's name joined by one separator.
    QString pathOf(int index) const;

    bool selected(int index) const { return selected_[static_cast<size_t>(index)]; }
    void setSelected(int index, bool selected) { selected_[static_cast<size_t>(index)] = selected; }
    void setAllSelected(bool selected);
    std::vector<int> selectedIndexes() const;

    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index) { currentIndex_ = index; }

private:
    QString folderPath_;
    QString pattern_;
    std::vector<QString> names_;
    std::vector<bool> selected_;
    int currentIndex_ = -1;
};

// The ";"-separated wildcards of a file pattern ("*" and "?"), matched
// against names without regard to case. An empty pattern matches nothing.
class FilePatternMatcher {
public:
    explicit FilePatternMatcher(const QString& pattern);
    bool matches(QStringView name) const;
    bool empty() const { return suffixes_.isEmpty() && wildcards_.isEmpty(); }

private:
    QStringList suffixes_;  // "*.JPG" and the like, kept as ".JPG": the common case, checked quickly
    QStringList wildcards_; // everything else
};

} // namespace pictorn
