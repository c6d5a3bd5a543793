#include <QDir>

#include "TestEnvironment.h"
#include "base/ExifThumbnail.h"
#include "base/ImageFile.h"
#include "browser/Thumbnails.h"

namespace pictorn {
namespace {

using testing::TestDataPath;

class ImageFileTest : public testing::AppTest { };

TEST_F(ImageFileTest, TurnedPhotoHasItsUprightSize)
{
    const QString photo = TestDataPath(QStringLiteral("exif-samples/jpg/hdr/canon_hdr_NO.jpg"));
    const auto file = ImageFile::Open(photo);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->naturalSize(), QSize(1536, 2048));
    EXPECT_EQ(file->decodeExact({ 75, 100 }).size(), QSize(75, 100));

    const Thumbnail normal = MakeThumbnail({ photo, 100, false, 1.0 });
    EXPECT_EQ(normal.drawn, QSize(75, 100));
    const Thumbnail fast = MakeThumbnail({ photo, 100, true, 2.0 });
    EXPECT_EQ(fast.drawn, QSize(75, 100));
    EXPECT_EQ(fast.image.size(), QSize(150, 200));
}

TEST_F(ImageFileTest, IconsOpenWhicheverProgramWroteThem)
{
    QImage drawn(32, 24, QImage::Format_ARGB32);
    drawn.fill(Qt::blue);
    const QString written = tempPath(QStringLiteral("qt.ico"));
    ASSERT_TRUE(drawn.save(written, "ICO"));

    struct Icon {
        QString path;
        QSize size;
        QColor middle;
    };
    for (const Icon& icon : { Icon { TestDataPath(QStringLiteral("ico/pictorn.ico")), { 48, 48 }, QColor(0xf5, 0xf5, 0xf5) },
             Icon { written, { 32, 24 }, QColor(Qt::blue) } }) {
        const auto file = ImageFile::Open(icon.path);
        ASSERT_TRUE(file) << icon.path.toStdString();
        EXPECT_EQ(file->naturalSize(), icon.size);
        const QImage picture = file->decodeExact({});
        ASSERT_EQ(picture.size(), icon.size);
        EXPECT_EQ(picture.pixelColor(icon.size.width() / 2, icon.size.height() / 3).rgb(), icon.middle.rgb());
        const Thumbnail thumbnail = MakeThumbnail({ icon.path, 100, false, 1.0 });
        EXPECT_FALSE(thumbnail.image.isNull()) << icon.path.toStdString();
    }
}

TEST_F(ImageFileTest, EmbeddedPreviewAndOrientation)
{
    QFile file(TestDataPath(QStringLiteral("exif-samples/jpg/hdr/canon_hdr_NO.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ExifPreview preview = ReadExifPreview(file.read(ExifHeadBytes));
    EXPECT_EQ(preview.orientation, 6);
    EXPECT_EQ(preview.thumbnail.size(), 10151);

    QImage wide(4, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    wide.setPixelColor(0, 0, Qt::red);
    EXPECT_EQ(Upright(wide, 6).size(), QSize(2, 4));
    EXPECT_EQ(Upright(wide, 6).pixelColor(1, 0), QColor(Qt::red)); // top-left turns to top-right
    EXPECT_EQ(Upright(wide, 8).pixelColor(0, 3), QColor(Qt::red));
    EXPECT_EQ(Upright(wide, 3).pixelColor(3, 1), QColor(Qt::red));
}

TEST_F(ImageFileTest, MetafilesLoadLikeBitmapsAndDrawAsVectors)
{
    const QString path = TestDataPath(QStringLiteral("wmf/2doorvan.wmf"));
    const auto file = ImageFile::Open(path);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isMetafile());
    EXPECT_EQ(file->naturalSize(), QSize(318, 116)); // bounding box at 575 units per inch, shown at 96 dpi

    const Thumbnail thumbnail = MakeThumbnail({ path, 100, false, 1.0 });
    EXPECT_EQ(thumbnail.drawn, QSize(100, 36));
    ASSERT_FALSE(thumbnail.image.isNull());
    QImage inked = thumbnail.image.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < inked.height(); ++y)
        for (int x = 0; x < inked.width(); ++x)
            dark += qGray(inked.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50) << "the van is drawn";
}

TEST_F(ImageFileTest, BrokenAndHostileBytesGiveNoPicture)
{
    EXPECT_FALSE(ImageFile::Open(writeFile(QStringLiteral("not.jpg"), "not a picture")));
    EXPECT_FALSE(ImageFile::Open(tempPath(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(ImageFile::Open(TestDataPath(QStringLiteral("wmf/hostile/Readme.wmf"))));
    EXPECT_TRUE(MakeThumbnail({ writeFile(QStringLiteral("x.gif"), "GIF89a"), 100, false, 1.0 }).image.isNull());

    // An EXIF block whose offsets point past its end.
    static constexpr char head[] = "\xFF\xD8\xFF\xE1\x00\x20" "Exif\0\0" "II*\0\xF0\xFF\xFF\x7F";
    QByteArray hostile(head, sizeof head - 1);
    hostile.append(16, '\xFF');
    EXPECT_TRUE(ReadExifPreview(hostile).thumbnail.isEmpty());
    EXPECT_EQ(ReadExifPreview(QByteArray()).orientation, 1);
}

} // namespace
} // namespace pictorn
