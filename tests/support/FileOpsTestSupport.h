#pragma once

// Small helpers shared by the tests of the shell's operations (tests/platform),
// the file commands (tests/fileops) and the saves onto a full disk: file
// contents, a full volume, the batch's progress window, a private Trash and
// another account (their tmpfs volumes are TmpfsMount.h).

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QProgressDialog;

#include "TmpfsMount.h"
#include "platform/Prompt.h"

namespace pictorn::testing {

// Bytes that differ from file to file, so a mixed-up copy is noticed.
QByteArray PatternBytes(qsizetype size, int seed);

// A fast checksum of bytes, for telling whole copies from damaged ones.
quint64 Checksum(const char* data, qint64 size);

// Writes pattern bytes of its own to folder/name (made when missing) and
// returns their checksum.
quint64 WritePatternFile(const QString& folder, const QString& name, qsizetype size, int seed);

// The buttons and captions of a batch's question whether to replace a file.
inline constexpr QMessageBox::StandardButtons BatchButtons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
    | QMessageBox::NoToAll | QMessageBox::Cancel;
extern const ButtonTexts BatchCaptions;

// The same checksum of a file's contents, read in pieces; 0 when it cannot be read.
quint64 FileChecksum(const QString& path);

// Fills the file system that holds folder, with a file named "filler" in it,
// until no more than keepFree bytes are left.
void FillUp(const QString& folder, qint64 keepFree);

// The names in a folder, hidden ones included, sorted.
QStringList EntriesOf(const QString& folder);

// The shell's progress window while it is on screen, or nullptr.
QProgressDialog* VisibleProgressWindow();

// Clicks the window's "キャンセル" button as a user would; false when it has none.
bool ClickCancel(QProgressDialog& window);

// Batches show their progress window with their first call while it lives.
class BatchWindowAtOnce {
public:
    BatchWindowAtOnce();
    ~BatchWindowAtOnce();
    BatchWindowAtOnce(const BatchWindowAtOnce&) = delete;
    BatchWindowAtOnce& operator=(const BatchWindowAtOnce&) = delete;
};

// Points XDG_DATA_HOME at dataHome while it lives, so the Trash is private.
class PrivateTrash {
public:
    explicit PrivateTrash(const QString& dataHome);
    ~PrivateTrash();
    QString filesFolder() const;
    QString infoFolder() const;

private:
    QString dataHome_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// Runs as the unprivileged user "nobody" while it lives (only when started as
// root; otherwise nothing changes). The folders of ownTree become nobody's, so
// it can work in them.
class AsNobody {
public:
    static constexpr uid_t Nobody = 65534;

    explicit AsNobody(const QString& ownTree);
    ~AsNobody();
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool switched_ = false;
    gid_t groups_[64] {};
    int groupCount_ = 0;
};

// Another account at work beside the test: a forked child that repeats one
// step until it is stopped, as "nobody" when the test runs as root (as the
// test's own account otherwise). The step runs in the forked copy of a
// threaded process, so it may only make system calls.
class HostileChild {
public:
    explicit HostileChild(std::function<void()> step);
    ~HostileChild(); // stops the child
    HostileChild(const HostileChild&) = delete;
    HostileChild& operator=(const HostileChild&) = delete;

    bool started() const { return pid_ > 0; }
    bool asAnotherAccount() const { return otherAccount_; }
    // How many steps the child has finished so far.
    long steps() const;
    // Waits until the child has finished more steps than now; false when it
    // does not (it died, or could not change its account).
    bool waitForProgress() const;

private:
    pid_t pid_ = -1;
    bool otherAccount_ = false;
    std::atomic<long>* steps_ = nullptr;
};

} // namespace pictorn::testing
