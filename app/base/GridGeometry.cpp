/*
 * Maps between page positions, pixel places and entry indexes for a grid filled row by row. A
 * cell's pitch is size + 10 across and size + captionHeight down; columns, rows, cellOrigin and
 * HitTest each work it out themselves, so a change to one must be made in all, or clicks miss the
 * thumbnails drawn.
 */
#include "base/GridGeometry.h"

#include "base/Numbers.h"

namespace pictorn {

int GridMetrics::columns(int areaWidth) const
{
    const int pitch = size + 10;
    return pitch > 0 ? areaWidth / pitch : 0;
}

int GridMetrics::rows(int areaHeight) const
{
    const int pitch = size + captionHeight;
    return pitch > 0 ? areaHeight / pitch : 0;
}

int GridMetrics::cellCount(QSize area) const
{
    const int c = columns(area.width());
    const int r = rows(area.height());
    // Two negative counts would multiply to a positive one, hence the test of both.
    return c > 0 && r > 0 ? c * r : 0;
}

QPoint GridMetrics::cellOrigin(int position, int columnCount) const
{
    if (columnCount <= 0)
        return { 5, 5 };
    // Position counts from 0: with size 100, captionHeight 26 and 4 columns, position 5 lies at
    // (115, 131).
    return { (size + 10) * (position % columnCount) + 5, (size + captionHeight) * (position / columnCount) + 5 };
}

std::array<QRect, 3> GridMetrics::frameRects(QPoint origin) const
{
    std::array<QRect, 3> rects;
    for (int ring = 0; ring < 3; ++ring) {
        // For size 100 the outlines are 106, 108 and 110 pixels wide.
        const int out = 3 + ring;
        // corner to corner inclusive: from origin - out to origin + W + out - 1
        rects[ring] = QRect(QPoint(origin.x() - out, origin.y() - out),
            QPoint(origin.x() + size + out - 1, origin.y() + size + out - 1));
    }
    return rects;
}

QPoint GridMetrics::captionOrigin(QPoint origin) const
{
    return { origin.x(), origin.y() + size + 6 };
}

QSize ThumbnailSize(QSize natural, int size)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return {};
    const double w = natural.width();
    const double h = natural.height();
    if (w > h)
        return { size, static_cast<int>(RoundHalfEven(size * h / w)) };
    return { static_cast<int>(RoundHalfEven(size * w / h)), size };
}

int FitSizeToCount(int fileCount, QSize area, int captionHeight)
{
    int s = 50;
    for (; s <= 990; s += 5) {
        const GridMetrics metrics { s, captionHeight };
        // Counts do not grow with the size, so the first failure ends the search. For 12 files in
        // 500 by 400 with captionHeight 26, 105 holds 4 x 3, 110 only 4 x 2: the answer is 105.
        if (metrics.columns(area.width()) * metrics.rows(area.height()) < fileCount)
            return s > 50 ? s - 5 : 50;
    }
    return s; // one step past the last size tried
}

std::optional<int> HitTest(QPoint point, const GridMetrics& metrics, int columnCount, int firstNumber, int lastNumber,
    int entryCount)
{
    const int pitchX = metrics.size + 10;
    const int pitchY = metrics.size + metrics.captionHeight;
    // Without the column test, a click right of the last column would count as a cell of the next
    // row.
    if (point.x() >= pitchX * columnCount || pitchX <= 0 || pitchY <= 0 || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const int position = (point.y() / pitchY) * columnCount + point.x() / pitchX;
    const int index = position + firstNumber - 1;
    // index counts from 0, lastNumber from 1.
    if (index + 1 > lastNumber || index >= entryCount || index < 0)
        return std::nullopt;
    return index;
}

int ShownCount(int start, int cellsPerPage, int entryCount)
{
    // Start 25 with 12 cells would end at 36; with 30 entries, 6 are shown.
    const int last = start + cellsPerPage - 1;
    return last <= entryCount ? cellsPerPage : cellsPerPage - (last - entryCount);
}

} // namespace pictorn
