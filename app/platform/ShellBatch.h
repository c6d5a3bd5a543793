#pragma once

// Many single-file shell calls that the user started as one command (copying
// the selection, putting it in the Trash). The shell counts them in one
// progress window whose cancel button stops the rest, and a replace question
// answered "for all" holds for the rest. Calls outside a batch are single
// operations, as before.

#include <cstdint>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QString>

class QProgressDialog;

namespace pictorn {

// The shell's progress windows: a bar runs from 0 to ProgressSteps, and is
// brought up to date (its clicks handled) at most every ProgressRefreshMs.
inline constexpr int ProgressSteps = 1000;
inline constexpr qint64 ProgressRefreshMs = 50;

class ShellBatch {
public:
    // fileCount: how many calls the loop is going to make.
    explicit ShellBatch(int fileCount);
    ~ShellBatch();
    ShellBatch(const ShellBatch&) = delete;
    ShellBatch& operator=(const ShellBatch&) = delete;

    // The shell calls made while an Entry lives belong to the batch. A loop
    // that goes back to the event loop between files enters for each call,
    // so a command the user starts meanwhile stays a single operation.
    class Entry {
    public:
        explicit Entry(ShellBatch& batch);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        ShellBatch* previous_;
    };

    // Tests: while set, a batch shows its window with its first call instead
    // of after half a second, and brings it up to date at every call, so a
    // test sees the window without waiting for it.
    static void ShowWindowAtOnce(bool atOnce);

    // The rest is for the shell's calls (ShellOperations.cpp).

    // The batch of the call being made, if any. While it lives, calls made
    // from the events the call lets through belong to none.
    class Call {
    public:
        Call();
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ShellBatch* batch() const { return batch_; }

    private:
        ShellBatch* batch_;
    };

    // A call begins: title and line describe its operation. False once the
    // batch was cancelled, and for every call after that.
    bool startFile(const QString& title, const QString& line);
    // Bytes of the file in flight; false once the batch was cancelled.
    bool progress(std::int64_t done, std::int64_t total);
    void cancel();
    // The answer given "for all" to the replace question, if any.
    std::optional<bool> replaceForAll() const { return replaceForAll_; }
    void setReplaceForAll(bool replace) { replaceForAll_ = replace; }

private:
    void refresh();

    int fileCount_;
    int started_ = 0;
    double fileDone_ = 0; // the share of the file in flight, 0 to 1
    bool cancelled_ = false;
    std::optional<bool> replaceForAll_;
    QString title_;
    QString line_;
    QElapsedTimer clock_;     // since the batch was opened
    QElapsedTimer refreshed_; // since the last look at the clock and the window
    std::unique_ptr<QProgressDialog> window_;
};

} // namespace pictorn
