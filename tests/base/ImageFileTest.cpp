/*
 * Checks how picture files are opened, measured and decoded, from photos, icons and metafiles to
 * damaged bytes, FIFOs and folders. The usual path is ImageFile::Open, which gives a file object
 * or nothing, then decodeExact or MakeThumbnail, whose pixels or size are compared. ASSERT_TRUE
 * has to settle the first step before the object is used. Pictures come from the test data or are
 * made in the test's temporary folder, where a test may also replace them. Tests that could block
 * hold a FifoWatchdog, and the one that counts opens holds a FileOpens.
 */
#include <sys/stat.h>

#include <cstdio>

#include <QDir>
#include <QPainter>

#include "FifoWatchdog.h"
#include "FileOpens.h"
#include "TestEnvironment.h"
#include "base/ExifThumbnail.h"
#include "base/ImageFile.h"
#include "base/Thumbnails.h"

namespace pictorn {
namespace {

using testing::FifoWatchdog;
using testing::TestDataPath;

class ImageFileTest : public testing::AppTest {
protected:
    // Makes a FIFO in the test's folder. Opening one for reading normally blocks until a writer
    // opens it, which is how a test can tell whether a call waits. Failure is reported with
    // EXPECT, since a function that returns a value cannot use ASSERT.
    QString makeFifo(const QString& name) const
    {
        const QString path = tempPath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
};

// A GIF of one colour with a two-entry colour table (1 bit per pixel), its
// pixels stored as 3-bit codes with a clear code before every second one, so
// the code size never grows and no compressor is needed.
QByteArray OneBitGif(int width, int height, QRgb colour)
{
    QByteArray gif("GIF89a");
    // GIF stores 16-bit numbers with the low byte first: 300 is written as 2C 01.
    const auto word = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char(value >> 8));
    };
    word(width);
    word(height);
    // The length is given because the text holds zero bytes and would otherwise end at the first.
    // The low three bits of 0x80 are 0, which means 2^(0+1) = 2 entries.
    gif.append("\x80\x00\x00", 3); // a global colour table of 2 entries
    // Both entries hold the same colour, so the picture does not depend on which index a pixel
    // uses.
    for (int entry = 0; entry < 2; ++entry)
        for (const int channel : { qRed(colour), qGreen(colour), qBlue(colour) })
            gif.append(char(channel));
    gif.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    // Zero flags: no colour table of the image's own, so the global one applies, and no
    // interlacing.
    gif.append('\0');
    gif.append('\x02'); // the smallest code size: codes start at 3 bits

    QByteArray codes;
    unsigned pending = 0;
    int bits = 0;
    // Packs 3-bit codes from the low bit up and sends out each full byte; at most 7 bits stay
    // behind between calls. Clear, 0, 0 make 9 bits: the byte 04 goes out and one zero bit waits
    // for the next code.
    const auto put = [&](unsigned code) {
        pending |= code << bits;
        for (bits += 3; bits >= 8; bits -= 8, pending >>= 8)
            codes.append(char(pending & 0xFF));
    };
    // With a smallest code size of 2, codes 0 to 3 stand for colours, 4 empties the decoder's
    // table, 5 ends the data and 6 is the first free entry.
    constexpr unsigned Clear = 4;
    constexpr unsigned End = 5;
    // After a clear, the first code adds no table entry and the second adds entry 6. Codes would
    // grow to 4 bits only once entry 7 was filled too, so clearing every two pixels keeps them at
    // 3.
    for (int pixel = 0; pixel < width * height; pixel += 2) {
        put(Clear);
        put(0);
        // With an odd number of pixels the last clear is followed by a single code.
        if (pixel + 1 < width * height)
            put(0);
    }
    put(End);
    // The last bits rarely fill a byte; without this the end code could be lost.
    if (bits > 0)
        codes.append(char(pending & 0xFF));
    // Each block starts with its length in one byte, hence the 255. A 64 x 48 picture gives 1536
    // groups of 9 bits and the end code, 1729 bytes: six full blocks and one of 199.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    // A block of length 0 ends the pixel data, and the semicolon ends the file.
    gif.append('\0');
    gif.append(';');
    return gif;
}

// Allows each channel to be off by 5, which leaves room for rounding while scaling. A null image
// has no pixels and would pass the loops, so the last line refuses it.
bool AllRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) < 250 || qGreen(pixel) > 5 || qBlue(pixel) > 5)
                return false;
        }
    return !image.isNull();
}

