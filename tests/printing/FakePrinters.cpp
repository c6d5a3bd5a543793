/*
 * An object installs itself as the program's printer system when built and puts the previous one
 * back when destroyed, so nested objects must end in reverse order. Both ends also clear the
 * chosen printer name and the remembered properties, which would otherwise carry over into the
 * next test.
 */
#include "FakePrinters.h"

#include <QDir>

#include "printing/PrintSession.h"

namespace pictorn::testing {

FakePrinters::FakePrinters(std::vector<Entry> entries, QString defaultName, QString outputFolder)
    : entries_(std::move(entries))
    , default_(std::move(defaultName))
    , outputFolder_(std::move(outputFolder))
    , previous_(SetPrinters(this))
{
    SetProgramPrinterName({});
    ForgetPrinterProperties();
}

FakePrinters::~FakePrinters()
{
    SetPrinters(previous_);
    SetProgramPrinterName({});
    ForgetPrinterProperties();
}

QStringList FakePrinters::installedPrinters()
{
    QStringList names;
    for (const Entry& entry : entries_)
        names << entry.name;
    return names;
}

std::unique_ptr<QPrinter> FakePrinters::open(const QString& name)
{
    for (const Entry& entry : entries_) {
        if (entry.name != name)
            continue;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(entry.paper));
        // Counting before the name is made gives "Office-1.pdf" for a first opening of "Office",
        // and a new file for each later one.
        ++opened;
        lastOutput = QDir(outputFolder_).filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(opened));
        printer->setOutputFileName(lastOutput);
        return printer;
    }
    return nullptr;
}

bool FakePrinters::showProperties(QPrinter& printer, QWidget*)
{
    ++propertiesShown;
    // Without a scripted step the dialog counts as cancelled.
    return onProperties ? onProperties(printer) : false;
}

} // namespace pictorn::testing
