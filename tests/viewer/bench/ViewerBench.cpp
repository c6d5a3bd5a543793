// Measures stepping through a folder of photos in the viewer:
//   viewer_bench PHOTO_FOLDER
// Prints milliseconds from the key press to the next picture painted in the
// window, for a viewer that looks at each picture a moment (the next one is
// decoded ahead meanwhile) and for keys held down (no time to decode ahead),
// next to a whole decode of one photo, what each step used to cost. The files
// are read once first, so the figures are for a warm file cache.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "viewer/Form2.h"

using namespace pictorn;

namespace {

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures Summarise(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}

// Steps through the folder with Right; pause: how long each picture is looked at.
Figures Step(const QStringList& files, int steps, unsigned long pauseMs)
{
    Form2 form(ScreenSizeTwips());
    form.setPictures(files, 0, {});
    form.setProperty("Tag", files.front());
    form.loadPicture(files.front());
    form.show();
    form.repaint();
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        QThread::msleep(pauseMs);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
        form.repaint(); // painted into the window, not only drawn on the picture's surface
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return Summarise(times);
}

double WholeDecodeMs(const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? -1 : static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // A full HD desktop: the size the viewer decodes a fitted photo to.
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    {
        QFile file(screens);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                       R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_bench PHOTO_FOLDER\n");
        return 2;
    }
    QTemporaryDir programFolder;
    SetProgramFolderOverride(programFolder.path());

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QStringList files;
    for (const QString& name : folder.entryList({ QStringLiteral("*.JPG"), QStringLiteral("*.jpg") }, QDir::Files,
             QDir::Name | QDir::IgnoreCase))
        files << folder.filePath(name);
    if (files.size() < 2) {
        std::fprintf(stderr, "needs two photos or more in %s\n", argv[1]);
        return 2;
    }
    for (const QString& file : files) {
        QFile warm(file);
        if (warm.open(QIODevice::ReadOnly))
            warm.readAll();
    }
    const int steps = static_cast<int>(std::min<qsizetype>(files.size() - 1, 30));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QImageReader first(files.front());
    std::printf("%lld photos of %dx%d, screen %dx%d, %d steps each\n", static_cast<long long>(files.size()),
        first.size().width(), first.size().height(), screen.width(), screen.height(), steps);

    const Figures looked = Step(files, steps, 400);
    std::printf("next picture shown, decoded ahead (400 ms on each): median %.1f ms, worst %.1f ms\n", looked.median,
        looked.worst);
    const Figures held = Step(files, steps, 0);
    std::printf("next picture shown, key held (no time ahead):     median %.1f ms, worst %.1f ms\n", held.median,
        held.worst);
    std::vector<double> decodes;
    for (int i = 0; i < 5; ++i)
        decodes.push_back(WholeDecodeMs(files[i % files.size()]));
    std::printf("a whole decode of one photo, for comparison:      median %.1f ms\n", Summarise(decodes).median);
    return 0;
}
