// Prints through a real CUPS queue backed by cups-pdf (scripts/services/cups.sh
// sets it up) and looks at the PDF that comes out.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "PdfTools.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/FolderListing.h"
#include "platform/Printers.h"
#include "printing/PrintSession.h"
#include "printing/PrnForm.h"

namespace pictorn {
namespace {

QString QueueName()
{
    const QByteArray name = qgetenv("PICTORN_PDF_QUEUE");
    return name.isEmpty() ? QStringLiteral("PDF") : QString::fromLocal8Bit(name);
}

QSet<QString> PdfFiles(const QString& folder)
{
    const QStringList names = QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// cups-pdf writes the file some seconds after the job is sent; a file counts
// once it reads as a whole PDF.
QString WaitForNewPdf(const QString& folder, const QSet<QString>& before)
{
    QString found;
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const QString& name : PdfFiles(folder)) {
                const QString path = QDir(folder).filePath(name);
                if (!before.contains(name) && testing::PdfPageCount(path) > 0)
                    found = path;
            }
            return !found.isEmpty();
        },
        120000);
    return arrived ? found : QString();
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

bool IsWhite(QRgb pixel)
{
    return qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230;
}

class PrintCupsTest : public testing::AppTest {};

TEST_F(PrintCupsTest, DialogPrintsThroughThePdfQueue)
{
    const QString queue = QueueName();
    ASSERT_TRUE(Printers().installedPrinters().contains(queue))
        << "The CUPS queue \"" << queue.toStdString()
        << "\" is missing: run scripts/services/cups.sh as root (it starts cupsd and adds a cups-pdf queue).";
    const QString outFolder = Printers().pdfOutputFolder(queue);
    ASSERT_FALSE(outFolder.isEmpty()) << "CUPS does not say that " << queue.toStdString() << " writes PDF files";
    QDir().mkpath(outFolder);
    const QSet<QString> before = PdfFiles(outFolder);

    const QString folder = testing::WritePictures(tempPath(QStringLiteral("photos")),
        { .count = 30, .pattern = QStringLiteral("IMG_%1.jpg"), .first = 1, .digits = 2, .size = { 400, 300 } });
    FolderListing listing;
    listing.read(folder, QStringLiteral("*.JPG"));

    SetProgramPrinterName(queue);
    ForgetPrinterProperties();
    testing::ScriptedPrompt prompt;
    PrnForm form(listing, 80, true, nullptr);
    EXPECT_GE(form.controls().Combo1->findText(queue), 0);
    ASSERT_EQ(form.controls().Combo1->currentText(), queue);
    ASSERT_TRUE(form.session().printer());
    const QPointF origin = form.session().printer()->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    // cups-pdf's driver says the whole A4 page is printable: the layout uses
    // all of it (less the calculator's 4 mm band), from the paper's corner.
    EXPECT_EQ(origin, QPointF(0, 0));
    EXPECT_EQ(form.controls().Label2[0]->text(), QStringLiteral("206 x 293"));

    // 40 × 40 cells, four by six on the queue's A4 page: 24 a page, so two pages.
    EXPECT_EQ(form.controls().YOKO->text(), QStringLiteral("4"));
    EXPECT_EQ(form.controls().TATE->text(), QStringLiteral("6"));
    EXPECT_EQ(form.controls().Page->text(), QStringLiteral("2"));

    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    form.controls().Command1[0]->click();
    ASSERT_FALSE(prompt.records().empty());
    EXPECT_EQ(prompt.records().back().text, QStringLiteral("印刷が完了しました\n") + outFolder);

    const QString pdf = WaitForNewPdf(outFolder, before);
    ASSERT_FALSE(pdf.isEmpty()) << "no new PDF appeared in " << outFolder.toStdString();
    EXPECT_EQ(testing::PdfPageCount(pdf), 2);

    constexpr double perMm = 2;
    const QImage page = testing::RenderPdfPage(pdf, 1, perMm);
    ASSERT_FALSE(page.isNull());
    const auto pixel = [&](double xMm, double yMm) {
        return page.pixel(static_cast<int>((origin.x() + xMm) * perMm), static_cast<int>((origin.y() + yMm) * perMm));
    };
    // Cells step 44 mm across and 48 mm down (40 + spacing 4, plus the 4 mm caption band).
    for (int row : { 0, 5 }) {
        for (int column : { 0, 3 }) {
            const double x = column * 44;
            const double y = row * 48;
            EXPECT_TRUE(IsRed(pixel(x + 20, y + 15))) << "picture at row " << row << ", column " << column;
            EXPECT_TRUE(IsWhite(pixel(x + 42, y + 15))) << "spacing right of row " << row << ", column " << column;
            EXPECT_TRUE(IsWhite(pixel(x + 20, y + 37))) << "below the 4:3 picture in its square cell";
        }
    }
    QFile::remove(pdf);
}

} // namespace
} // namespace pictorn
