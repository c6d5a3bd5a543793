#include "base/ShotDate.h"

#include <array>
#include <cstdint>
#include <memory>

#include <QDir>
#include <QFile>
#include <QLibrary>

#include "base/Text.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

namespace pictorn {
namespace {

using GetExifDateFunction = std::int32_t (*)(char* destination, const char* path);

// Where an installed copy keeps the library, relative to the program's folder.
// dlopen from inside Qt does not see the executable's RUNPATH, so an install
// under any prefix other than /usr would not find it through the system search.
#ifndef PICTORN_LIBDIR_FROM_BINDIR
#define PICTORN_LIBDIR_FROM_BINDIR "../lib"
#endif

// Bound at the first call and kept for the rest of the run: the program's own
// folder first, then the installed library folder, then the system's library search.
GetExifDateFunction BindGetExifDate()
{
    static QLibrary library;
    static GetExifDateFunction function = [] {
        const QDir programFolder(ExecutableFolder());
        const QString installed = QDir::cleanPath(
            programFolder.filePath(QStringLiteral(PICTORN_LIBDIR_FROM_BINDIR "/libshotstamp.so")));
        for (const QString& name :
            { programFolder.filePath(QStringLiteral("libshotstamp.so")), installed, QStringLiteral("shotstamp") }) {
            library.setFileName(name);
            if (library.load())
                return reinterpret_cast<GetExifDateFunction>(library.resolve("GetExifDate"));
        }
        return GetExifDateFunction { nullptr };
    }();
    return function;
}

} // namespace

QString GetShotDate(const QString& path)
{
    const GetExifDateFunction getExifDate = BindGetExifDate();
    if (!getExifDate)
        return {};
    // The library opens what it is given by name: it gets the name of the file
    // opened and checked here, so neither a FIFO at the path nor one swapped
    // in meanwhile can make it wait.
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file)
        return {};
    std::array<char, 41> buffer {};
    const QByteArray nativePath = QFile::encodeName(NameOfOpenFile(*file));
    if (getExifDate(buffer.data(), nativePath.constData()) != 0)
        return {};
    buffer.back() = '\0';
    return CutAtNul(QString::fromLocal8Bit(buffer.data()));
}

} // namespace pictorn
