// Every caption of every window shows whole at the window's design size.

#include <QDir>
#include <QImage>

#include "CaptionFit.h"
#include "MainFormDriver.h"
#include "TestEnvironment.h"
#include "base/BrowserContext.h"
#include "base/FolderListing.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "platform/Screen.h"
#include "printing/PrnForm.h"
#include "settings/SetForm.h"
#include "viewer/Form2.h"

namespace pictorn {
namespace {

class CaptionsTest : public testing::AppTest {};

void ExpectWhole(const QWidget& window, const char* what)
{
    const QStringList cut = testing::CutCaptions(window);
    // On failure the message lists each cut caption on a line of its own.
    EXPECT_TRUE(cut.isEmpty()) << what << ":\n" << cut.join(u'\n').toStdString();
}

TEST_F(CaptionsTest, EveryCaptionOfEveryWindowShowsWhole)
{
    const QString folder = tempPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    // One real JPEG gives the main window a picture to list and the viewer a file to load.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(QDir(folder).filePath(QStringLiteral("a.jpg")), "JPG");

    const auto main = testing::OpenMainFormOn(programFolder(), folder);
    main->showNormal();
    ExpectWhole(*main, "the main window");

    // The settings and print dialogs are built from the main window's context. Locals are
    // destroyed in reverse order, so main outlives both.
    SetForm settings(main->context(), main.get());
    settings.show();
    ExpectWhole(settings, "the settings dialog");

    PrnForm print(main->context().listing(), 100, true, nullptr);
    print.show();
    ExpectWhole(print, "the print dialog");

    Form2 viewer(ScreenSizeTwips());
    // The picture is loaded before the window is shown, so the check sees the viewer as it looks
    // with a file open.
    viewer.loadPicture(QDir(folder).filePath(QStringLiteral("a.jpg")));
    viewer.show();
    ExpectWhole(viewer, "the viewer");
}

} // namespace
} // namespace pictorn
