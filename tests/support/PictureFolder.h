#pragma once

// A folder of small pictures for the tests that browse, print or act on one.

#include <QColor>
#include <QSize>
#include <QString>

namespace pictorn::testing {

// count pictures of one size and colour, named by pattern with %1 replaced by
// the picture's number (from first, padded with zeros to digits). The format
// follows the name's extension; JPEG pictures are saved at quality 95 so that
// their colour stays close to the one asked for.
struct Pictures {
    int count = 1;
    QString pattern = QStringLiteral("img%1.jpg");
    int first = 0;
    int digits = 0;
    QSize size = { 64, 48 };
    QColor colour = Qt::red;
};

// Makes the folder when it is missing and writes the pictures into it; a
// picture that cannot be written fails the test. Returns the folder.
QString WritePictures(const QString& folder, const Pictures& pictures = {});

} // namespace pictorn::testing
