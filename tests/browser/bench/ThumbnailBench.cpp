// Measures the thumbnail grid on a photo folder, next to djpeg -scale 1/8 (the
// decode floor) on the same files in the same run:
//   thumbnail_bench PHOTO_FOLDER [BIG_PHOTO_FOLDER]
// Prints milliseconds per thumbnail for a first visit of the folder in the
// normal and fast modes (no thumbnail kept yet, the shared thumbnail cache
// empty and filled on the way), for a visit after a restart (served by the
// shared cache) and for a repeat visit, the time
// to page back to a page already painted, the time to list 50,000 names next to
// `ls -f`, and the peak memory while painting a page of big photos.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "MainFormDriver.h"
#include "base/FolderListing.h"
#include "platform/FileAttributes.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "platform/ProgramFolder.h"

using namespace pictorn;

namespace {

long KilobytesOf(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

double DjpegFloorMs(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files) {
        QProcess djpeg;
        djpeg.setStandardOutputFile(QProcess::nullDevice());
        djpeg.start(QStringLiteral("djpeg"), { QStringLiteral("-scale"), QStringLiteral("1/8"), file });
        djpeg.waitForFinished(-1);
    }
    return static_cast<double>(timer.elapsed()) / files.size();
}

void WaitForPage(MAINFORM& form)
{
    while (form.painting())
        QTest::qWait(1);
}

// Opens the window on a folder, then sets the thumbnail area and size 100 for the next page.
std::unique_ptr<MAINFORM> OpenOn(const QString& folder, QSize area)
{
    auto form = std::make_unique<MAINFORM>();
    form->show();
    while (form->startupPhase() != StartupPhase::Done)
        QTest::qWait(5);
    testing::ControlsOf(*form).Dir1->setPath(folder);
    WaitForPage(*form);
    testing::ControlsOf(*form).Picture1->resize(area);
    testing::ControlsOf(*form).WSIZE->setText(QStringLiteral("100"));
    return form;
}

// Opens the folder in the window and returns ms per thumbnail of its first page.
double VisitMs(MAINFORM& form, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    testing::ControlsOf(form).Dir1->setPath(folder);
    WaitForPage(form);
    return static_cast<double>(timer.elapsed()) / form.shownCount();
}

// A first visit of the folder: a new window, so no thumbnail of it is kept yet.
double FirstVisitMs(const QString& folder, const QString& elsewhere, bool fast)
{
    auto form = OpenOn(elsewhere, QSize(1100, 5 * 126));
    testing::ControlsOf(*form).Check2->setChecked(fast);
    return VisitMs(*form, folder);
}

void ListingBench()
{
    QTemporaryDir dir;
    for (int i = 0; i < 50000; ++i) {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QChar(u'0'))));
        file.open(QIODevice::WriteOnly);
    }
    const auto timeMs = [](auto&& work) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            work();
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        return best;
    };
    const double ls = timeMs([&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("ls"), { QStringLiteral("-f"), dir.path() });
        process.waitForFinished(-1);
    });
    int count = 0;
    const double listing = timeMs([&] {
        FolderListing folder;
        folder.read(dir.path(), QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF"));
        count = folder.count();
    });
    // The hidden and system rule needs one attribute read per file; this is
    // that work alone, shared over every core, for the figure's floor.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        names.push_back(entry.path().filename().string());
    const QByteArray nativeFolder = QFile::encodeName(dir.path());
    const double attributes = timeMs([&] {
        const int folderFd = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY);
        std::vector<std::thread> readers;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned core = 0; core < cores; ++core) {
            readers.emplace_back([&, core] {
                for (size_t i = core; i < names.size(); i += cores)
                    ReadDosAttributesAt(folderFd, nativeFolder, names[i]);
            });
        }
        for (std::thread& reader : readers)
            reader.join();
        ::close(folderFd);
    });
    std::printf("listing 50,000 names: %.1f ms (%d listed), ls -f %.1f ms, ratio %.2f; "
                "the attribute reads alone %.1f ms (%.2f x ls -f)\n",
        listing, count, ls, listing / ls, attributes, attributes / ls);
}

