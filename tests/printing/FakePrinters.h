#pragma once

// Printers for tests: named PDF printers with a paper size each, installed
// as the program's printers while the object lives. The properties dialog
// runs a scripted step instead of a modal box.

#include <functional>
#include <memory>
#include <vector>

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include "platform/Printers.h"

namespace pictorn::testing {

class FakePrinters final : public PrinterSystem {
public:
    struct Entry {
        QString name;
        QPageSize::PageSizeId paper = QPageSize::A4;
    };

    // outputFolder receives the PDF files that printing produces.
    FakePrinters(std::vector<Entry> entries, QString defaultName, QString outputFolder);
    ~FakePrinters() override;

    QStringList installedPrinters() override;
    QString defaultPrinter() override { return default_; }
    std::unique_ptr<QPrinter> open(const QString& name) override;
    bool showProperties(QPrinter& printer, QWidget* owner) override;
    QString pdfOutputFolder(const QString&) override { return {}; }

    // What the properties dialog does with the printer; true = confirmed.
    std::function<bool(QPrinter&)> onProperties;
    int propertiesShown = 0;
    int opened = 0;
    // The PDF file that the last opened printer writes.
    QString lastOutput;

private:
    std::vector<Entry> entries_;
    QString default_;
    QString outputFolder_;
    PrinterSystem* previous_ = nullptr;
};

} // namespace pictorn::testing
