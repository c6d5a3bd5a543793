/*
 * Fills one image with a single colour and saves it under each numbered name.
 */
#include "PictureFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace pictorn::testing {

QString WritePictures(const QString& folder, const Pictures& pictures)
{
    EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    QImage image(pictures.size, QImage::Format_RGB32);
    image.fill(pictures.colour);
    for (int i = 0; i < pictures.count; ++i) {
        const int number = pictures.first + i;
        // Number 7 with three digits turns img%1.jpg into img007.jpg; the padding is a minimum
        // width, so longer numbers are not cut.
        const QString path = QDir(folder).filePath(pictures.pattern.arg(number, pictures.digits, 10, QChar(u'0')));
        const QString suffix = QFileInfo(path).suffix().toLower();
        // Qt takes -1 as the format's default quality.
        const int quality = suffix == u"jpg" || suffix == u"jpeg" ? 95 : -1;
        EXPECT_TRUE(image.save(path, nullptr, quality)) << path.toStdString();
    }
    return folder;
}

} // namespace pictorn::testing
