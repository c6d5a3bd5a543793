/*
 * Keeps what a test writes below its fixture's own temporary folder. SetUp creates the program and
 * config folders, points the XDG variables and the program folder override there and resets the
 * settings; TearDown takes the override back. The file helpers build their paths on tempPath.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/AppSettings.h"
#include "platform/ProgramFolder.h"
#include "TestDataDir.h"

namespace pictorn::testing {

void AppTest::SetUp()
{
    QDir(tempPath()).mkpath(QStringLiteral("program"));
    QDir(tempPath()).mkpath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tempPath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tempPath(QStringLiteral("cache"))));
    SetProgramFolderOverride(programFolder());
    // The settings are one object for the whole process, so an earlier test's values would
    // otherwise stay.
    GlobalSettings() = AppSettings {};
}

void AppTest::TearDown()
{
    SetProgramFolderOverride({});
}

QString AppTest::tempPath(const QString& name) const
{
    const QString path = QString::fromStdString(dir_.Path().string());
    return name.isEmpty() ? path : QDir(path).filePath(name);
}

QString AppTest::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = tempPath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray AppTest::readFile(const QString& path) const
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString TestDataPath(const QString& relativePath)
{
    return QFile::decodeName(testdata::Path(QFile::encodeName(relativePath).toStdString()).c_str());
}

} // namespace pictorn::testing