TEST_F(ImageFileTest, TurnedPhotoHasItsUprightSize)
{
    const QString photo = TestDataPath(QStringLiteral("exif-samples/jpg/hdr/canon_hdr_NO.jpg"));
    const auto file = ImageFile::Open(photo);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->naturalSize(), QSize(1536, 2048));
    EXPECT_EQ(file->decodeExact({ 75, 100 }).size(), QSize(75, 100));

    // The height limits a 3:4 photo in a box of 100: 100 x 1536 / 2048 = 75. A scale of 2.0 leaves
    // the drawn size alone and doubles the pixels to 150 x 200.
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
    for (const Icon& icon :
        { Icon { TestDataPath(QStringLiteral("ico/pictorn.ico")), { 48, 48 }, QColor(0xf5, 0xf5, 0xf5) },
            Icon { written, { 32, 24 }, QColor(Qt::blue) } }) {
        const auto file = ImageFile::Open(icon.path);
        ASSERT_TRUE(file) << icon.path.toStdString();
        EXPECT_EQ(file->naturalSize(), icon.size);
        // An empty size asks for the picture at its natural size.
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
    // Just the head of the file is handed over, so the orientation and the whole preview must be
    // found within ExifHeadBytes.
    const ExifPreview preview = ReadExifPreview(file.read(ExifHeadBytes));
    EXPECT_EQ(preview.orientation, 6);
    EXPECT_EQ(preview.thumbnail.size(), 10151);

    // One red corner shows where each turn carries the picture: 6 is a quarter turn clockwise, 8 a
    // quarter turn back and 3 a half turn, which takes (0, 0) to (3, 1).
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
    // The width fills the box, and 100 x 116 / 318 = 36.5 comes out as 36.
    EXPECT_EQ(thumbnail.drawn, QSize(100, 36));
    ASSERT_FALSE(thumbnail.image.isNull());
    // The size would be right for a blank image too, so pixels darker than mid-grey are counted.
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
    // The signature alone, with no size or pixels after it.
    EXPECT_TRUE(MakeThumbnail({ writeFile(QStringLiteral("x.gif"), "GIF89a"), 100, false, 1.0 }).image.isNull());

    // An EXIF block whose offsets point past its end.
    static constexpr char head[] = "\xFF\xD8\xFF\xE1\x00\x20"
                                   "Exif\0\0"
                                   "II*\0\xF0\xFF\xFF\x7F";
    // The closing zero of the array is left out, the zeros inside it are kept. With the 16 filler
    // bytes the declared length of 0x20 = 32 is true: 2 for itself, 6 for the Exif mark, 8 for the
    // header and 16 of filler. So it is the offset, 0x7FFFFFF0, that leads outside.
    QByteArray hostile(head, sizeof head - 1);
    hostile.append(16, '\xFF');
    EXPECT_TRUE(ReadExifPreview(hostile).thumbnail.isEmpty());
    // Without data the orientation is 1, which means already upright.
    EXPECT_EQ(ReadExifPreview(QByteArray()).orientation, 1);
}

TEST_F(ImageFileTest, OneBitPicturesKeepTheirColoursWhenScaled)
{
    // Index 1 is red, so a black-and-white palette put back by a faulty
    // scaling shows as black.
    QImage mono(64, 48, QImage::Format_Mono);
    mono.setColorTable({ qRgb(0, 0, 0), qRgb(255, 0, 0) });
    mono.fill(1);
    const QString bmp = tempPath(QStringLiteral("red.bmp"));
    ASSERT_TRUE(mono.save(bmp, "BMP"));
    ASSERT_EQ(QImage(bmp).depth(), 1) << "the file must hold 1 bit per pixel";
    const QString gif = writeFile(QStringLiteral("red.gif"), OneBitGif(64, 48, qRgb(255, 0, 0)));

    for (const QString& path : { bmp, gif }) {
        SCOPED_TRACE(path.toStdString());
        const auto file = ImageFile::Open(path);
        ASSERT_TRUE(file);
        EXPECT_TRUE(AllRed(file->decodeExact({})));
        // All three keep the 4:3 shape; two shrink the picture and one enlarges it.
        for (const QSize size : { QSize(16, 12), QSize(40, 30), QSize(100, 75) }) {
            EXPECT_TRUE(AllRed(file->decodeExact(size, Qt::SmoothTransformation))) << size.width();
            EXPECT_TRUE(AllRed(file->decodeExact(size, Qt::FastTransformation))) << size.width();
        }
        // The grid's cell, decoded, then read back from the shared cache.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_TRUE(AllRed(MakeThumbnail({ path, 20, false, 1.0 }).image)) << "pass " << pass;
    }
}

