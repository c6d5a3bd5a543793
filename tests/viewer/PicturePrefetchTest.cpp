/*
 * Checks that a picture is decoded whole when it fits the area asked for and scaled down to fit
 * when it does not, and that a picture requested ahead is handed over once, to a caller naming the
 * last path requested. Tests write their own files to temporary paths, so the sizes are known.
 * Decoding ahead runs on a thread, so a take() may come before it has started; the tests accept an
 * empty answer there and check the size when there is one.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "TestEnvironment.h"
#include "viewer/PicturePrefetch.h"

namespace pictorn {
namespace {

class PicturePrefetchTest : public testing::AppTest {
protected:
    QString save(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = tempPath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
};

TEST_F(PicturePrefetchTest, DecodesAtNaturalSizeWhenItFitsElseStraightToTheFittedSize)
{
    const QString small = save(QStringLiteral("small.bmp"), { 40, 30 }, "BMP");
    const QString large = save(QStringLiteral("large.jpg"), { 1600, 1200 }, "JPG");
    struct Case {
        QString path;
        QSize area;
        QSize decoded;
    };
    // The tighter side decides the fitted size: for 1600x1200 in 401x100 the height shrinks to a
    // twelfth, so the width is 1600 / 12 = 133.3, cut to 133. An area of exactly 1600x1200 still
    // counts as fitting.
    for (const Case& c : { Case { small, { 100, 100 }, { 40, 30 } }, Case { large, { 400, 400 }, { 400, 300 } },
             Case { large, { 1600, 1200 }, { 1600, 1200 } }, Case { large, { 401, 100 }, { 133, 100 } } }) {
        const DecodedPicture decoded = DecodeToShow(c.path, c.area);
        ASSERT_TRUE(decoded.ok()) << c.path.toStdString();
        EXPECT_EQ(decoded.pixels.size(), c.decoded) << c.area.width();
        EXPECT_EQ(decoded.file->naturalSize(), c.path == small ? QSize(40, 30) : QSize(1600, 1200));
    }
    EXPECT_FALSE(DecodeToShow(tempPath(QStringLiteral("missing.jpg")), { 100, 100 }).ok());
    EXPECT_FALSE(DecodeToShow(writeFile(QStringLiteral("text.jpg"), "not a picture"), { 100, 100 }).ok());
}

TEST_F(PicturePrefetchTest, GivesOnlyTheLastPictureAskedForAndOnlyOnce)
{
    const QString first = save(QStringLiteral("first.jpg"), { 800, 600 }, "JPG");
    const QString second = save(QStringLiteral("second.jpg"), { 600, 800 }, "JPG");
    PicturePrefetch prefetch;
    EXPECT_FALSE(prefetch.take(first)) << "nothing was asked for";

    prefetch.request(first, { 200, 200 });
    // Waits for the decode when it is under way; when it has not started the
    // caller is told to decode it itself.
    if (std::optional<DecodedPicture> decoded = prefetch.take(first)) {
        ASSERT_TRUE(decoded->ok());
        EXPECT_EQ(decoded->pixels.size(), QSize(200, 150));
    }
    EXPECT_FALSE(prefetch.take(first)) << "taken once";

    prefetch.request(first, { 200, 200 });
    prefetch.request(second, { 200, 200 });
    EXPECT_FALSE(prefetch.take(first)) << "replaced by the second";
    // Asked for again, so that the check below does not depend on what the refused take() did to
    // the pending request.
    prefetch.request(second, { 200, 200 });
    // However the thread was scheduled, the second is there or not yet started.
    if (std::optional<DecodedPicture> decoded = prefetch.take(second))
        EXPECT_EQ(decoded->pixels.size(), QSize(150, 200));
}

TEST_F(PicturePrefetchTest, EndsWhileAPictureIsBeingDecoded)
{
    const QString path = save(QStringLiteral("big.bmp"), { 3000, 2000 }, "BMP");
    for (int i = 0; i < 5; ++i) {
        // Destroyed at the end of each pass with its request never taken, so the destructor has to
        // end cleanly wherever the thread happens to be.
        PicturePrefetch prefetch;
        prefetch.request(path, { 300, 200 });
    }
}

} // namespace
} // namespace pictorn
