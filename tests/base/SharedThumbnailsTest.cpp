#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include "TestEnvironment.h"
#include "base/SharedThumbnails.h"
#include "base/Thumbnails.h"
#include "base/Version.h"

namespace pictorn {
namespace {

namespace shared = sharedthumbnails;

// An account that is not the test's own (nobody).
constexpr uid_t OtherAccount = 65534;

// Where this program records the files it failed to read.
const QByteArray OwnFailBucket = QByteArray("fail/") + PictornVersionedName;

class SharedThumbnailsTest : public testing::AppTest {
protected:
    static QString cacheRoot() { return QFile::decodeName(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/thumbnails"); }

    // A picture last changed a minute ago: settled, so its thumbnail is kept.
    QString picture(const QString& name, QSize size, QColor colour, const QString& folderName = "photos")
    {
        const QString folder = tempPath(folderName);
        QDir().mkpath(folder);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        settle(path);
        return path;
    }

    static void settle(const QString& path, qint64 secondsAgo = 60)
    {
        const timespec now { ::time(nullptr) - secondsAgo, 0 };
        const timespec times[2] { now, now };
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    static qint64 modified(const QString& path) { return QFileInfo(path).lastModified().toSecsSinceEpoch(); }

    static QByteArray uriOf(const QString& path) { return shared::UriOf(QFile::encodeName(path)); }

    static QString entry(const char* bucket, const QByteArray& uri)
    {
        return QDir(cacheRoot())
            .filePath(QLatin1String(bucket) + u'/'
                + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png");
    }
    static QString entry(const char* bucket, const QString& path) { return entry(bucket, uriOf(path)); }

    // Another program's entry, written as that program writes it.
    void writeForeign(const char* bucket, const QByteArray& uri, qint64 mtime, const char* size, const char* colour,
        QStringList extra = {}, const QString& root = {})
    {
        QProcess script;
        script.start(QStringLiteral(FOREIGN_THUMBNAIL_SCRIPT),
            QStringList { root.isEmpty() ? cacheRoot() : root, QLatin1String(bucket), QString::fromLatin1(uri),
                QString::number(mtime), QLatin1String(size), QLatin1String(colour) }
                + extra);
        ASSERT_TRUE(script.waitForFinished(20000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    }
    void writeForeign(const char* bucket, const QString& path, qint64 mtime, const char* size, const char* colour,
        QStringList extra = {})
    {
        writeForeign(bucket, uriOf(path), mtime, size, colour, std::move(extra));
    }

    static Thumbnail make(const QString& path, int size = 100) { return MakeThumbnail({ path, size, false, 1.0 }); }

    static int mode(const QString& path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    }

    // Every name below the folder, as found, for "nothing was written".
    static QStringList tree(const QString& folder)
    {
        QStringList names;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        names.sort();
        return names;
    }

    static void chownTree(const QString& folder, uid_t owner)
    {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), owner, owner), 0);
        for (const QString& name : tree(folder))
            ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), owner, owner), 0);
    }

    // Runs a check as an ordinary account: root reads every file, so as root
    // the check runs in a child as nobody, to whom the test's folder is handed.
    // The check returns what went wrong, or nothing.
    void asOrdinaryUser(const std::function<std::string()>& check)
    {
        if (::geteuid() != 0) {
            EXPECT_EQ(check(), "");
            return;
        }
        chownTree(tempPath(), OtherAccount);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(OtherAccount) != 0 || ::setuid(OtherAccount) != 0)
                ::_exit(2);
            const std::string failure = check();
            if (!failure.empty())
                std::fprintf(stderr, "%s\n", failure.c_str());
            ::_exit(failure.empty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check as nobody failed (see above)";
        chownTree(tempPath(), 0);
    }
};

TEST_F(SharedThumbnailsTest, AThumbnailMadeHereIsKeptForEveryProgram)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    ::umask(0); // the entry and its folders are private whatever the umask
    const Thumbnail made = make(path);
    ::umask(022);
    EXPECT_EQ(made.drawn, QSize(100, 75));

