/*
 * Puts a fixed list in place of the program's volume source and reinstates the former source on
 * destruction, so nested objects must end in reverse order.
 */
#include "FixedVolumes.h"

#include <filesystem>
#include <utility>

#include <QDir>
#include <QFile>

namespace pictorn::testing {

FixedVolumes::FixedVolumes(std::vector<Volume> volumes)
    : volumes_(std::move(volumes))
    , previous_(SetVolumeSource(this))
{
}

FixedVolumes::~FixedVolumes()
{
    SetVolumeSource(previous_);
}

std::vector<Volume> KnownVolumes()
{
    const QString temporary = QDir::cleanPath(QFile::decodeName(std::filesystem::temp_directory_path().c_str()));
    std::vector<Volume> volumes { { QStringLiteral("/"), QStringLiteral("root") } };
    // Should the temporary folder be the root itself, the list holds one volume instead of the
    // same path twice.
    if (temporary != volumes.front().rootPath)
        volumes.push_back({ temporary, QStringLiteral("temporary") });
    return volumes;
}

} // namespace pictorn::testing
