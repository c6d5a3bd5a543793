/*
 * These tests check how MakeThumbnail works with the thumbnail cache that desktop programs share:
 * what it writes, when it uses an entry made by another program, and how it records a failure.
 * Pictures and entries are filled with one plain colour each, so a single pixel tells whether a
 * result came from the file or from the cache. Entries are located by a path worked out here,
 * separately from the code under test, and are tied to a picture by its URI and modification time.
 */
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include "TestEnvironment.h"
#include "base/SharedThumbnails.h"
#include "browser/Thumbnails.h"

namespace pictorn {
namespace {

namespace shared = sharedthumbnails;

class SharedThumbnailsTest : public testing::AppTest {
protected:
    QString cacheRoot() const { return tempPath(QStringLiteral("cache/thumbnails")); }

    QString picture(const QString& name, QSize size, QColor colour)
    {
        const QString folder = tempPath(QStringLiteral("photos"));
        QDir().mkpath(folder);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Whole seconds, the unit in which Thumb::MTime is stored.
    static qint64 modified(const QString& path) { return QFileInfo(path).lastModified().toSecsSinceEpoch(); }

    // An entry is named by the MD5 of the file's URI, in hex, inside its bucket folder. The path
    // goes in unescaped, so this suits only paths with no character that a URI would escape.
    QString entry(const char* bucket, const QString& path) const
    {
        const QByteArray uri = "file://" + QFile::encodeName(path);
        return QDir(cacheRoot()).filePath(QLatin1String(bucket) + u'/'
            + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png");
    }

    // A separate script writes the entry, so it does not come from the code under test. The time
    // and colour are free to differ from the picture's, which makes stale or recognisable entries
    // possible.
    void writeForeign(const char* bucket, const QString& path, qint64 mtime, const char* size, const char* colour)
    {
        QProcess script;
        script.start(QStringLiteral(FOREIGN_THUMBNAIL_SCRIPT),
            { cacheRoot(), QLatin1String(bucket), path, QString::number(mtime), QLatin1String(size),
                QLatin1String(colour) });
        ASSERT_TRUE(script.waitForFinished(20000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    }

    static Thumbnail make(const QString& path, int size = 100)
    {
        return MakeThumbnail({ path, size, false, 1.0 });
    }

    // A failed stat gives -1, which no permission value equals, so a missing file fails the
    // comparison.
    static int mode(const QString& path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }
};

TEST_F(SharedThumbnailsTest, AThumbnailMadeHereIsKeptForEveryProgram)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    // The later lookups through entry() rely on both sides forming the same URI.
    ASSERT_EQ(shared::UriOf(path), QStringLiteral("file://") + path);
    const Thumbnail made = make(path);
    // 640 by 480 fitted into 100 gives a height of 480 * 100 / 640 = 75.
    EXPECT_EQ(made.drawn, QSize(100, 75));

    const QString kept = entry("normal", path);
    QImageReader reader(kept, "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << kept.toStdString();
    // The entry is kept at the bucket's size of 128, not at the 100 that was asked for: 480 * 128
    // / 640 = 96.
    EXPECT_EQ(image.size(), QSize(128, 96));
    EXPECT_EQ(image.text(QStringLiteral("Thumb::URI")), shared::UriOf(path));
    EXPECT_EQ(image.text(QStringLiteral("Thumb::MTime")), QString::number(modified(path)));
    EXPECT_EQ(image.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("640"));
    EXPECT_EQ(mode(kept), 0600);
    EXPECT_EQ(mode(cacheRoot()), 0700);
    EXPECT_EQ(mode(QFileInfo(kept).absolutePath()), 0700);
    EXPECT_EQ(QDir(QFileInfo(kept).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "nothing but the entry is left in the folder";

    // A cell larger than the kept thumbnail is decoded again and kept larger.
    EXPECT_EQ(make(path, 200).drawn, QSize(200, 150));
    // 200 is more than the 128 of the normal entry, so the large bucket is filled: 256 by 480 *
    // 256 / 640 = 192.
    EXPECT_EQ(QImageReader(entry("large", path)).size(), QSize(256, 192));
}

// Entries of other programs serve the grid when they name the file as it is
// now; a stale one is decoded again and replaced.
TEST_F(SharedThumbnailsTest, AnotherProgramsEntryIsUsedWhileItMatchesTheFile)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    writeForeign("normal", path, modified(path), "128x96", "lime");
    const Thumbnail fromCache = make(path);
    EXPECT_EQ(fromCache.drawn, QSize(100, 75));
    // Lime is the same colour as Qt::green. The picture is red, so green here can only come from
    // the entry.
    EXPECT_EQ(fromCache.image.pixelColor(50, 37), QColor(Qt::green));

    // A time 60 seconds off makes the entry stale although its URI still fits.
    writeForeign("normal", path, modified(path) - 60, "128x96", "lime");
    const Thumbnail decoded = make(path);
    EXPECT_EQ(decoded.image.pixelColor(50, 37), QColor(Qt::red));
    EXPECT_EQ(QImage(entry("normal", path)).text(QStringLiteral("Thumb::MTime")), QString::number(modified(path)));

    // A thumbnail smaller than its bucket is the whole picture: it serves any cell.
    const QString small = picture(QStringLiteral("small.png"), { 40, 30 }, Qt::red);
    // At 40 by 30 the entry is below the bucket's 128. The blue pixel checked next lies outside 40
    // by 30, so the entry must have been enlarged for the cell of 300.
    writeForeign("normal", small, modified(small), "40x30", "blue");
    EXPECT_EQ(make(small, 300).image.pixelColor(150, 100), QColor(Qt::blue));
}

TEST_F(SharedThumbnailsTest, AFileThatCannotBeDecodedIsRecordedUntilItChanges)
{
    const QString path = tempPath(QStringLiteral("broken.jpg"));
    // The bytes begin like a JPEG but no picture follows. The space after the last hex escape also
    // ends that escape.
    writeFile(QStringLiteral("broken.jpg"), QByteArrayLiteral("\xff\xd8\xff\xe0 not a picture"));
    EXPECT_TRUE(make(path).image.isNull());
    EXPECT_TRUE(QFileInfo::exists(entry("fail/pictorn-2.502", path)));
    EXPECT_TRUE(shared::IsKnownFailure(path, modified(path)));
    // The failure counts for one exact modification time; a single second later the file is worth
    // trying again.
    EXPECT_FALSE(shared::IsKnownFailure(path, modified(path) + 1));
    EXPECT_FALSE(QFileInfo::exists(entry("normal", path)));
}

} // namespace
} // namespace pictorn