    const QString kept = entry("normal", path);
    QImageReader reader(kept, "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << kept.toStdString();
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
    EXPECT_EQ(QImageReader(entry("large", path)).size(), QSize(256, 192));

    // The user's own folders that others could read are made private.
    ASSERT_TRUE(QFile::setPermissions(cacheRoot(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    make(picture(QStringLiteral("blue.png"), { 64, 64 }, Qt::blue));
    EXPECT_EQ(mode(cacheRoot()), 0700);
}

// A picture's colour profile stays with the picture: the entry carries the
// pixels the grid shows and no profile, as other thumbnailers write them. (A
// photo's profile copied into the entry made libpng warn on every read of it.)
TEST_F(SharedThumbnailsTest, AnEntryCarriesNoColourProfile)
{
    const QString path = tempPath(QStringLiteral("photos/profiled.jpg"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(200, 60, 30));
    photo.setColorSpace(QColorSpace::AdobeRgb);
    ASSERT_TRUE(photo.save(path, "JPEG", 95));
    settle(path);
    ASSERT_TRUE(QImageReader(path).read().colorSpace().isValid()) << "the photo carries its profile";

    const Thumbnail made = make(path);
    QFile kept(entry("normal", path));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray bytes = kept.readAll();
    EXPECT_FALSE(bytes.contains("iCCP"));
    const QImage image = QImage::fromData(bytes, "PNG");
    EXPECT_FALSE(image.colorSpace().isValid());
    EXPECT_EQ(image.pixelColor(64, 48), made.image.pixelColor(50, 37));
}

// Nobody else can read an entry at any moment: the file is private from its
// creation, before it has its name. Seen with the file system's permission
// events, which hold each open in the folder until the test has looked.
TEST_F(SharedThumbnailsTest, AnEntryIsPrivateFromItsCreation)
{
    const int events = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (events < 0)
        GTEST_SKIP() << "watching opens needs root (fanotify): " << std::strerror(errno);
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    const QString folder = cacheRoot() + QStringLiteral("/normal");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& level : { QFileInfo(cacheRoot()).absolutePath(), cacheRoot(), folder })
        ASSERT_TRUE(QFile::setPermissions(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_EQ(::fanotify_mark(events, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                  QFile::encodeName(folder).constData()),
        0);

    const mode_t umask = ::umask(022);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        make(path);
        done = true;
    });
    std::vector<int> modes;
    pollfd ready { events, POLLIN, 0 };
    while (!done || ::poll(&ready, 1, 0) > 0) {
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        alignas(fanotify_event_metadata) char buffer[4096];
        ssize_t length = ::read(events, buffer, sizeof buffer);
        for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, length);
             event = FAN_EVENT_NEXT(event, length)) {
            struct stat info {};
            if (::fstat(event->fd, &info) == 0 && S_ISREG(info.st_mode))
                modes.push_back(static_cast<int>(info.st_mode & 07777));
            const fanotify_response allow { event->fd, FAN_ALLOW };
            EXPECT_EQ(::write(events, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
            ::close(event->fd);
        }
    }
    writer.join();
    ::umask(umask);
    ::close(events);
    ASSERT_FALSE(modes.empty()) << "the entry was not written as a file of its folder";
    for (const int created : modes)
        EXPECT_EQ(created, 0600);
    EXPECT_EQ(mode(entry("normal", path)), 0600);
}

// Entries of other programs serve the grid when they name the file as it is
// now; a stale one is decoded again and replaced.
TEST_F(SharedThumbnailsTest, AnotherProgramsEntryIsUsedWhileItMatchesTheFile)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    writeForeign("normal", path, modified(path), "128x96", "lime");
    const Thumbnail fromCache = make(path);
    EXPECT_EQ(fromCache.drawn, QSize(100, 75));
    EXPECT_EQ(fromCache.image.pixelColor(50, 37), QColor(Qt::green));

    writeForeign("normal", path, modified(path) - 60, "128x96", "lime");
    const Thumbnail decoded = make(path);
    EXPECT_EQ(decoded.image.pixelColor(50, 37), QColor(Qt::red));
    EXPECT_EQ(QImage(entry("normal", path)).text(QStringLiteral("Thumb::MTime")), QString::number(modified(path)));

    // A thumbnail smaller than its bucket is the whole picture: it serves any cell.
    const QString small = picture(QStringLiteral("small.png"), { 40, 30 }, Qt::red);
    writeForeign("normal", small, modified(small), "40x30", "blue");
    EXPECT_EQ(make(small, 300).image.pixelColor(150, 100), QColor(Qt::blue));
}

// A palette entry of another program's, one bit a pixel, keeps its colours
// when it is scaled down for a small cell.
TEST_F(SharedThumbnailsTest, AnotherProgramsOneBitEntryKeepsItsColours)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    QImage oneBit(128, 96, QImage::Format_Mono);
    oneBit.setColorTable({ qRgb(255, 0, 0), qRgb(255, 0, 0) });
    oneBit.fill(0);
    oneBit.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uriOf(path)));
    oneBit.setText(QStringLiteral("Thumb::MTime"), QString::number(modified(path)));
    QDir().mkpath(QFileInfo(entry("normal", path)).absolutePath());
    ASSERT_TRUE(oneBit.save(entry("normal", path), "PNG"));
    ASSERT_EQ(QImage(entry("normal", path)).depth(), 1);

