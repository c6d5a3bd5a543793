// Prints every JPEG of a photo folder to a PDF file with the default layout
// (40 × 30 mm cells, file name and shot date) in one quality mode, and
// reports the time taken and the process's peak memory.
//
//   printing_bench FOLDER high|standard|fast|test [OUT.pdf]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "base/FolderListing.h"
#include "platform/Printers.h"
#include "printing/PageRenderer.h"

namespace {

// Peak resident memory of this process so far, in megabytes.
double PeakMegabytes()
{
    // Only Linux offers this file. Elsewhere the stream does not open, the loop body never runs
    // and the caller gets -1.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Searching backwards from position 0 makes this a plain prefix test. The six characters
        // of the label are dropped, and stod skips the blanks and stops at the unit: "VmHWM:
        // 204800 kB" gives 204800 / 1024 = 200.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

int QualityByName(const QString& name)
{
    if (name == u"standard")
        return pictorn::StandardQuality;
    if (name == u"fast")
        return pictorn::FastQuality;
    if (name == u"test")
        return pictorn::TestQuality;
    // Any other word ends here, "high" as well as a misspelt mode, so a wrong argument is not
    // reported.
    return pictorn::HighQuality;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken out the options meant for Qt itself, so the count covers the
    // program's own arguments.
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: printing_bench FOLDER high|standard|fast|test [OUT.pdf]\n");
        return 2;
    }
    const QString out = args.size() > 3 ? args[3] : QDir::temp().filePath(QStringLiteral("printing_bench.pdf"));

    pictorn::FolderListing listing;
    if (!listing.read(args[1], QStringLiteral("*.JPG")) || listing.count() == 0) {
        std::fprintf(stderr, "no JPEG files in %s\n", qPrintable(args[1]));
        return 1;
    }

    std::unique_ptr<QPrinter> printer = pictorn::OpenPdfPrinter();
    printer->setOutputFileName(out);
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Millimeter);

    pictorn::PrintSettings s;
    s.file_total = listing.count();
    // The range runs from the first to the last photo of the listing: with 12 photos it is "1" to
    // "12".
    s.hani = { QStringLiteral("1"), QString::number(listing.count()) };
    s.pmode = QualityByName(args[2]);
    pictorn::SetPrintArea(s, area.width(), area.height());

    // A peak can only rise, so this earlier reading shows how much of the final figure was reached
    // before printing began.
    const double before = PeakMegabytes();
    pictorn::RenderOptions options;
    options.screenDpi = 96;
    options.yield = [] { QCoreApplication::processEvents(); };
    const auto start = std::chrono::steady_clock::now();
    const int placed = pictorn::RenderPrintRun({ printer.get(), [&] { return printer->newPage(); } }, s,
        pictorn::PrintSourceFrom(listing, s), options);
    // The clock covers the render call alone, without listing the folder or opening the printer.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%s: %d photos on %g pages in %.2f s; peak memory %.0f MB (%.0f MB before printing); %s %.1f MB\n",
        qPrintable(args[2]), placed, s.Page, seconds, PeakMegabytes(), before, qPrintable(out),
        QFileInfo(out).size() / 1048576.0);
    return 0;
}
