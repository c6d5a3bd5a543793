#include "platform/ShellOperations.h"

#include <cerrno>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

#include "platform/FileTransfer.h"
#include "platform/Prompt.h"
#include "platform/ShellBatch.h"
#include "platform/Trash.h"

namespace pictorn {
namespace {

QString Clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString NameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// Taken also by a symbolic link whose target is missing.
bool NameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString ErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き領域が不足しています。");
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが拒否されました。");
    case EROFS: return QStringLiteral("ディスクは書き込み禁止になっています。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case EEXIST: return QStringLiteral("同じ名前のファイルまたはフォルダが既に存在します。");
    case ENAMETOOLONG: return QStringLiteral("名前が長すぎます。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルは使用中です。");
    case ENOTEMPTY: return QStringLiteral("フォルダが空ではありません。");
    case EISDIR:
    case ENOTDIR: return QStringLiteral("ファイルとフォルダを取り違えています。");
    case EIO: return QStringLiteral("読み書きのエラーが発生しました。");
    default: return QStringLiteral("エラーが発生しました（エラー番号 %1）。").arg(error);
    }
}

struct OperationTexts {
    QString title;    // of the shell's windows
    QString verb;     // "コピー" / "移動"
    QString progress; // the progress window's line
};

OperationTexts TextsFor(ShellOperation operation)
{
    switch (operation) {
    case ShellOperation::Move:
        return { QStringLiteral("ファイルの移動"), QStringLiteral("移動"), QStringLiteral("移動しています...") };
    case ShellOperation::Delete:
        return { QStringLiteral("ファイルの削除"), QStringLiteral("削除"), QStringLiteral("削除しています...") };
    case ShellOperation::Rename: return { QStringLiteral("名前の変更"), QStringLiteral("名前を変更"), QString() };
    case ShellOperation::Copy: break;
    }
    return { QStringLiteral("ファイルのコピー"), QStringLiteral("コピー"), QStringLiteral("コピーしています...") };
}

// Errors that will meet every following file of a batch as well: the disk is
// full or read-only (the Trash's volume has no Trash for any of them either).
bool RepeatsForTheRest(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == NoUsableTrash;
}

// The captions of an error box in a batch that offers to stop the rest.
const ButtonTexts& StopBatchCaptions()
{
    static const ButtonTexts captions {
        { QMessageBox::Ok, QStringLiteral("OK") },
        { QMessageBox::Cancel, QStringLiteral("キャンセル") },
    };
    return captions;
}

// The answers of the replace question in a batch.
constexpr QMessageBox::StandardButtons BatchReplaceButtons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
    | QMessageBox::NoToAll | QMessageBox::Cancel;

class ShellSession {
public:
    // batch: the batch the call belongs to, or nullptr for a single operation.
    ShellSession(const ShellOpRequest& request, ShellBatch* batch)
        : request_(request)
        , texts_(TextsFor(request.operation))
        , batch_(batch)
    {
    }

    bool flag(int mask) const { return (request_.flags & mask) != 0; }

    // A failure the shell reports itself: "「name」を<verb>できません: reason".
    // In a batch, a failure that will repeat for every following file offers
    // to stop the rest, so a full disk is not reported once per file.
    int fail(const QString& path, const QString& reason, int result = ShellFailed, bool repeatsForTheRest = false) const
    {
        QString text = request_.operation == ShellOperation::Rename
            ? QStringLiteral("「%1」の名前を変更できません: %2").arg(NameOf(path), reason)
            : QStringLiteral("「%1」を%2できません: %3").arg(NameOf(path), texts_.verb, reason);
        if (!batch_ || !repeatsForTheRest) {
            CurrentPrompt().message(request_.owner, text, QMessageBox::Ok, QMessageBox::Ok, texts_.title,
                QMessageBox::Warning);
            return result;
        }
        text += QStringLiteral("\n\n［キャンセル］を押すと、残りのファイルの%1を中止します。").arg(texts_.verb);
        if (CurrentPrompt().message(request_.owner, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                texts_.title, QMessageBox::Warning, StopBatchCaptions())
            == QMessageBox::Cancel)
            batch_->cancel();
        return result;
    }

    // True when the user agrees, or when no confirmation was asked for.
    bool confirm(const QString& question) const
    {
        if (flag(FofNoConfirmation))
            return true;
        return CurrentPrompt().message(request_.owner, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                   texts_.title, QMessageBox::Question)
            == QMessageBox::Yes;
    }

