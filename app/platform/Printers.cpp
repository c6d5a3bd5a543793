#include "platform/Printers.h"

#include <cstring>

#include <QFile>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextStream>

#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

namespace pictorn {
namespace {

bool IsCupsPdfQueue(const QString& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (!dest)
        return false;
    const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    const bool pdf = uri && std::strncmp(uri, "cups-pdf:", 9) == 0;
    cupsFreeDests(1, dest);
    return pdf;
}

// The Out directive of cups-pdf's configuration for the queue (its own file
// first), with ${HOME} and ${USER} of the user the job runs for.
QString CupsPdfOutputFolder(const QString& queue)
{
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    for (const QString& conf :
        { QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue), QStringLiteral("/etc/cups/cups-pdf.conf") }) {
        QFile file(conf);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextStream lines(&file);
        while (!lines.atEnd()) {
            const QString line = lines.readLine().trimmed();
            if (line.startsWith(QStringLiteral("Out ")) || line.startsWith(QStringLiteral("Out\t")))
                out = line.mid(4).trimmed();
        }
        break;
    }
    if (const passwd* user = ::getpwuid(::getuid())) {
        out.replace(QStringLiteral("${HOME}"), QFile::decodeName(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QFile::decodeName(user->pw_name));
    }
    return out;
}

// Qt Print Support over CUPS: the queues CUPS lists, in its order.
class SystemPrinters final : public PrinterSystem {
public:
    QStringList installedPrinters() override { return QPrinterInfo::availablePrinterNames(); }

    QString defaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }

    std::unique_ptr<QPrinter> open(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // Qt starts a printer with page margins of its own; the printable
        // area is the one the printer's driver reports (its minimum margins),
        // and the layout's origin is that area's top-left corner.
        QPageLayout layout = printer->pageLayout();
        layout.setMargins(layout.minimumMargins());
        printer->setPageLayout(layout);
        return printer;
    }

    bool showProperties(QPrinter& printer, QWidget* owner) override
    {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }

    QString pdfOutputFolder(const QString& name) override
    {
        return IsCupsPdfQueue(name) ? CupsPdfOutputFolder(name) : QString();
    }
};

SystemPrinters& Real()
{
    static SystemPrinters printers;
    return printers;
}

PrinterSystem* installed = nullptr;

} // namespace

PrinterSystem& Printers()
{
    return installed ? *installed : Real();
}

PrinterSystem* SetPrinters(PrinterSystem* printers)
{
    PrinterSystem* previous = installed;
    installed = printers;
    return previous;
}

std::unique_ptr<QPrinter> OpenPdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

} // namespace pictorn
