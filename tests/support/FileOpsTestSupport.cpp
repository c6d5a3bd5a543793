/*
 * Makes files with reproducible contents and checksums to compare them by, and sets up the
 * surroundings of file-operation tests. The checksum functions share one mixing step, so a file
 * read in pieces gives the value its bytes gave in memory. Several classes change process-wide
 * state in their constructors and put it back in their destructors, so nested ones must end in
 * reverse order. HostileChild instead forks a process and follows it through a counter in shared
 * memory.
 */
#include "FileOpsTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <new>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ShellBatch.h"

namespace pictorn::testing {

const ButtonTexts BatchCaptions {
    { QMessageBox::Yes, QStringLiteral("はい(&Y)") },
    { QMessageBox::YesToAll, QStringLiteral("すべてはい(&A)") },
    { QMessageBox::No, QStringLiteral("いいえ(&N)") },
    { QMessageBox::NoToAll, QStringLiteral("すべていいえ(&O)") },
    { QMessageBox::Cancel, QStringLiteral("キャンセル(&C)") },
};

quint64 WritePatternFile(const QString& folder, const QString& name, qsizetype size, int seed)
{
    QDir().mkpath(folder);
    const QByteArray bytes = PatternBytes(size, seed);
    QFile file(QDir(folder).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    // Taken from the bytes in memory, so comparing it with FileChecksum also checks what reached
    // the file.
    return Checksum(bytes.constData(), bytes.size());
}
namespace {

quint64 Mix(quint64 hash, quint64 word)
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

// Words of eight bytes, then the bytes of a short tail one by one; pieces
// of a longer run must therefore be multiples of eight bytes but the last.
quint64 AddBytes(quint64 hash, const char* data, qint64 size)
{
    qint64 i = 0;
    // A run of 20 bytes goes in as two words and then four single bytes.
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        hash = Mix(hash, word);
    }
    for (; i < size; ++i)
        hash = Mix(hash, static_cast<unsigned char>(data[i]));
    return hash;
}

} // namespace

quint64 Checksum(const char* data, qint64 size)
{
    // Mix(0, 0) is 0, so zero bytes leave the hash at 0 however many there are; mixing in the size
    // tells such runs apart.
    return Mix(AddBytes(0, data, size), static_cast<quint64>(size));
}

quint64 FileChecksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The piece size, 1 MiB, is a multiple of eight, which keeps the word boundaries where
    // Checksum has them.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    quint64 hash = 0;
    qint64 total = 0;
    for (;;) {
        // QFile fills the piece unless the file ends first.
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            return 0;
        hash = AddBytes(hash, piece.constData(), got);
        total += got;
        // A file of exactly 1 MiB takes a second read of 0 bytes, which leaves the hash as it was.
        if (got < piece.size())
            break;
    }
    return Mix(hash, static_cast<quint64>(total));
}

QByteArray PatternBytes(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2166136261u ^ static_cast<quint32>(seed);
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

QStringList EntriesOf(const QString& folder)
{
    // System adds what Qt otherwise leaves out, such as FIFOs and dangling links, so leftovers of
    // these kinds show too.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void FillUp(const QString& folder, qint64 keepFree)
{
    struct statvfs info {};
    ASSERT_EQ(::statvfs(QFile::encodeName(folder).constData(), &info), 0);
    // f_bavail counts the blocks an unprivileged user may still take, in units of f_frsize.
    const qint64 free = static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'f');
    // With 200 KiB free and 50 to keep, this writes 64, 64 and 22 KiB. When less than keepFree is
    // left already, the filler stays empty.
    for (qint64 left = free - keepFree; left > 0; left -= block.size())
        filler.write(block.constData(), std::min<qint64>(left, block.size()));
    filler.close();
}

QProgressDialog* VisibleProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QProgressDialog*>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

BatchWindowAtOnce::BatchWindowAtOnce()
{
    ShellBatch::ShowWindowAtOnce(true);
}

BatchWindowAtOnce::~BatchWindowAtOnce()
{
    ShellBatch::ShowWindowAtOnce(false);
}

bool ClickCancel(QProgressDialog& window)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("キャンセル") && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Whether the variable was set is kept apart from its value, since qgetenv gives an empty array
// both for an unset and for an empty one.
PrivateTrash::PrivateTrash(const QString& dataHome)
    : dataHome_(dataHome)
    , previous_(qgetenv("XDG_DATA_HOME"))
    , hadPrevious_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    QDir().mkpath(dataHome);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
}