    // True when the missing target folder may be made. In a batch the
    // question also offers to stop the rest: the folder is missing for every
    // following file as well.
    bool confirmCreate(const QString& folder) const
    {
        const QString question = QStringLiteral("フォルダ「%1」は存在しません。\n作成しますか？").arg(folder);
        if (!batch_ || flag(FofNoConfirmation))
            return confirm(question);
        switch (
            CurrentPrompt().message(request_.owner, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::No, texts_.title, QMessageBox::Question, CreateFolderCaptions())) {
        case QMessageBox::Yes: return true;
        case QMessageBox::Cancel: batch_->cancel(); return false;
        default: return false;
        }
    }

    // True when the existing target may be replaced. In a batch the question
    // also offers answers for the rest of it and a cancel of the rest.
    bool confirmReplace(const QString& target) const
    {
        const QString question = QStringLiteral("「%1」は既に存在します。\n置き換えますか？").arg(target);
        if (!batch_ || flag(FofNoConfirmation))
            return confirm(question);
        if (const std::optional<bool> forAll = batch_->replaceForAll())
            return *forAll;
        switch (CurrentPrompt().message(request_.owner, question, BatchReplaceButtons, QMessageBox::No, texts_.title,
            QMessageBox::Question, BatchReplaceCaptions())) {
        case QMessageBox::YesToAll: batch_->setReplaceForAll(true); return true;
        case QMessageBox::Yes: return true;
        case QMessageBox::NoToAll: batch_->setReplaceForAll(false); return false;
        case QMessageBox::Cancel: batch_->cancel(); return false;
        default: return false;
        }
    }