TEST_F(ImageFileTest, WhatIsNoRegularFileIsNoPictureAndNeverWaitedOn)
{
    const QString fifo = makeFifo(QStringLiteral("x.jpg"));
    const QString linkToFifo = tempPath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QString linkToDevice = tempPath(QStringLiteral("device.bmp"));
    // Reading /dev/null ends at once, so this case tests the kind of file and not the waiting.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), linkToDevice));
    const QString folder = tempPath(QStringLiteral("folder.gif"));
    ASSERT_TRUE(QDir().mkdir(folder));

    // Needs the FIFO to exist. returned() follows each call that could block, and rescues() is
    // checked after the loop, so a call that waits shows as a count and not as a test that hangs.
    FifoWatchdog watchdog(fifo);
    for (const QString& path : { fifo, linkToFifo, linkToDevice, folder }) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(ImageFile::Open(path));
        watchdog.returned();
        // The grid's worker, normal and fast.
        EXPECT_TRUE(MakeThumbnail({ path, 100, false, 1.0 }).image.isNull());
        watchdog.returned();
        EXPECT_TRUE(MakeThumbnail({ path, 100, true, 1.0 }).image.isNull());
        watchdog.returned();
    }
    EXPECT_EQ(watchdog.rescues(), 0) << "a call waited on the FIFO until the watchdog freed it";

    // A symlink to a real picture is followed as before.
    const QString linkToPhoto = tempPath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::link(TestDataPath(QStringLiteral("exif-samples/jpg/hdr/canon_hdr_NO.jpg")), linkToPhoto));
    const auto photo = ImageFile::Open(linkToPhoto);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->decode({ 30, 40 }).size(), QSize(30, 40));
}

TEST_F(ImageFileTest, PictureReplacedByAFifoAfterOpeningIsNotWaitedOn)
{
    QImage drawn(40, 30, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    const QString bmp = tempPath(QStringLiteral("a.bmp"));
    ASSERT_TRUE(drawn.save(bmp, "BMP"));
    const QString jpeg = tempPath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("exif-samples/jpg/hdr/canon_hdr_NO.jpg")), jpeg));

    for (const QString& path : { bmp, jpeg }) {
        SCOPED_TRACE(path.toStdString());
        const auto file = ImageFile::Open(path);
        ASSERT_TRUE(file);
        // mkfifo fails on a name already in use, so the FIFO is made beside the picture and
        // renamed over it. The rename also frees the name for the next round.
        const QString fifo = makeFifo(QStringLiteral("swap"));
        ASSERT_EQ(std::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(path).constData()), 0);

        FifoWatchdog watchdog(path);
        // The first decode reads the file Open found, through the same open;
        // every later one finds the FIFO and gives up at once.
        EXPECT_EQ(file->decodeExact({ 20, 15 }).size(), QSize(20, 15));
        watchdog.returned();
        EXPECT_TRUE(file->decodeExact({ 20, 15 }).isNull());
        watchdog.returned();
        EXPECT_TRUE(file->decode().isNull());
        watchdog.returned();
        // Nothing is asked of the pixels here, just that draw comes back.
        QImage page(20, 20, QImage::Format_RGB32);
        QPainter painter(&page);
        file->draw(painter, QRectF(0, 0, 20, 20));
        watchdog.returned();
        EXPECT_EQ(watchdog.rescues(), 0) << "decoding waited on the FIFO until the watchdog freed it";
    }
}

// On a network disk every open is a round trip: a thumbnail reads the header
// and the pixels through one open of the file.
TEST_F(ImageFileTest, HeaderAndPixelsComeThroughOneOpen)
{
    QImage drawn(400, 300, QImage::Format_RGB32);
    drawn.fill(Qt::blue);
    const QString bmp = tempPath(QStringLiteral("a.bmp"));
    ASSERT_TRUE(drawn.save(bmp, "BMP"));
    const QString jpeg = tempPath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(drawn.save(jpeg, "JPEG"));

    for (const QString& path : { bmp, jpeg }) {
        SCOPED_TRACE(path.toStdString());
        // Made after the pictures are saved, so that writing them is not counted.
        testing::FileOpens opens(path);
        const auto file = ImageFile::Open(path);
        ASSERT_TRUE(file);
        // The centre pixel is compared with some slack, because JPEG does not keep colours
        // exactly.
        const QColor middle = file->decodeExact({ 100, 75 }).pixelColor(50, 37);
        EXPECT_TRUE(middle.blue() > 240 && middle.red() < 16) << middle.name().toStdString();
        EXPECT_EQ(opens.count(), 1);
        EXPECT_EQ(file->decodeExact({ 200, 150 }).size(), QSize(200, 150));
        EXPECT_EQ(opens.count(), 2) << "a second decode opens the file again";

        const Thumbnail thumbnail = MakeThumbnail({ path, 100, false, 1.0, true });
        EXPECT_EQ(thumbnail.drawn, QSize(100, 75));
        EXPECT_EQ(opens.count(), 3) << "a thumbnail made anew opens its file once";
    }
}

} // namespace
} // namespace pictorn
