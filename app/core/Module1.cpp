#include "core/Module1.h"

#include <array>
#include <cstdint>

#include <QDir>
#include <QFile>
#include <QLibrary>

#include "fileops/StringLib.h"
#include "platform/ProgramFolder.h"

namespace pictorn {
namespace {

using GetExifDateFunction = std::int32_t (*)(char* destination, const char* path);

// Bound at the first call and kept for the rest of the run: the program's own
// folder first, then the system's library search.
GetExifDateFunction BindGetExifDate()
{
    static QLibrary library;
    static GetExifDateFunction function = [] {
        for (const QString& name : { QDir(ExecutableFolder()).filePath(QStringLiteral("libshotstamp.so")),
                 QStringLiteral("shotstamp") }) {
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
    std::array<char, 41> buffer {};
    const QByteArray nativePath = QFile::encodeName(path);
    if (getExifDate(buffer.data(), nativePath.constData()) != 0)
        return {};
    buffer.back() = '\0';
    return CutAtNul(QString::fromLocal8Bit(buffer.data()));
}

} // namespace pictorn