    const ShellOpRequest& request() const { return request_; }
    const OperationTexts& texts() const { return texts_; }
    ShellBatch* batch() const { return batch_; }

private:
    const ShellOpRequest& request_;
    OperationTexts texts_;
    ShellBatch* batch_;
};

// The progress window's line; a simple progress names no file.
QString ProgressLine(const ShellSession& session, const QString& source)
{
    return session.flag(FofSimpleProgress) ? session.texts().progress
                                           : QStringLiteral("「%1」を%2").arg(NameOf(source), session.texts().progress);
}

// The shell's progress window; it appears only when an operation takes a
// while, and its cancel button stops the operation. In a batch the batch's
// window shows the progress instead.
class ProgressWindow {
public:
    ProgressWindow(const ShellSession& session, const QString& source, std::int64_t total)
        : total_(total)
        , batch_(session.batch())
    {
        if (batch_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        dialog_ = std::make_unique<QProgressDialog>(ProgressLine(session, source), QStringLiteral("キャンセル"), 0,
            ProgressSteps, session.request().owner);
        dialog_->setWindowTitle(session.texts().title);
        dialog_->setMinimumDuration(1000);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setValue(0);
        clock_.start();
    }

    bool update(std::int64_t done)
    {
        if (batch_)
            return batch_->progress(done, total_);
        if (!dialog_)
            return true;
        if (clock_.elapsed() < ProgressRefreshMs)
            return !dialog_->wasCanceled();
        clock_.restart();
        const int step = total_ > 0
            ? static_cast<int>(std::min<std::int64_t>(ProgressSteps, done * ProgressSteps / total_))
            : 0;
        dialog_->setValue(step);
        if (!dialog_->isModal())
            QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    std::int64_t total_;
    ShellBatch* batch_;
};

// Renames from into to; on a taken name, with rename-on-collision, the next free "name (n)".
TransferStatus PlaceAt(const QString& from, QString& to, bool replace, bool renameOnCollision)
{
    for (int attempt = 0;; ++attempt) {
        const TransferStatus status = PlaceFile(from, to, replace);
        if (status.ok() || status.error != EEXIST || !renameOnCollision || attempt >= 100)
            return status;
        to = CollisionFreeName(to);
    }
}

// Why a copy failed; a failure inside a folder names the entry it met.
QString TransferFailure(const TransferStatus& status, const QString& source)
{
    const QString prefix = source.endsWith(u'/') ? source : source + u'/';
    if (status.failedPath.startsWith(prefix))
        return QStringLiteral("「%1」: %2").arg(status.failedPath.mid(prefix.size()), ErrorText(status.error));
    return ErrorText(status.error);
}

int Transfer(const ShellSession& session)
{
    const ShellOpRequest& request = session.request();
    const bool move = request.operation == ShellOperation::Move;
    const QString source = Clean(request.source);
    if (request.destination.trimmed().isEmpty())
        return session.fail(source, QStringLiteral("コピー先が指定されていません。"), ShellBadName);
    QString target = Clean(request.destination);

    // A symbolic link is copied and moved as the link, never as what it points to.
    const PathInfo from = InspectPath(source);
    if (!from.exists)
        return session.fail(source, ErrorText(ENOENT));

    const QString targetFolder = QFileInfo(target).absolutePath();
    // Compared by device and inode up the target's real ancestors, so a
    // symbolic link into the source is seen through; nothing is made before.
    const auto intoItself = [&] {
        return session.fail(source,
            QStringLiteral("%1先のフォルダは%1元のフォルダの中にあります。").arg(session.texts().verb),
            ShellTargetInside);
    };
    if (from.isFolder && (target.startsWith(source + u'/') || FolderLiesWithin(targetFolder, from)))
        return intoItself();
    // A failure that will meet every following file too: the disk is full or
    // read-only, or the target folder is gone.
    const auto failWith = [&](const TransferStatus& status) {
        const bool repeats = RepeatsForTheRest(status.error)
            || (status.error == ENOENT && !QFileInfo(targetFolder).isDir());
        return session.fail(source, TransferFailure(status, source), ShellFailed, repeats);
    };

    if (!QFileInfo(targetFolder).isDir()) {
        if (NameTaken(targetFolder))
            return session.fail(source, ErrorText(ENOTDIR));
        if (!session.confirmCreate(targetFolder))
            return ShellCancelled;
        errno = 0;
        // A folder that cannot be made now cannot be made for the next file either.
        if (!QDir().mkpath(targetFolder))
            return session.fail(source, ErrorText(errno != 0 ? errno : EACCES), ShellFailed, true);
    }

    bool replace = false;
    const PathInfo to = InspectPath(target);
    if (to.exists) {
        const bool same = to.device == from.device && to.inode == from.inode;
        if (same && (move || !session.flag(FofRenameOnCollision)))
            return session.fail(source, QStringLiteral("%1元と%1先が同じファイルです。").arg(session.texts().verb),
                ShellSameFile);
        if (session.flag(FofRenameOnCollision)) {
            target = CollisionFreeName(target);
        } else if (from.isFolder || to.isFolder) {
            return session.fail(source, ErrorText(EEXIST), ShellNameTaken);
        } else {
            if (!session.confirmReplace(target))
                return ShellCancelled;
            replace = true;
        }
    } else if (NameTaken(target) && !session.flag(FofRenameOnCollision)) {
        return session.fail(source, ErrorText(EEXIST), ShellNameTaken);
    }

    const bool renameOnCollision = session.flag(FofRenameOnCollision);
    if (move) {
        // Within one file system a move is a rename, which cannot lose anything.
        const TransferStatus renamed = PlaceAt(source, target, replace, renameOnCollision);
        if (renamed.ok())
            return 0;
        if (renamed.error != EXDEV)
            return failWith(renamed);
    }

    ProgressWindow progress(session, source, TreeSize(source));
    CopyOptions options;
    options.verify = move;
    options.durable = replace;
    options.progress = [&progress](std::int64_t done) { return progress.update(done); };
    const QString targetName = QFileInfo(target).fileName();
    PartFile part;
    TransferStatus status = from.isFolder ? CopyTreeToTemporary(source, targetFolder, targetName, options, part)
                                          : CopyFileToTemporary(source, targetFolder, targetName, options, part);
    if (status.cancelled)
        return ShellCancelled;
    if (status.intoItself)
        return intoItself();
    if (!status.ok())
        return failWith(status);

    status = PlaceAt(part.path(), target, replace, renameOnCollision);
    if (!status.ok()) {
        RemovePath(part.path());
        return failWith(status);
    }
    part.release();
    if (!move)
        return 0;

    status = RemovePath(source);
    // A source that somebody removed meanwhile leaves the complete, verified
    // copy as the one place the file is in; taking that back would lose it.
    if (status.error == ENOENT && !InspectPath(source).exists)
        return 0;
    if (!status.ok()) {
        // The source stays where it was; a file's verified copy is taken back
        // so that the file is in one place only.
        if (!from.isFolder && !replace)
            RemovePath(target);
        return failWith(status);
    }
    return 0;
}

int Delete(const ShellSession& session)
{
    const QString source = Clean(session.request().source);
    const PathInfo from = InspectPath(source);
    if (!from.exists)
        return session.fail(source, ErrorText(ENOENT));
    const bool toTrash = session.flag(FofAllowUndo);
    const QString question = from.isFolder
        ? (toTrash ? QStringLiteral("フォルダ「%1」とその内容をすべてごみ箱に移動しますか？")
                   : QStringLiteral("フォルダ「%1」とその内容をすべて完全に削除しますか？"))
        : (toTrash ? QStringLiteral("「%1」をごみ箱に移動しますか？") : QStringLiteral("「%1」を完全に削除しますか？"));
    if (!session.confirm(question.arg(NameOf(source))))
        return ShellCancelled;
    if (toTrash) {
        int error = 0;
        if (!MoveToTrash(source, &error)) {
            // A rename across file systems refused means the file's volume has
            // no Trash of its own that we could use: the file stays where it is.
            if (error == EXDEV)
                error = NoUsableTrash;
            return session.fail(source,
                QStringLiteral("ごみ箱に移動できません。")
                    + (error == NoUsableTrash ? QStringLiteral("このドライブではごみ箱を使えません。")
                                              : ErrorText(error)),
                ShellFailed, RepeatsForTheRest(error));
        }
        return 0;
    }
    const TransferStatus status = RemovePath(source);
    return status.ok() ? 0
                       : session.fail(source, ErrorText(status.error), ShellFailed, RepeatsForTheRest(status.error));
}

int Rename(const ShellSession& session)
{
    const ShellOpRequest& request = session.request();
    const QString source = Clean(request.source);
    const PathInfo from = InspectPath(source);
    if (!from.exists)
        return session.fail(source, ErrorText(ENOENT));

    // A rename stays in the source's folder: a separator in the new name would
    // quietly move the file somewhere else.
    const QString folder = QFileInfo(source).absolutePath();
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!request.destination.startsWith(prefix))
        return session.fail(source, QStringLiteral("名前の変更では別のフォルダに移動できません。"), ShellBadName);
    const QString name = request.destination.mid(prefix.size());
    if (name.contains(u'/'))
        return session.fail(source, QStringLiteral("名前に「/」は使えません。"), ShellBadName);
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || name.contains(QChar(0)))
        return session.fail(source, QStringLiteral("名前が正しくありません。"), ShellBadName);

