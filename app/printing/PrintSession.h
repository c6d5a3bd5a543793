#pragma once

// What the print dialog does, without its widgets: the layout record, the
// printer in use, the start-up steps, the orientation, the selection count
// and the settings files. The dialog copies its fields in, calls these
// operations and shows the record again; every layout calculation is reported
// so it can enable its buttons.

#include <memory>

#include <QString>
#include <QStringList>

#include "base/PrintLayout.h"
#include "printing/PageRenderer.h"

class QPrinter;
class QWidget;

namespace pictorn {

class FolderListing;

// The entry the printer list offers when the system has no printer at all.
inline constexpr const char* PdfPrinterEntry = "PDF ファイルへ出力";
inline constexpr const char* NothingSelectedMessage = "１つも選択されていません";

// The program's printer: the system's default until the user picks another
// in the print dialog, then that one for the rest of the run.
QString ProgramPrinterName();
// Empty text goes back to the system's default (tests).
void SetProgramPrinterName(const QString& name);
// Forgets the page settings made in printers' properties dialogs (tests).
void ForgetPrinterProperties();

class PrintSession {
public:
    PrintSession(const FolderListing& listing, double thumbnailSize);
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    PrintSettings& settings() { return s_; }
    const PrintSettings& settings() const { return s_; }
    const FolderListing& listing() const { return listing_; }

    // Called after every layout calculation, before the cannot-print message.
    void setLayoutListener(LayoutReport listener) { listener_ = std::move(listener); }
    // The window that owns the session's message boxes and file dialogs.
    void setOwner(QWidget* owner) { owner_ = owner; }
    // What every calculation reports: the listener, then the message when it cannot print.
    const LayoutReport& report() const { return report_; }

    const QStringList& printerList() const { return printers_; }
    int printerIndex() const { return printerIndex_; }
    QPrinter* printer() const { return printer_.get(); }
    // The print-to-PDF entry is in use: printing asks for a file name.
    bool printsToFile() const;
    // The orientation the printer reports: 1 portrait, 2 landscape.
    int printerOrientation() const;

    // The dialog's start-up: range, cell size, spacings, printer, ratio,
    // then pictorn.prn when it exists, and the layout.
    void Start();

    // The printer at this list position becomes the program's printer and is applied.
    void PickPrinter(int index);
    // Millimetres, the dialog's orientation, and the printable area for the layout.
    void ApplyPrinter();
    // k = 1 portrait, 2 landscape.
    void ChangeOrientation(int k);
    // The printer's page and properties dialog, then the printer is picked again.
    void ShowPrinterProperties(QWidget* owner);
    // "選択されている画像" switched on or off.
    void SetSelectFile(bool on);

    // A print run on the printer in use: orientation from the dialog, the
    // chosen images, the document ended, then pictorn.prn written. outputFile
    // is the PDF file when printing to the PDF entry. Returns the images placed.
    int PrintImages(const RenderOptions& options, const QString& outputFile = {});

    void ReadSetFile(const QString& path);
    bool SaveSetFile(const QString& path);
    void ReadSetDialog();
    void SaveSetDialog();

private:
    void reportLayout(const PrintSettings& s);

    const FolderListing& listing_;
    const double thumbnailSize_;
    PrintSettings s_;
    QStringList printers_;
    int printerIndex_ = -1;
    bool pdfOnly_ = false; // no printer installed: the list offers the PDF entry
    std::unique_ptr<QPrinter> printer_;
    LayoutReport listener_;
    LayoutReport report_;
    QWidget* owner_ = nullptr;
};

} // namespace pictorn