void MemoryBench(const QString& folder)
{
    // The idle window shows an empty folder; then the big photos' folder is opened and painted.
    QTemporaryDir empty;
    auto form = OpenOn(empty.path(), QSize(1100, 5 * 126));
    QTest::qWait(200);
    const long idle = KilobytesOf("VmRSS:");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // restarts the peak count from now
    clear.close();
    testing::ControlsOf(*form).Dir1->setPath(folder);
    WaitForPage(*form);
    const long peak = KilobytesOf("VmHWM:");
    std::printf("peak memory painting a page of %d big photos: %.1f MB above the idle window (idle %.1f MB)\n",
        form->shownCount(), (peak - idle) / 1024.0, idle / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
            "usage: thumbnail_bench PHOTO_FOLDER [BIG_PHOTO_FOLDER] | --listing | --memory BIG_PHOTO_FOLDER\n");
        return 2;
    }
    QTemporaryDir programFolder;
    SetProgramFolderOverride(programFolder.path());
    if (QString::fromLocal8Bit(argv[1]) == QStringLiteral("--listing")) {
        ListingBench();
        return 0;
    }
    if (QString::fromLocal8Bit(argv[1]) == QStringLiteral("--memory") && argc > 2) {
        MemoryBench(QString::fromLocal8Bit(argv[2]));
        return 0;
    }

    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList files;
    for (const QString& name : QDir(folder).entryList({ QStringLiteral("*.JPG"), QStringLiteral("*.jpg") }, QDir::Files,
             QDir::Name | QDir::IgnoreCase))
        files << QDir(folder).filePath(name);
    const QStringList page = files.mid(0, 50);
    const double floorMs = DjpegFloorMs(page);

    // 10 columns x 5 rows of size 100: 50 thumbnails a page. The window waits
    // on an empty folder, so opening the photos times every decode of the page.
    QTemporaryDir elsewhere;
    // Each first visit starts on an empty shared thumbnail cache of the run's
    // own; the restart keeps the one the normal first visit filled, and only
    // the window (with its kept thumbnails) is new.
    QTemporaryDir sharedCaches;
    int cacheRound = 0;
    const auto emptySharedCache = [&] {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir(sharedCaches.path()).filePath(QString::number(++cacheRound))));
    };
    emptySharedCache();
    const double normal = FirstVisitMs(folder, elsewhere.path(), false);
    const double restarted = FirstVisitMs(folder, elsewhere.path(), false);
    emptySharedCache();
    const double fast = FirstVisitMs(folder, elsewhere.path(), true);

    auto form = OpenOn(elsewhere.path(), QSize(1100, 5 * 126));
    VisitMs(*form, folder);
    VisitMs(*form, elsewhere.path());
    const double repeat = VisitMs(*form, folder);

    form->PageCommand(1);
    WaitForPage(*form);
    QElapsedTimer back;
    back.start();
    form->PageCommand(0);
    WaitForPage(*form);
    const double pageBack = back.nsecsElapsed() / 1e6;

    std::printf("djpeg -scale 1/8 (the floor): %.1f ms per image\n", floorMs);
    std::printf("normal mode, first visit: %.1f ms per thumbnail (%.2f x floor)\n", normal, normal / floorMs);
    std::printf("normal mode, visit after a restart (shared thumbnail cache): %.2f ms per thumbnail (%.3f x floor)\n",
        restarted, restarted / floorMs);
    std::printf("fast mode, first visit:   %.2f ms per thumbnail (%.3f x floor)\n", fast, fast / floorMs);
    std::printf("normal mode, repeat visit (kept thumbnails): %.2f ms per thumbnail\n", repeat);
    std::printf("paging back to a painted page of %d: %.1f ms\n", form->shownCount(), pageBack);
    form.reset();

    ListingBench();

    if (argc > 2) {
        // In a fresh process, so the heap of the runs above does not hide the peak.
        QProcess memory;
        memory.setProcessChannelMode(QProcess::ForwardedChannels);
        memory.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--memory"), QString::fromLocal8Bit(argv[2]) });
        memory.waitForFinished(-1);
    }
    return 0;
}
