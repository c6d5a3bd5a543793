#pragma once

// The system's printers: their device names, a printer object for one of
// them, and the page and properties dialog of a printer. Tests install their
// own printers so no modal box opens and no real queue is needed.

#include <memory>

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace pictorn {

class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    // Device names of the installed printers, in the order the system lists them.
    virtual QStringList installedPrinters() = 0;

    // The system's default printer; empty text when there is none.
    virtual QString defaultPrinter() = 0;

    // A fresh printer object for the named printer, set up the way the
    // system keeps it; nullptr when no such printer is installed.
    virtual std::unique_ptr<QPrinter> open(const QString& name) = 0;

    // The printer's page and properties dialog, modal to owner; true when
    // the user confirmed it, and then printer holds the choices made there.
    virtual bool showProperties(QPrinter& printer, QWidget* owner) = 0;

    // The folder a queue that writes PDF files (cups-pdf) puts them in, for
    // this user; empty text for a printer that prints on paper.
    virtual QString pdfOutputFolder(const QString& name) = 0;
};

// The printers the program uses: the system's unless a test installed others.
PrinterSystem& Printers();

// Installs printers (tests) and returns the previous ones; nullptr restores the system's.
PrinterSystem* SetPrinters(PrinterSystem* printers);

// A printer that writes a PDF file on A4 paper; its file name is set before printing.
std::unique_ptr<QPrinter> OpenPdfPrinter();

} // namespace pictorn
