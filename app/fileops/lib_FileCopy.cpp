/*
 * The four entry points differ only in the operation they name; all pass through Run, which checks
 * the source first, then returns the platform layer's result unchanged.
 */
#include "fileops/lib_FileCopy.h"

#include <exception>

#include "platform/FileTransfer.h"

namespace pictorn {
namespace {

int Run(QWidget* owner, ShellOperation operation, const QString& source, const QString& destination, int flags)
{
    // The source check sits inside the try too, so an exception from either step becomes a code.
    try {
        // A symbolic link exists as itself, whether what it names exists or not.
        if (source.isEmpty() || !InspectPath(source).exists)
            return ShellSourceMissing;
        return RunShellOperation({ owner, operation, source, destination, flags });
    } catch (const std::exception&) {
        // Only exceptions derived from std::exception stop here; others reach the caller.
        return ShellUnexpected;
    }
}

} // namespace

int ShellCopy(QWidget* owner, const QString& source, const QString& destination, int flags)
{
    return Run(owner, ShellOperation::Copy, source, destination, flags);
}

int ShellMove(QWidget* owner, const QString& source, const QString& destination, int flags)
{
    return Run(owner, ShellOperation::Move, source, destination, flags);
}

int ShellDelete(QWidget* owner, const QString& source, int flags)
{
    // The destination stays empty, since a deletion has no target.
    return Run(owner, ShellOperation::Delete, source, {}, flags);
}

int ShellRename(QWidget* owner, const QString& source, const QString& newPath, int flags)
{
    return Run(owner, ShellOperation::Rename, source, newPath, flags);
}

} // namespace pictorn
