// Opens the main window on a folder as `pictorn FOLDER` does (offscreen, a
// fresh shared thumbnail cache, its own pictorn.ini) and measures, from the
// start of the process:
//   slowdisk_bench FOLDER [--start-folder STORED] [--up]
//   slowdisk_bench FOLDER --listing-only     (the listing alone: listing_ms)
// window_ms   start-up done: the window is up and its start-up sequence ended
// first_ms    the first thumbnail painted
// listed_ms   the folder's whole listing in the window
// late_ms     the longest a 10 ms timer on the window's thread was late (the
//             longest time the window did not answer), from the first turn
//             of the event loop to the end
// up_ms       with --up: a click on 上 as soon as the window is up, while the
//             folder is still read: how long until the click was answered
// --start-folder writes STORED as the settings' start folder, which FOLDER
// (the command line's) replaces.

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "MainFormDriver.h"
#include "base/AppSettings.h"
#include "base/FolderListing.h"
#include "base/SettingsFile.h"
#include "browser/MAINFORM.h"
#include "browser/MainWindow.h"
#include "platform/ProgramFolder.h"

using namespace pictorn;

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: slowdisk_bench FOLDER [--start-folder STORED] [--up]\n");
        return 2;
    }
    const QString folder = arguments[0];
    if (arguments.contains(QStringLiteral("--listing-only"))) {
        // The listing alone, on the calling thread, as a command reads it.
        FolderListing listing;
        QElapsedTimer timer;
        timer.start();
        listing.read(folder, QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF"));
        std::printf("listing_ms=%lld files=%d\n", static_cast<long long>(timer.elapsed()), listing.count());
        return 0;
    }
    const bool clickUp = arguments.contains(QStringLiteral("--up"));
    const qsizetype storedAt = arguments.indexOf(QStringLiteral("--start-folder"));

    QTemporaryDir scratch;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir(scratch.path()).filePath(QStringLiteral("cache"))));
    SetProgramFolderOverride(scratch.path());
    AppSettings settings;
    if (storedAt > 0 && storedAt + 1 < arguments.size())
        settings.StartFolder = arguments[storedAt + 1];
    WriteSettings(QDir(scratch.path()).filePath(QStringLiteral("pictorn.ini")), settings, StoredWindowState::Maximised,
        false, {});

    qint64 longestLate = 0;
    qint64 lastTick = -1;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0)
            longestLate = std::max(longestLate, now - lastTick - watch.interval());
        lastTick = now;
    });
    watch.start();
    QCoreApplication::processEvents(); // the watch starts with the event loop

    const std::unique_ptr<QWidget> window = CreateMainWindow(folder, {});
    auto& form = static_cast<MAINFORM&>(*window);
    qint64 firstMs = -1;
    qint64 listedMs = -1;
    QObject::connect(&form.model(), &BrowserModel::thumbnailReady, [&] {
        if (firstMs < 0)
            firstMs = clock.elapsed();
    });
    QObject::connect(&form.model(), &BrowserModel::folderListed, [&](const QString& listed) {
        if (QDir(listed) == QDir(folder) && form.startupPhase() == StartupPhase::Done)
            listedMs = clock.elapsed();
    });
    form.show();
    const bool started = QTest::qWaitFor([&] { return form.startupPhase() == StartupPhase::Done; }, 600000);
    const qint64 windowMs = clock.elapsed();
    qint64 upMs = -1;
    if (clickUp) {
        QElapsedTimer click;
        click.start();
        testing::ControlsOf(form).parentFolder->click();
        upMs = click.elapsed();
    } else {
        // Done when the whole folder is listed and its first page painted; a
        // listing that never ends shows as listed_ms=-1.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                if (listedMs < 0 && form.model().listingComplete() && form.model().listing().folderPath() == folder)
                    listedMs = clock.elapsed();
                return listedMs >= 0 && !form.painting();
            },
            600000));
    }
    QTest::qWait(50);
    std::printf("window_ms=%lld first_ms=%lld listed_ms=%lld late_ms=%lld up_ms=%lld files=%d%s\n",
        static_cast<long long>(windowMs), static_cast<long long>(firstMs), static_cast<long long>(listedMs),
        static_cast<long long>(longestLate), static_cast<long long>(upMs), form.model().listing().count(),
        started ? "" : " (start-up did not end)");
    std::fflush(stdout);
    return 0;
}
