// A print layout file of random bytes leaves the dialog's defaults, and
// printing with them saves a layout that reads back to what was printed.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "FakePrinters.h"
#include "PdfTools.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/FolderListing.h"
#include "base/PrintSetFile.h"
#include "platform/ProgramFolder.h"
#include "printing/PrintSession.h"

namespace pictorn {
namespace {

class PrintSetFileTest : public testing::AppTest {};

TEST_F(PrintSetFileTest, RandomBytesLeaveTheDefaultsAndPrinting)
{
    const QString photos = testing::WritePictures(tempPath(QStringLiteral("photos")),
        { .count = 3, .pattern = QStringLiteral("P%1.jpg"), .first = 1, .size = { 40, 30 }, .colour = Qt::blue });
    FolderListing listing;
    ASSERT_TRUE(listing.read(photos, QStringLiteral("*.jpg")));
    const QString out = tempPath(QStringLiteral("out"));
    QDir().mkpath(out);
    testing::FakePrinters printers({ { QStringLiteral("Alpha") } }, QStringLiteral("Alpha"), out);
    testing::ScriptedPrompt prompt;

    // Started before the loop writes its first pictorn.prn, so its record is the yardstick for
    // what a session must fall back to when the file is noise.
    PrintSession plain(listing, 100);
    plain.Start();
    const QString defaults = BuildSetRecord(plain.settings(), plain.settings().orient);
    const QString lastLayout = ProgramFolderFile(QString::fromUtf8(LastLayoutFileName));

    // The fixed seed gives the same bytes on every run, so a failing length can be repeated.
    QRandomGenerator generator(20240611);
    for (const int length : { 1, 2, 17, 64, 600, 5000, 70000 }) {
        QByteArray noise(length, '\0');
        for (char& byte : noise)
            byte = static_cast<char>(generator.bounded(256));
        // Noise alone puts garbage where the printer name belongs; noise after a valid name line
        // puts it where the settings record belongs. Only the first case is compared with the
        // defaults, the second has to end in a layout that is ready to print.
        for (const bool namesThePrinter : { false, true }) {
            const QByteArray printerLine = namesThePrinter ? QByteArray("\"Alpha\"\r\n") : QByteArray();
            writeFile(QStringLiteral("program/pictorn.prn"), printerLine + noise);
            PrintSession session(listing, 100);
            prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
            // The answers are queued before Start because a message may come up inside it. The
            // count taken here separates what this round asked from the records of earlier rounds:
            // noise without a printer name must add exactly one.
            const size_t asked = prompt.records().size();
            session.Start();
            const PrintSettings& s = session.settings();
            if (!namesThePrinter) {
                EXPECT_EQ(BuildSetRecord(s, s.orient), defaults) << length;
                ASSERT_EQ(prompt.records().size(), asked + 1) << length;
                EXPECT_TRUE(prompt.records().back().text.endsWith(QString::fromUtf8(PrinterMissingSuffix)));
            }
            ASSERT_EQ(s.state, LayoutState::Ready) << length << " " << namesThePrinter;

            // The empty argument prints the whole folder, hence the 3 pictures written above.
            EXPECT_EQ(session.PrintImages({}), 3) << length << " " << namesThePrinter;
            EXPECT_GE(testing::PdfPageCount(printers.lastOutput), 1);
            // What the run saved reads back to the layout it printed with.
            PrintSession again(listing, 100);
            again.Start();
            const PrintSettings& reread = again.settings();
            EXPECT_EQ(BuildSetRecord(reread, reread.orient), BuildSetRecord(s, s.orient)) << length;
            // Removes the layout this round saved, so that the next round meets only the bytes it
            // writes itself.
            QFile::remove(lastLayout);
        }
    }
}

} // namespace
} // namespace pictorn