    QString target = prefix + name;
    if (target == source)
        return 0;
    const PathInfo to = InspectPath(target);
    const bool sameEntry = to.exists && to.device == from.device && to.inode == from.inode;
    if (!sameEntry && NameTaken(target)) {
        if (!session.flag(FofRenameOnCollision))
            return session.fail(source, ErrorText(EEXIST), ShellNameTaken);
        target = CollisionFreeName(target);
    }
    // Where case is ignored the new name is the same entry: a plain rename changes its case.
    const TransferStatus status = PlaceAt(source, target, sameEntry, session.flag(FofRenameOnCollision));
    if (status.ok())
        return 0;
    return session.fail(source, ErrorText(status.error), status.error == EEXIST ? ShellNameTaken : ShellFailed);
}

} // namespace

QString CollisionFreeName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString fileName = info.fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const bool splitExtension = dot > 0 && !info.isDir();
    const QString base = splitExtension ? fileName.left(dot) : fileName;
    const QString extension = splitExtension ? fileName.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = QDir(folder).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
        if (!NameTaken(candidate))
            return candidate;
    }
}

int RunShellOperation(const ShellOpRequest& request)
{
    const ShellBatch::Call call;
    const ShellSession session(request, call.batch());
    // A cancelled batch answers no for every file that is left, asking nothing.
    ShellBatch* batch = session.batch();
    if (batch && !batch->startFile(session.texts().title, ProgressLine(session, request.source)))
        return ShellCancelled;
    switch (request.operation) {
    case ShellOperation::Copy:
    case ShellOperation::Move: return Transfer(session);
    case ShellOperation::Delete: return Delete(session);
    case ShellOperation::Rename: return Rename(session);
    }
    return ShellFailed;
}

// The captions carry their keys in the form of the toolkit's own Japanese
// buttons ("はい(&Y)"), so a question is answered by typing the letter.
const ButtonTexts& CreateFolderCaptions()
{
    static const ButtonTexts captions {
        { QMessageBox::Yes, QStringLiteral("はい(&Y)") },
        { QMessageBox::No, QStringLiteral("いいえ(&N)") },
        { QMessageBox::Cancel, QStringLiteral("キャンセル(&C)") },
    };
    return captions;
}

const ButtonTexts& BatchReplaceCaptions()
{
    static const ButtonTexts captions {
        { QMessageBox::Yes, QStringLiteral("はい(&Y)") },
        { QMessageBox::YesToAll, QStringLiteral("すべてはい(&A)") },
        { QMessageBox::No, QStringLiteral("いいえ(&N)") },
        { QMessageBox::NoToAll, QStringLiteral("すべていいえ(&O)") },
        { QMessageBox::Cancel, QStringLiteral("キャンセル(&C)") },
    };
    return captions;
}

} // namespace pictorn