    const Thumbnail made = make(path, 40);
    ASSERT_EQ(made.drawn, QSize(40, 30));
    for (int y = 0; y < made.image.height(); ++y) {
        for (int x = 0; x < made.image.width(); ++x)
            ASSERT_EQ(made.image.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
    }
}

// The entry's name is the MD5 of the URI GLib's g_filename_to_uri gives, so
// entries are shared with GNOME's programs for every name. The URIs were made
// once with python3-gi:
//   python3 -c 'from gi.repository import GLib; print(GLib.filename_to_uri(b"/p/a;b.jpg", None))'
TEST_F(SharedThumbnailsTest, AFileIsNamedByTheUriGLibGivesIt)
{
    const struct {
        QByteArray path;
        const char* uri;
    } cases[] = {
        { "/p/[2023] \xe6\x97\x85\xe8\xa1\x8c.jpg", "file:///p/%5B2023%5D%20%E6%97%85%E8%A1%8C.jpg" },
        { "/p/a;b.jpg", "file:///p/a%3Bb.jpg" },
        { "/p/100% off #1?.gif", "file:///p/100%25%20off%20%231%3F.gif" },
        { "/p/%25.wmf", "file:///p/%2525.wmf" },
        { "/p/\xff\xfe latin1 \xe9.bmp", "file:///p/%FF%FE%20latin1%20%E9.bmp" },
        { "/p/plain-name_1.2~(x)!$&'*+,=:@.jpg", "file:///p/plain-name_1.2~(x)!$&'*+,=:@.jpg" },
        { "/p/tab\there\nline.jpg", "file:///p/tab%09here%0Aline.jpg" },
        { "/p/\"quotes\" <>\\^`{|}.jpg", "file:///p/%22quotes%22%20%3C%3E%5C%5E%60%7B%7C%7D.jpg" },
        { "/p/\x7f\x01.ico", "file:///p/%7F%01.ico" },
        { "/p/\xe3\x81\x82/\xef\xbc\x88\xe5\x86\x99\xe7\x9c\x9f\xef\xbc\x89.JPG",
            "file:///p/%E3%81%82/%EF%BC%88%E5%86%99%E7%9C%9F%EF%BC%89.JPG" },
    };
    for (const auto& [path, uri] : cases)
        EXPECT_EQ(shared::UriOf(path), QByteArray(uri)) << path.toStdString();

    // Another program's entry for such a name is found, and ours is found by it.
    const QString path = picture(QString::fromUtf8("[2023] 旅行;1.png"), { 640, 480 }, Qt::red);
    // The temporary folder's own name needs no escaping.
    const QByteArray glibUri = "file://" + QFile::encodeName(tempPath(QStringLiteral("photos")))
        + "/%5B2023%5D%20%E6%97%85%E8%A1%8C%3B1.png";
    writeForeign("normal", glibUri, modified(path), "128x96", "lime");
    EXPECT_EQ(make(path).image.pixelColor(50, 37), QColor(Qt::green));
    EXPECT_EQ(make(path, 200).image.pixelColor(50, 37), QColor(Qt::red));
    EXPECT_TRUE(QFileInfo::exists(entry("large", glibUri)));
}

TEST_F(SharedThumbnailsTest, AFileThatCannotBeDecodedIsRecordedUntilItChanges)
{
    const QString path = writeFile(QStringLiteral("broken.jpg"), QByteArrayLiteral("\xff\xd8\xff\xe0 not a picture"));
    settle(path);
    EXPECT_TRUE(make(path).image.isNull());
    EXPECT_TRUE(QFileInfo::exists(entry(OwnFailBucket.constData(), path)));
    EXPECT_TRUE(shared::IsKnownFailure(path, modified(path)));
    EXPECT_FALSE(shared::IsKnownFailure(path, modified(path) + 1));
    EXPECT_FALSE(QFileInfo::exists(entry("normal", path)));

    // Not recorded: a file that is not there, and a type no installed reader
    // knows (a reader installed later must not find it marked as broken).
    const QString missing = tempPath(QStringLiteral("gone.jpg"));
    const QString unknown = writeFile(QStringLiteral("photo.heic"),
        QByteArrayLiteral("\0\0\0\x18"
                          "ftypheic"));
    settle(unknown);
    for (const QString& file : { missing, unknown }) {
        EXPECT_TRUE(make(file).image.isNull());
        EXPECT_FALSE(QFileInfo::exists(entry(OwnFailBucket.constData(), file))) << file.toStdString();
    }
}

// The cache knows a file by its modification second: a file still being
// written is shown but never kept, and neither is a failure to decode it.
TEST_F(SharedThumbnailsTest, OnlyAFileThatHasSettledIsKept)
{
    const QString path = picture(QStringLiteral("new.png"), { 640, 480 }, Qt::red);
    settle(path, 0);
    EXPECT_EQ(make(path).image.pixelColor(50, 37), QColor(Qt::red));
    EXPECT_FALSE(QFileInfo::exists(entry("normal", path)));
    const QString half = writeFile(QStringLiteral("half.jpg"), QByteArrayLiteral("\xff\xd8\xff\xe0 half"));
    EXPECT_TRUE(make(half).image.isNull());
    EXPECT_FALSE(QFileInfo::exists(entry(OwnFailBucket.constData(), half)));

    // Changed after it was looked at, within the same second: not kept.
    settle(path);
    const std::optional<shared::SourceFile> before = shared::SourceFile::Read(path);
    ASSERT_TRUE(before);
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("more");
    }
    settle(path);
    EXPECT_EQ(modified(path), before->modifiedSeconds());
    EXPECT_FALSE(shared::Store(*before, thumbnail, { 640, 480 }));
    EXPECT_FALSE(shared::StoreFailure(*before));
    EXPECT_FALSE(QFileInfo::exists(entry("normal", path)));
    EXPECT_TRUE(shared::Store(*shared::SourceFile::Read(path), thumbnail, { 640, 480 }));
}

// Entries that are not PNG files of their bucket's size are never decoded
// (nor waited on); the picture is decoded instead, and the grid never hangs.
TEST_F(SharedThumbnailsTest, OnlyARegularEntryOfItsBucketsSizeIsRead)
{
    struct Case {
        const char* what;
        std::function<void(const QString& entry, const QString& path)> plant;
    };
    const Case cases[] = {
        { "a FIFO",
            [](const QString& at, const QString&) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
            } },
        { "a symlink to a valid entry",
            [this](const QString& at, const QString& path) {
                const QString elsewhere = tempPath(QStringLiteral("elsewhere"));
                writeForeign("normal", uriOf(path), modified(path), "128x96", "lime", {}, elsewhere);
                ASSERT_TRUE(QFile::link(elsewhere + "/normal/" + QFileInfo(at).fileName(), at));
            } },
        { "a folder", [](const QString& at, const QString&) { ASSERT_TRUE(QDir().mkpath(at)); } },
        { "a valid entry padded past any thumbnail's size",
            [this](const QString& at, const QString& path) {
                writeForeign("normal", path, modified(path), "128x96", "lime");
                QFile file(at);
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write(QByteArray(2 * 1024 * 1024, '\0'));
            } },
        { "an entry larger than its bucket",
            [this](const QString&, const QString& path) {
                writeForeign("normal", path, modified(path), "2000x1500", "lime");
            } },
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QString path = picture(QStringLiteral("red%1.png").arg(index++), { 640, 480 }, Qt::red);
        const QString at = entry("normal", path);
        QDir().mkpath(QFileInfo(at).absolutePath());
        test.plant(at, path);
        const Thumbnail made = make(path);
        EXPECT_EQ(made.drawn, QSize(100, 75));
        EXPECT_EQ(made.image.pixelColor(50, 37), QColor(Qt::red));
    }
}

