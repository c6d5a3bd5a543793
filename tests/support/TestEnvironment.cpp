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
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("program"));
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tempPath(QStringLiteral("config"))));
    SetProgramFolderOverride(programFolder());
    GlobalSettings() = AppSettings {};
}

void AppTest::TearDown()
{
    SetProgramFolderOverride({});
}

QString AppTest::tempPath(const QString& name) const
{
    return name.isEmpty() ? dir_.path() : QDir(dir_.path()).filePath(name);
}

QString AppTest::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = QDir(dir_.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray AppTest::readFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString TestDataPath(const QString& relativePath)
{
    return QFile::decodeName(testdata::Path(QFile::encodeName(relativePath).toStdString()).c_str());
}

} // namespace pictorn::testing
