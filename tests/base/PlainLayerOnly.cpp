// The plain layer standing alone: this program links pictorn_base (every one
// of its objects, whether used here or not) and what pictorn_base itself
// links, nothing above it. That it links at all shows the plain logic needs no
// box, widget or command; the tests show its main pieces work on their own:
// the settings file, the file pattern it gives, the folder listing and the
// thumbnail painter with the real decoder.

#include <cstdlib>
#include <vector>

#include <QColor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "base/AppSettings.h"
#include "base/FolderListing.h"
#include "base/PagePainter.h"
#include "base/SettingsFile.h"

namespace pictorn {
namespace {

QString QtPath(const testing::TempFolder& folder)
{
    return QString::fromStdString(folder.Path().string());
}

TEST(PlainLayerOnly, SettingsFileGivesThePatternTheListingUses)
{
    const testing::TempFolder folder("pictorn-plain");
    const QString ini = QDir(QtPath(folder)).filePath(QStringLiteral("pictorn.ini"));
    AppSettings written;
    written.ShowIco = 0;
    written.ShowWmf = 0;
    written.ShowGif = 0;
    written.StartFolder = QtPath(folder);
    ASSERT_TRUE(WriteSettings(ini, written, StoredWindowState::Normal, true, {}));

    AppSettings read;
    WindowSettings window;
    ReadSettings(ini, read, window, InitialMainBackColor);
    EXPECT_EQ(read.StartFolder, written.StartFolder);
    EXPECT_TRUE(window.autoSize);
    EXPECT_EQ(BuildFilePattern(read), QStringLiteral("*.BMP;*.JPG"));

    for (const char* name : { "b.jpg", "A.BMP", "c.gif", "notes.txt" }) {
        QFile file(QDir(QtPath(folder)).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FolderListing listing;
    ASSERT_TRUE(listing.read(read.StartFolder, BuildFilePattern(read)));
    ASSERT_EQ(listing.count(), 2);
    EXPECT_EQ(listing.name(0), QStringLiteral("A.BMP"));
    EXPECT_EQ(listing.name(1), QStringLiteral("b.jpg"));
}

TEST(PlainLayerOnly, PainterDrawsEveryCellWithTheRealDecoder)
{
    const testing::TempFolder folder("pictorn-plain");
    const QDir dir(QtPath(folder));
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(QColor(Qt::red));
    ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("wide.jpg")), "JPG"));
    QImage tall(50, 100, QImage::Format_RGB32);
    tall.fill(QColor(Qt::blue));
    ASSERT_TRUE(tall.save(dir.filePath(QStringLiteral("tall.bmp")), "BMP"));

    FolderListing listing;
    ASSERT_TRUE(listing.read(dir.path(), QStringLiteral("*.JPG;*.BMP")));
    ASSERT_EQ(listing.count(), 2);

    PagePainter painter;
    std::vector<QSize> drawn(2);
    painter.drawCell = [&](int cell, const Thumbnail& thumbnail) {
        drawn.at(static_cast<size_t>(cell)) = thumbnail.image.isNull() ? QSize() : thumbnail.drawn;
    };
    bool completed = false;
    QEventLoop loop;
    QObject::connect(&painter, &PagePainter::finished, &loop, [&](bool complete) {
        completed = complete;
        loop.quit();
    });
    PagePainter::Page page;
    page.paths = { listing.pathOf(0), listing.pathOf(1) };
    page.size = 100;
    painter.start(page);
    loop.exec();

    EXPECT_TRUE(completed);
    EXPECT_EQ(drawn[0], QSize(50, 100)); // tall.bmp
    EXPECT_EQ(drawn[1], QSize(100, 50)); // wide.jpg
}

} // namespace
} // namespace pictorn

int main(int argc, char** argv)
{
    // The decoder keeps thumbnails in the shared cache: this run's own.
    const pictorn::testing::TempFolder cache("pictorn-plain-cache");
    ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