// The picture's size an entry records serves only when it has the entry's shape.
TEST_F(SharedThumbnailsTest, AnEntrysPictureSizeIsUsedOnlyWhenItHasTheEntrysShape)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    writeForeign("normal", path, modified(path), "128x96", "lime", { QStringLiteral("5600"), QStringLiteral("10") });
    const Thumbnail wrong = make(path);
    EXPECT_EQ(wrong.drawn, QSize(100, 75));
    EXPECT_EQ(wrong.image.pixelColor(50, 37), QColor(Qt::green));
}

// Every folder of the cache must be the user's own real folder; otherwise
// nothing is read from or written into the cache, and thumbnails still paint.
TEST_F(SharedThumbnailsTest, ACacheThatIsNotTheUsersOwnIsNotUsed)
{
    const QString elsewhere = tempPath(QStringLiteral("elsewhere"));
    struct Case {
        const char* what;
        const char* level; // the folder planted, under the cache folder
        bool symlink;      // else it belongs to another account
    };
    const Case cases[] = {
        { "thumbnails is a symlink", "thumbnails", true },
        { "a size folder is a symlink", "thumbnails/normal", true },
        { "the cache folder belongs to another account", "", false },
        { "thumbnails belongs to another account", "thumbnails", false },
        { "a size folder belongs to another account", "thumbnails/normal", false },
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ++index;
        if (!test.symlink && ::geteuid() != 0) {
            std::printf("skipped, as handing a folder to another account needs root: %s\n", test.what);
            continue;
        }
        // Each case a cache of its own: one found unsafe stays unused for the run.
        const QString cacheHome = tempPath(QStringLiteral("cache%1").arg(index));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
        const QString planted = QDir(cacheHome).filePath(QLatin1String(test.level));
        const QString path = picture(QStringLiteral("red%1.png").arg(index), { 640, 480 }, Qt::red);
        // A planted entry that all may read and write: it must not be used.
        if (test.symlink) {
            const QString target = QDir(elsewhere).filePath(QString::number(index));
            writeForeign("normal", uriOf(path), modified(path), "128x96", "lime", {}, target);
            QDir().mkpath(QFileInfo(planted).absolutePath());
            ASSERT_TRUE(
                QFile::link(QLatin1String(test.level).endsWith(u"normal") ? target + "/normal" : target, planted));
        } else {
            writeForeign("normal", path, modified(path), "128x96", "lime");
            chownTree(planted, OtherAccount);
            ::chmod(QFile::encodeName(planted).constData(), 0777);
        }
        const QStringList before = tree(cacheHome) + tree(elsewhere);

        EXPECT_EQ(make(path).image.pixelColor(50, 37), QColor(Qt::red)) << "the planted entry was read";
        EXPECT_EQ(make(path, 200).image.pixelColor(50, 37), QColor(Qt::red));
        const QString broken = writeFile(QStringLiteral("broken%1.jpg").arg(index), "\xff\xd8\xff not a picture");
        settle(broken);
        make(broken);
        EXPECT_EQ(tree(cacheHome) + tree(elsewhere), before) << "something was written";
    }
}