PrivateTrash::~PrivateTrash()
{
    if (hadPrevious_)
        qputenv("XDG_DATA_HOME", previous_);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString PrivateTrash::filesFolder() const
{
    return dataHome_ + QStringLiteral("/Trash/files");
}

QString PrivateTrash::infoFolder() const
{
    return dataHome_ + QStringLiteral("/Trash/info");
}

AsNobody::AsNobody(const QString& ownTree)
{
    // Without root there is nothing to switch; switched_ stays false and the destructor leaves the
    // process alone.
    if (::geteuid() != 0) {
        ok_ = true;
        return;
    }
    QDirIterator it(ownTree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    bool owned = ::chown(QFile::encodeName(ownTree).constData(), Nobody, Nobody) == 0;
    // lchown changes a link itself and not its target. The call stands before owned, so it still
    // runs for the remaining entries after one has failed.
    while (it.hasNext())
        owned = ::lchown(QFile::encodeName(it.next()).constData(), Nobody, Nobody) == 0 && owned;
    // Saved before setgroups empties the list, for the destructor to restore.
    groupCount_ = ::getgroups(static_cast<int>(std::size(groups_)), groups_);
    // Groups go first, because giving up the effective user id also gives up the right to change
    // them. The saved ids stay 0, which is what lets the destructor return to root.
    ok_ = owned && ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, 0) == 0
        && ::setresuid(Nobody, Nobody, 0) == 0;
    // Set even when a step above failed, so a partial switch is undone as well.
    switched_ = true;
}

// Regains the user id first, because restoring the groups needs root's rights again.
AsNobody::~AsNobody()
{
    if (!switched_)
        return;
    // Back to root; nothing else in this process could go on otherwise.
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0
        || ::setgroups(static_cast<size_t>(std::max(groupCount_, 0)), groups_) != 0)
        std::abort();
}

HostileChild::HostileChild(std::function<void()> step)
{
    // Shared memory, because after the fork an ordinary counter would be a separate copy in each
    // process.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1,
        0);
    if (shared == MAP_FAILED)
        return;
    steps_ = new (shared) std::atomic<long>(0);
    otherAccount_ = ::geteuid() == 0;
    pid_ = ::fork();
    // The parent leaves here, also with -1 when fork failed, and started() is then false.
    if (pid_ != 0)
        return;
    // Unlike AsNobody this gives up the saved ids too, so the child cannot become root again.
    if (otherAccount_
        && (::setgroups(0, nullptr) != 0 || ::setresgid(AsNobody::Nobody, AsNobody::Nobody, AsNobody::Nobody) != 0
            || ::setresuid(AsNobody::Nobody, AsNobody::Nobody, AsNobody::Nobody) != 0))
        ::_exit(1);
    // The child never leaves this loop, so it runs neither the rest of the test nor any
    // destructor. A step is counted only after it has finished.
    for (;;) {
        step();
        steps_->fetch_add(1);
    }
}

HostileChild::~HostileChild()
{
    // Killed and then reaped, so that no zombie process remains.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (steps_)
        ::munmap(steps_, sizeof(std::atomic<long>));
}

long HostileChild::steps() const
{
    return steps_ ? steps_->load() : 0;
}

bool HostileChild::waitForProgress() const
{
    const long before = steps();
    // A liveness guard only: a running child takes microseconds per step.
    for (int wait = 0; wait < 10000 && pid_ > 0; ++wait) {
        if (steps() > before)
            return true;
        // Zeroed because waitid also returns 0 when the child has not ended; si_pid then stays 0
        // and the wait goes on, for about ten seconds at most.
        siginfo_t ended {};
        // Looked at without reaping it, so the destructor still can.
        if (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid_)
            return false;
        ::usleep(1000);
    }
    return false;
}

} // namespace pictorn::testing
