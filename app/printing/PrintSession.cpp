/*
 * Keeps one settings record and one open printer in step: operations change the record, hand the
 * printer's printable area to the layout code and pass the result on through report_. Until Start
 * has filled the printer list, PickPrinter ignores every index, so Start comes first. Picking a
 * printer opens it, applies the record's orientation and sets the print area; reading a settings
 * file takes the same path before its fields are applied. The picked printer's name and the
 * remembered page layouts are function statics, so they outlive the session and the next one
 * starts from them.
 */
#include "printing/PrintSession.h"

#include <cmath>
#include <map>

#include <QPageLayout>
#include <QPrinter>

#include "base/FolderListing.h"
#include "base/Paths.h"
#include "base/PrintSetFile.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompt.h"

namespace pictorn {
namespace {

QString& PickedPrinter()
{
    static QString name;
    return name;
}

// Page settings made in a printer's properties dialog stay with that printer
// until the program ends, as the system keeps a driver's settings.
std::map<QString, QPageLayout>& RememberedLayouts()
{
    static std::map<QString, QPageLayout> layouts;
    return layouts;
}

// Null means the printer could not be opened. PickPrinter stores that null, so code using printer_
// has to test it first.
std::unique_ptr<QPrinter> OpenEntry(const QString& name, bool pdfEntry)
{
    std::unique_ptr<QPrinter> printer = pdfEntry ? OpenPdfPrinter() : Printers().open(name);
    if (!printer)
        return nullptr;
    const auto remembered = RememberedLayouts().find(name);
    if (remembered != RememberedLayouts().end())
        printer->setPageLayout(remembered->second);
    return printer;
}

FileDialogRequest SetFileRequest(const char* title)
{
    FileDialogRequest request;
    request.title = QString::fromUtf8(title);
    request.filter = QString::fromUtf8(SetFileFilter);
    return request;
}

} // namespace

QString ProgramPrinterName()
{
    const QString& picked = PickedPrinter();
    return picked.isEmpty() ? Printers().defaultPrinter() : picked;
}

void SetProgramPrinterName(const QString& name)
{
    PickedPrinter() = name;
}

void ForgetPrinterProperties()
{
    RememberedLayouts().clear();
}

// report_ captures this and listing_ is only a reference: the session must stay where it was
// built, and the listing must outlive it.
PrintSession::PrintSession(const FolderListing& listing, double thumbnailSize)
    : listing_(listing)
    , thumbnailSize_(thumbnailSize)
    , report_([this](const PrintSettings& s) { reportLayout(s); })
{
    s_.file_total = listing.count();
}

PrintSession::~PrintSession() = default;

void PrintSession::reportLayout(const PrintSettings& s)
{
    if (listener_)
        listener_(s);
    if (s.state == LayoutState::CannotPrint)
        CurrentPrompt().message(owner_, QString::fromUtf8(CannotPrintMessage), QMessageBox::Ok);
}

bool PrintSession::printsToFile() const
{
    return pdfOnly_ && printer_;
}

// SaveSetFile writes this value, so a settings file carries the orientation the printer took; the
// record's own is the fallback without a printer.
int PrintSession::printerOrientation() const
{
    if (!printer_)
        return s_.orient;
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PrintSession::Start()
{
    s_.file_total = listing_.count();
    s_.hani = { QStringLiteral("1"), FormatNumber(s_.file_total) };
    // Half the thumbnail size, rounded down: 125 gives 62.5, so both cell sides become 62.
    const QString cell = FormatNumber(std::floor(thumbnailSize_ / 2));
    s_.SIZE = { cell, cell };
    s_.x_kankaku = FormatNumber(SpacingRepairValue);
    s_.y_kankaku = FormatNumber(SpacingRepairValue);

    printers_ = Printers().installedPrinters();
    pdfOnly_ = printers_.isEmpty();
    if (pdfOnly_)
        printers_ = QStringList { QString::fromUtf8(PdfPrinterEntry) };
    int index = static_cast<int>(printers_.indexOf(ProgramPrinterName()));
    // indexOf gives -1 for a name not in the list. The fallback is the default printer, then entry
    // 0, which exists because an empty list was just replaced by the PDF entry.
    if (index < 0)
        index = std::max(0, static_cast<int>(printers_.indexOf(Printers().defaultPrinter())));
    PickPrinter(index);

    s_.ratio = 0;
    const QString lastLayout = ProgramFolderFile(QString::fromUtf8(LastLayoutFileName));
    if (FileExists(lastLayout))
        ReadSetFile(lastLayout);
    CalcLayout(s_, report_);
}

void PrintSession::PickPrinter(int index)
{
    if (index < 0 || index >= printers_.size())
        return;
    printerIndex_ = index;
    s_.printer = printers_[index];
    SetProgramPrinterName(s_.printer);
    printer_ = OpenEntry(s_.printer, pdfOnly_);
    ApplyPrinter();
}

void PrintSession::ApplyPrinter()
{
    if (!printer_)
        return;
    // This is a copy; the printer changes only when the layout is handed back below.
    QPageLayout layout = printer_->pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    layout.setOrientation(s_.orient == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // If the printer refuses the whole layout, the orientation alone is still tried.
    if (!printer_->setPageLayout(layout))
        printer_->setPageOrientation(layout.orientation());
    // Read back from the printer, not from the local copy, so the area matches what the printer
    // accepted.
    const QRectF printable = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
    SetPrintArea(s_, printable.width(), printable.height(), report_);
}

void PrintSession::ChangeOrientation(int k)
{
    if (k != 1 && k != 2)
        return;
    s_.orient = k;
    ApplyPrinter();
}

void PrintSession::ShowPrinterProperties(QWidget* owner)
{
    // Stored before the printer is picked again, because that opens a new QPrinter and OpenEntry
    // puts this layout on it.
    if (printer_ && Printers().showProperties(*printer_, owner))
        RememberedLayouts()[s_.printer] = printer_->pageLayout();
    PickPrinter(printerIndex_);
}

void PrintSession::SetSelectFile(bool on)
{
    s_.selected_count = 0;
    s_.SelectFile = on;
    if (on) {
        s_.selected_count = static_cast<double>(listing_.selectedIndexes().size());
        if (s_.selected_count == 0) {
            CurrentPrompt().message(owner_, QString::fromUtf8(NothingSelectedMessage), QMessageBox::Ok);
            // The nested call has on == false, so it cannot recurse further; it clears the flag
            // and calculates.
            SetSelectFile(false);
        }
    }
    CalcLayout(s_, report_);
}

void PrintSession::ReadSetFile(const QString& path)
{
    if (!FileExists(path))
        return;
    const std::optional<SetFileContent> content = ReadSetFileContent(path);
    if (!content)
        return;
    const int index = static_cast<int>(printers_.indexOf(content->printer));
    // An unknown printer stops the read here, before any of the file's settings reach the record.
    if (index < 0) {
        CurrentPrompt().message(owner_, content->printer + QString::fromUtf8(PrinterMissingSuffix), QMessageBox::Ok);
        return;
    }
    PickPrinter(index);

    if (content->record) {
        const SetRecordFields fields = SplitSetRecord(*content->record);
        // Orientation goes first, so the print area already fits the file's page when the other
        // fields arrive.
        if (const auto orientation = RecordOrientation(fields))
            ChangeOrientation(*orientation);
        ApplySetRecord(s_, fields);
    }
    CalcLayout(s_, report_);
}

int PrintSession::PrintImages(const RenderOptions& options, const QString& outputFile)
{
    int placed = 0;
    if (printer_) {
        const auto orientation = s_.orient == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
        printer_->setDocName(QStringLiteral("Pictorn"));
        if (pdfOnly_)
            printer_->setOutputFileName(outputFile);
        printer_->setPageOrientation(orientation);
        QPrinter& printer = *printer_;
        // The target borrows the printer, so printer_ must not be replaced during the run, even
        // though options.yield may let events in.
        const PageTarget target { &printer, [&printer] { return printer.newPage(); } };
        placed = RenderPrintRun(target, s_, PrintSourceFrom(listing_, s_), options);
        // Set again after the run because SaveSetFile below reads the orientation from the
        // printer.
        printer_->setPageOrientation(orientation);
    }
    SaveSetFile(ProgramFolderFile(QString::fromUtf8(LastLayoutFileName)));
    return placed;
}

bool PrintSession::SaveSetFile(const QString& path)
{
    return WriteSetFile(path, s_.printer, BuildSetRecord(s_, printerOrientation()));
}

void PrintSession::ReadSetDialog()
{
    FileDialogRequest request = SetFileRequest("設定ファイルを指定して下さい");
    request.mustExist = true;
    const std::optional<QString> path = CurrentPrompt().openFile(owner_, request);
    if (path && !path->isEmpty())
        ReadSetFile(*path);
}

void PrintSession::SaveSetDialog()
{
    const std::optional<QString> path = CurrentPrompt().saveFile(owner_,
        SetFileRequest("設定ファイル名を指定して下さい"));
    if (!path || path->isEmpty())
        return;
    // The user asked for this file, so a failure is said rather than swallowed.
    if (!SaveSetFile(*path)) {
        CurrentPrompt().message(owner_, *path + QStringLiteral("\nに保存できませんでした"), QMessageBox::Ok);
    }
}

} // namespace pictorn