// Nothing is looked up or kept for a file the user cannot read.
TEST_F(SharedThumbnailsTest, AFileTheUserCannotReadHasNoEntries)
{
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    const QString broken = writeFile(QStringLiteral("photos/broken.jpg"), "\xff\xd8\xff not a picture");
    settle(broken);
    writeForeign("normal", path, modified(path), "128x96", "lime");
    asOrdinaryUser([&]() -> std::string {
        std::string failures;
        const auto expect = [&](bool condition, const char* what) {
            if (!condition)
                failures += std::string(what) + "; ";
        };
        expect(make(path).image.pixelColor(50, 37) == QColor(Qt::green), "the entry serves a readable file");
        for (const QString& file : { path, broken })
            ::chmod(QFile::encodeName(file).constData(), 0);
        expect(make(path).image.isNull(), "an unreadable file shows its old entry");
        expect(make(broken).image.isNull(), "an unreadable file is shown");
        expect(!QFileInfo::exists(entry(OwnFailBucket.constData(), broken)),
            "an unreadable file is recorded as broken");
        for (const QString& file : { path, broken })
            ::chmod(QFile::encodeName(file).constData(), 0644);
        settle(broken);
        expect(make(path).image.pixelColor(50, 37) == QColor(Qt::green), "readable again, the entry serves");
        make(broken);
        expect(QFileInfo::exists(entry(OwnFailBucket.constData(), broken)), "readable and broken, it is recorded");
        return failures;
    });
}

