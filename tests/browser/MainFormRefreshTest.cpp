// The refresh command (F5 and its button) paints what the files hold now,
// even a file replaced by one of the same size and modification time.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "MainFormDriver.h"
#include "TestEnvironment.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"

namespace pictorn {
namespace {

class MainFormRefreshTest : public testing::AppTest {
protected:
    // Writes a 64 x 48 BMP of one colour: the same size in bytes whatever the colour.
    static void writePicture(const QString& path, QColor colour)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "BMP"));
    }

    // Puts another picture in the file's place with its size and modification time.
    static void replaceKeepingStamp(const QString& path, QColor colour)
    {
        const QFileInfo before(path);
        const QDateTime modified = before.lastModified();
        const qint64 size = before.size();
        writePicture(path, colour);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        const QFileInfo after(path);
        ASSERT_EQ(after.size(), size);
        ASSERT_EQ(after.lastModified(), modified);
    }

    static QColor cellColour(MAINFORM& form)
    {
        return testing::ControlsOf(form).Picture1->canvas().pixelColor(5 + 30, 5 + 30);
    }
};

TEST_F(MainFormRefreshTest, RefreshForgetsTheKeptThumbnails)
{
    const QString folder = tempPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    const QString picture = QDir(folder).filePath(QStringLiteral("photo.bmp"));
    writePicture(picture, Qt::red);
    auto form = testing::OpenMainFormOn(programFolder(), folder);
    ASSERT_EQ(cellColour(*form).name(), QColor(Qt::red).name());

    replaceKeepingStamp(picture, Qt::blue);
    testing::TypeKey(*form, Qt::Key_F5);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(cellColour(*form).name(), QColor(Qt::blue).name()) << "F5";

    replaceKeepingStamp(picture, Qt::green);
    testing::ControlsOf(*form).RePaintCmd->click();
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(cellColour(*form).name(), QColor(Qt::green).name()) << "the refresh button";
}

} // namespace
} // namespace pictorn
