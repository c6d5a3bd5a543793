/*
 * Runs poppler's command-line programs as child processes and turns what they leave, a text report
 * or a PNG file, into a number or an image. Each function blocks until its program ends or its
 * time limit passes.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>

#include "TempFolder.h"

namespace pictorn::testing {

int PdfPageCount(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), { path });
    // waitForFinished is also false when the program could not be started, so a missing pdfinfo
    // gives -1 too.
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return -1;
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QImage RenderPdfPage(const QString& path, int page, double pixelsPerMm)
{
    const TempFolder dir("pdf-page");
    const QString prefix = QString::fromStdString(dir / "page");
    QProcess pdftoppm;
    // -singlefile keeps the page number out of the file name, so the result is exactly prefix plus
    // ".png". -r wants dots per inch: 10 pixels per mm become 254.
    pdftoppm.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
            QStringLiteral("-l"), QString::number(page), QStringLiteral("-r"), QString::number(pixelsPerMm * 25.4),
            path, prefix });
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace pictorn::testing
