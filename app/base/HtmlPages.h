#pragma once

// The text of the two pages shown in the browser: one image, or a table of
// every picture in a folder. Plain functions, so the lines can be checked
// without a window.

#include <optional>

#include <QStringList>

namespace pictorn {

// The page for one picture: its path as a heading above the image.
QStringList SingleImagePageLines(const QString& path, const QString& backColor);

struct CatalogueRequest {
    QString folderPath;
    QStringList names; // in list order
    int columns = 1;   // 1 to 10
    int width = 0;     // 0 = natural size, else browser pixels up to 1000
    QString backColor;
};

// The catalogue page: a heading with folder and count, then one cell per
// file, a "<TR>" line opening every row.
QStringList CatalogueLines(const CatalogueRequest& request);

// The answers to the two catalogue questions; std::nullopt when the answer
// is not a number, which ends the command.
std::optional<int> CatalogueColumns(const QString& answer);
std::optional<int> CatalogueWidth(const QString& answer);

// A path as it may stand in HTML text.
QString HtmlText(const QString& text);

// A file URL for the path, safe inside a single-quoted attribute: every
// name works, blanks, "#", "%", quotes and Japanese included.
QString FileUrlAttribute(const QString& path);

// Writes the page through a temporary file so an old page is only ever
// replaced by a complete one. A byte-order mark first tells a browser the
// encoding of a page that does not declare it.
bool WritePage(const QString& path, QStringList lines, bool byteOrderMark);

} // namespace pictorn
