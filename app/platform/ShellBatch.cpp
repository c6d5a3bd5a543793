/*
 * Keeps track of the batch a shell call belongs to and shows one progress window for all its
 * files. An Entry puts its batch into a file-wide pointer; a Call takes it out for its own
 * lifetime and then puts it back. startFile and progress update the window and let waiting events
 * run, so a click on cancel can arrive in the middle of either and turn its answer to false.
 */
#include "platform/ShellBatch.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QProgressDialog>

namespace pictorn {
namespace {

// The batch of the innermost Entry; none while one of its calls runs.
ShellBatch* entered = nullptr;

// A batch done sooner than this shows no window at all.
constexpr qint64 ShowAfterMs = 500;
bool windowAtOnce = false;

} // namespace

ShellBatch::ShellBatch(int fileCount)
    : fileCount_(std::max(fileCount, 0))
{
    clock_.start();
}

ShellBatch::~ShellBatch() = default;

// Keeps the outer batch for the destructor to restore, so entries may nest but must end in reverse
// order.
ShellBatch::Entry::Entry(ShellBatch& batch)
    : previous_(std::exchange(entered, &batch))
{
}

ShellBatch::Entry::~Entry()
{
    entered = previous_;
}

ShellBatch::Call::Call()
    : batch_(std::exchange(entered, nullptr))
{
}

ShellBatch::Call::~Call()
{
    entered = batch_;
}

void ShellBatch::ShowWindowAtOnce(bool atOnce)
{
    windowAtOnce = atOnce;
}

void ShellBatch::cancel()
{
    // Never reset, so the batch stays cancelled. The window is only hidden, because its own signal
    // may be what led here.
    cancelled_ = true;
    if (window_)
        window_->hide();
}

bool ShellBatch::startFile(const QString& title, const QString& line)
{
    if (cancelled_)
        return false;
    ++started_;
    fileDone_ = 0;
    title_ = title;
    line_ = line;
    refresh();
    // Asked again because refresh may have handled a cancel click.
    return !cancelled_;
}

bool ShellBatch::progress(std::int64_t done, std::int64_t total)
{
    if (cancelled_)
        return false;
    // An unknown total (zero or less) counts as nothing done.
    fileDone_ = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 0.0;
    refresh();
    return !cancelled_;
}

void ShellBatch::refresh()
{
    // Without a QApplication no widget can be made, so the batch only counts.
    if (cancelled_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!windowAtOnce && refreshed_.isValid() && refreshed_.elapsed() < ProgressRefreshMs)
        return;
    // Restarted even when the window is not due yet, which limits how often that is checked.
    refreshed_.start();
    if (!window_) {
        if (!windowAtOnce && clock_.elapsed() < ShowAfterMs)
            return;
        window_ = std::make_unique<QProgressDialog>(QString(), QStringLiteral("キャンセル"), 0, ProgressSteps);
        // Otherwise the dialog would reset and hide itself on reaching its maximum.
        window_->setAutoClose(false);
        window_->setAutoReset(false);
        window_->setMinimumDuration(0);
        // The cancel button, the window's close button and Esc all stop the batch.
        QObject::connect(window_.get(), &QProgressDialog::canceled, window_.get(), [this] { cancel(); });
        QObject::connect(window_.get(), &QDialog::rejected, window_.get(), [this] { cancel(); });
    }
    // More calls than announced raise the count, so the tally never reads 5 / 4.
    const int count = std::max(started_, fileCount_);
    const QString tally = QStringLiteral("%1 / %2").arg(started_).arg(count);
    window_->setWindowTitle(title_);
    window_->setLabelText(line_.isEmpty() ? tally : line_ + u'\n' + tally);
    // The file in flight counts by its share: the third of 4, half done, gives (2 + 0.5) / 4 =
    // 0.625, or step 625.
    const double share = count > 0 ? (std::max(started_ - 1, 0) + fileDone_) / count : 0.0;
    window_->setValue(std::clamp(static_cast<int>(share * ProgressSteps), 0, ProgressSteps));
    window_->show();
    QCoreApplication::processEvents();
}

} // namespace pictorn
