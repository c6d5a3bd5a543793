// Copies every file of a folder into another folder through ShellCopy and
// prints the throughput, for comparison with cp (see bench_copy.sh).

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "fileops/lib_FileCopy.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fileops_copy_bench SOURCE_FOLDER TARGET_FOLDER\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QString target = QString::fromLocal8Bit(argv[2]);
    qint64 bytes = 0;
    QElapsedTimer clock;
    clock.start();
    // Takes the plain files directly in the folder, in name order; subfolders are not entered and
    // hidden files are left out.
    for (const QFileInfo& file : source.entryInfoList(QDir::Files, QDir::Name)) {
        const int result = pictorn::ShellCopy(nullptr, file.absoluteFilePath(), QDir(target).filePath(file.fileName()),
            pictorn::FofNoConfirmation);
        // The first failure ends the run with status 1 and prints no throughput, since a partial
        // copy would not compare with cp.
        if (result != 0) {
            std::fprintf(stderr, "copy of %s failed: %d\n", qPrintable(file.fileName()), result);
            return 1;
        }
        bytes += file.size();
    }
    // The time includes listing the folder. A megabyte is 1,000,000 bytes here, so 500,000,000
    // bytes in 2 s print as 250.0 MB/s.
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%.3f s %.1f MB/s\n", seconds, static_cast<double>(bytes) / 1e6 / seconds);
    return 0;
}
