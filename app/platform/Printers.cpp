#include "platform/Printers.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace pictorn {
namespace {

// Qt Print Support over CUPS: the queues CUPS lists, in its order.
class SystemPrinters final : public PrinterSystem {
public:
    QStringList installedPrinters() override
    {
        return QPrinterInfo::availablePrinterNames();
    }

    QString defaultPrinter() override
    {
        return QPrinterInfo::defaultPrinterName();
    }

    std::unique_ptr<QPrinter> open(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }

    bool showProperties(QPrinter& printer, QWidget* owner) override
    {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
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
