#pragma once

// The arithmetic of the thumbnail grid, in logical pixels: how many cells fit,
// where each cell and its frame lie, how big a thumbnail is drawn, which cell a
// click hits, and the automatic size. No widgets, so it is tested alone.

#include <array>
#include <optional>

#include <QRect>
#include <QSize>

namespace pictorn {

struct GridMetrics {
    int size = 100;         // W: the longer side of every thumbnail
    int captionHeight = 26; // room under each row
    int columns(int areaWidth) const;
    int rows(int areaHeight) const;
    // C x R for an area; 0 when not even one cell fits.
    int cellCount(QSize area) const;
    // Top-left corner of the thumbnail at page position p with C columns.
    QPoint cellOrigin(int position, int columnCount) const;
    // The three frame outlines around the cell at origin, innermost first.
    std::array<QRect, 3> frameRects(QPoint origin) const;
    // Where the file name goes: starts 6 pixels below the square.
    QPoint captionOrigin(QPoint origin) const;
};

// The drawn size of a picture of the given natural size: the longer side
// becomes W, the other is scaled and rounded half to even.
QSize ThumbnailSize(QSize natural, int size);

// The automatic size: the largest of 50, 55, ... 990 that still holds all
// files (995 when every size holds them), never below 50.
int FitSizeToCount(int fileCount, QSize area, int captionHeight);

// The entry index a click at point hits, or std::nullopt when it is right of
// the last column, past the page's last thumbnail or past the folder's end.
// firstNumber and lastNumber are the page's numbers counted from 1.
std::optional<int> HitTest(QPoint point, const GridMetrics& metrics, int columnCount, int firstNumber, int lastNumber,
    int entryCount);

// How many thumbnails the page starting at number start shows.
int ShownCount(int start, int cellsPerPage, int entryCount);

} // namespace pictorn
