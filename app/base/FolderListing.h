#pragma once

// The current folder's image files as the file list holds them: names sorted
// without regard to case, each with a selected flag.

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

namespace pictorn {

class FolderListing {
public:
    // Re-reads the folder; every selected flag is cleared. A folder that
    // cannot be read gives an empty listing and false.
    bool read(const QString& folderPath, const QString& pattern);
    // Takes names listed elsewhere (FolderReader); every selected flag is cleared.
    void assign(const QString& folderPath, const QString& pattern, std::vector<QString> names);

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

class ListingProgress;

// Lists folders on a thread of its own, so that a slow disk never holds up
// the caller's thread. A listing can be given up at any moment: what it finds
// afterwards is never delivered. Results arrive through the caller's event
// loop, on the thread the reader belongs to.
class FolderReader final : public QObject {
    Q_OBJECT
public:
    explicit FolderReader(QObject* parent = nullptr);
    // Gives up the listing still running and waits for its threads.
    ~FolderReader() override;

    // Starts listing the folder with the pattern; a listing still running is
    // given up. firstCount > 0 asks for the first visible names early.
    void start(const QString& folder, const QString& pattern, int firstCount);
    // Asks the running listing for its first visible names (once per listing).
    void askFirst(int count);
    // Gives up the running listing.
    void abandon();
    bool running() const { return current_ != nullptr; }
    // Whether each look at a file of the folder last delivered costs a round
    // trip (a network or FUSE file system).
    bool folderIsFar() const { return far_; }

    // The first names asked for (the folder's first page), before the rest
    // of the folder is checked.
    std::function<void(std::vector<QString> names)> firstKnown;
    // The whole listing; read is false for a folder that cannot be read.
    std::function<void(bool read, std::vector<QString> names)> finished;

private:
    struct Job;
    void reapFinished();

    std::shared_ptr<Job> current_;
    quint64 currentId_ = 0;
    bool far_ = false;
    quint64 lastId_ = 0;
    std::vector<std::shared_ptr<Job>> jobs_; // running or given up, joined once done
};

} // namespace pictorn
