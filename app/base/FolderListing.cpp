/*
 * Turns a pattern into quick name tests, lists a folder's matching names, and holds them with
 * their selected flags. The listing runs either directly in FolderListing::read or on a worker
 * thread that FolderReader::start creates; both go through ListMatchingFiles. The worker posts its
 * results to the reader's event loop, where they are dropped unless the job's number is still the
 * current one. FolderReader's own fields are touched on its own thread, so they need no lock; the
 * two threads share the Job.
 */
#include "base/FolderListing.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "base/Paths.h"
#include "platform/FileAttributes.h"

namespace pictorn {
namespace {

// On a mismatch the last "*" takes one more character and matching resumes after it. "aab" against
// "*ab": the star first takes nothing, "b" fails against the second "a", the star then takes "a"
// and the rest fits.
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
    // Stars left at the end may stand for nothing, so "a*" matches "a".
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
        // "*.jpg" is kept as ".jpg". A lone "*" leaves an empty suffix, which every name ends
        // with, while "*.*" goes to the wildcards and so demands a dot.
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

namespace {

// The folder's visible files matching the pattern in the listing's order;
// std::nullopt when the folder cannot be read (or the listing was given up).
std::optional<std::vector<QString>> ListMatchingFiles(const QString& folderPath, const QString& pattern,
    ListingProgress* progress)
{
    const FilePatternMatcher matcher(pattern);
    // A pattern such as ";" has no usable piece: the result is an empty success, and the folder is
    // not touched.
    if (matcher.empty())
        return std::vector<QString>();
    return ListVisibleFiles(
        folderPath, [&](const QString& name) { return matcher.matches(name); },
        [](const QString& name) { return name.toCaseFolded(); }, progress);
}

} // namespace

bool FolderListing::read(const QString& folderPath, const QString& pattern)
{
    auto names = ListMatchingFiles(folderPath, pattern, nullptr);
    assign(folderPath, pattern, names ? std::move(*names) : std::vector<QString>());
    // Moving the names out empties the vector but not the optional, so this still tells whether
    // the folder was read.
    return names.has_value();
}

void FolderListing::assign(const QString& folderPath, const QString& pattern, std::vector<QString> names)
{
    folderPath_ = folderPath;
    pattern_ = pattern;
    names_ = std::move(names);
    // One flag per name: selected() and setSelected() index without a check and rely on equal
    // lengths.
    selected_.assign(names_.size(), false);
    currentIndex_ = -1;
}

QString FolderListing::pathOf(int index) const
{
    return JoinPath(folderPath_, name(index));
}

void FolderListing::setAllSelected(bool selected)
{
    std::fill(selected_.begin(), selected_.end(), selected);
}

// One listing's state. The worker holds a plain pointer to it, so jobs_ must keep the Job until
// its thread is joined.
struct FolderReader::Job {
    ListingProgress progress;
    std::atomic<bool> done { false };
    std::thread thread;
};

FolderReader::FolderReader(QObject* parent)
    : QObject(parent)
{
}

FolderReader::~FolderReader()
{
    // Cancelling first lets the running listing stop early. The joins are required: the workers
    // use this object, and destroying a joinable std::thread ends the program.
    abandon();
    for (const auto& job : jobs_)
        job->thread.join();
}

void FolderReader::start(const QString& folder, const QString& pattern, int firstCount)
{
    abandon();
    reapFinished();
    auto job = std::make_shared<Job>();
    // A shared pointer captured by the job's own callback would keep the job alive for good.
    Job* const self = job.get();
    const quint64 id = ++lastId_;
    // The job's callbacks post to this object; a job given up is recognised
    // by its number no longer being the current one's, and delivers nothing.
    job->progress.firstKnown = [this, self, id](std::vector<QString> names) {
        QMetaObject::invokeMethod(
            this,
            [this, id, far = self->progress.eachLookIsARoundTrip(), names = std::move(names)]() mutable {
                if (!current_ || currentId_ != id)
                    return;
                far_ = far;
                if (firstKnown)
                    firstKnown(std::move(names));
            },
            Qt::QueuedConnection);
    };
    // Asked before the thread exists, so that the listing sees the request from its beginning.
    if (firstCount > 0)
        job->progress.askFirst(firstCount);
    job->thread = std::thread([this, self, id, folder, pattern] {
        auto names = ListMatchingFiles(folder, pattern, &self->progress);
        const bool cancelled = self->progress.cancelled();
        // A cancel arriving just after this check still lets the result be posted; the number test
        // on delivery then discards it.
        if (!cancelled) {
            QMetaObject::invokeMethod(
                this,
                [this, id, far = self->progress.eachLookIsARoundTrip(), read = names.has_value(),
                    names = names ? std::move(*names) : std::vector<QString>()]() mutable {
                    if (!current_ || currentId_ != id)
                        return;
                    // Cleared before the callback, so that running() is already false there and
                    // finished may call start() again.
                    current_.reset();
                    far_ = far;
                    reapFinished();
                    if (finished)
                        finished(read, std::move(names));
                },
                Qt::QueuedConnection);
        }
        // Must stay the worker's last step: reapFinished() may join and destroy the job as soon as
        // it sees this.
        self->done.store(true);
    });
    // The thread may have posted already, but queued calls wait for the event loop and so find
    // these fields set.
    current_ = job;
    currentId_ = id;
    jobs_.push_back(std::move(job));
}

void FolderReader::askFirst(int count)
{
    if (current_)
        current_->progress.askFirst(count);
}

void FolderReader::abandon()
{
    if (current_)
        current_->progress.cancel();
    current_.reset();
}

void FolderReader::reapFinished()
{
    // Joining a thread that has said it is done never waits for the disk.
    std::erase_if(jobs_, [this](const std::shared_ptr<Job>& job) {
        // A job that has posted its result but not yet set done stays here until a later start()
        // or the destructor.
        if (job == current_ || !job->done.load())
            return false;
        job->thread.join();
        return true;
    });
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