// A relative or empty XDG_CACHE_HOME is ignored; files inside the cache, also
// reached through a symlink, get no entries of their own.
TEST_F(SharedThumbnailsTest, TheCacheIsNeverRelativeNorThumbnailedItself)
{
    const QString home = tempPath(QStringLiteral("home"));
    QDir().mkpath(home);
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QString savedFolder = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home));
    QDir::setCurrent(tempPath());
    const QString path = picture(QStringLiteral("red.png"), { 640, 480 }, Qt::red);
    for (const char* value : { "", "relative/cache", "cache" }) {
        SCOPED_TRACE(value);
        qputenv("XDG_CACHE_HOME", value);
        EXPECT_EQ(shared::CacheRoot(), home + QStringLiteral("/.cache/thumbnails"));
        QDir(home).removeRecursively();
        make(path);
        EXPECT_TRUE(
            QFileInfo::exists(home + "/.cache/thumbnails/normal/" + QFileInfo(entry("normal", path)).fileName()));
        if (*value)
            EXPECT_FALSE(QFileInfo::exists(tempPath(QString::fromLatin1(value))));
    }
    QDir::setCurrent(savedFolder);
    qputenv("HOME", savedHome);
    qputenv("XDG_CACHE_HOME", savedCache);

    const QString inside = picture(QStringLiteral("inside.png"), { 640, 480 }, Qt::red, "cache/thumbnails/saved");
    ASSERT_TRUE(QFile::link(tempPath(QStringLiteral("cache/thumbnails/saved")), tempPath(QStringLiteral("link"))));
    const QString throughLink = tempPath(QStringLiteral("link/inside.png"));
    const QStringList before = tree(cacheRoot());
    for (const QString& file : { inside, throughLink })
        EXPECT_EQ(make(file).image.pixelColor(50, 37), QColor(Qt::red));
    EXPECT_EQ(tree(cacheRoot()), before);
}

} // namespace
} // namespace pictorn
