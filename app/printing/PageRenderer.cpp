/*
 * Prints pictures in a grid of equal cells over as many pages as needed, with optional page
 * headings and captions. PrintSourceFrom turns a listing and the settings into names and
 * positions, and RenderPrintRun feeds these one by one to a single PrintRun. That object carries
 * the cursor from picture to picture, so the order of calls decides where each one lands. Layout
 * is in millimetres; the painter's scale converts it to device units, and only text is placed in
 * device units directly.
 */
#include "printing/PageRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include "base/FolderListing.h"
#include "base/ImageFile.h"
#include "base/Numbers.h"
#include "base/Paths.h"
#include "base/ShotDate.h"

namespace pictorn {
namespace {

constexpr double MillimetresPerInch = 25.4;
// The shot date always takes this many characters of a caption.
constexpr int DateWidth = 40;
// The caption line starts this far below the printed image.
constexpr double CaptionGap = 1;

double Value(const QString& text)
{
    // NaN or infinity would spread through the whole layout, so both count as 0.
    const double value = NumericValue(text);
    return std::isfinite(value) ? value : 0;
}

// The cell's printed picture size: the long side fills the cell, and only a
// side that would pass the cell is cut down.
QSizeF FitIntoCell(const QSize& pixels, double cellWidth, double cellHeight)
{
    const double wpx = pixels.width();
    const double hpx = pixels.height();
    double pw = 0;
    double ph = 0;
    // A 4000 x 3000 picture in a 60 x 40 cell starts as 60 x 45 and is cut to 60 x 40, which gives
    // up its proportions. Upright at 3000 x 4000 it becomes 30 x 40 and keeps them. Square
    // pictures take the second branch and fill the height.
    if (wpx > hpx) {
        pw = RoundHalfEven(cellWidth);
        ph = RoundHalfEven(cellWidth * hpx / wpx);
        if (cellHeight < ph)
            ph = RoundHalfEven(cellHeight);
    } else {
        ph = RoundHalfEven(cellHeight);
        pw = RoundHalfEven(cellHeight * wpx / hpx);
        if (cellWidth < pw)
            pw = RoundHalfEven(cellWidth);
    }
    return { pw, ph };
}

// The state of one print run. It keeps references to the target, settings and options, so these
// must outlive it.
class PrintRun {
public:
    // Members are initialised in the order of their declaration: start_ must stay declared before
    // startX_ and startY_, and those before x_ and y_, because each is computed from the one
    // before.
    PrintRun(const PageTarget& target, const PrintSettings& s, const RenderOptions& options)
        : target_(target)
        , s_(s)
        , options_(options)
        , start_(CenteredStart(s))
        , cellWidth_(Value(s.SIZE[0]))
        , cellHeight_(Value(s.SIZE[1]))
        , spacingX_(Value(s.x_kankaku))
        , spacingY_(Value(s.y_kankaku))
        , rightLimit_(s.area_w - Value(s.r_mg))
        , bottomLimit_(s.area_h - Value(s.b_mg))
        , startX_(RoundHalfEven(start_.left))
        , startY_(RoundHalfEven(start_.top))
        , x_(startX_)
        , y_(startY_)
    {
    }

    void PrintImage(const QString& folder, const QString& name);

    void finish()
    {
        // A run that drew nothing never began the painter, so there may be nothing to end.
        if (painter_.isActive())
            painter_.end();
    }

private:
    QPainter& painter();
    // At a screenDpi of 96, 25.4 mm gives 96 pixels.
    double millimetresToPixels(double mm) const { return mm * options_.screenDpi / MillimetresPerInch; }
    void drawText(double x, double y, const QString& text);
    double textWidth(const QString& text);
    QString fitToWidth(const QString& text, double width);
    void drawPicture(const ImageFile& image, const QRectF& rect);
    QString captionFor(const QString& path, const QString& name);

    const PageTarget& target_;
    const PrintSettings& s_;
    const RenderOptions& options_;
    const GridStart start_;
    const double cellWidth_;
    const double cellHeight_;
    const double spacingX_;
    const double spacingY_;
    const double rightLimit_;
    const double bottomLimit_;
    const double startX_;
    const double startY_;
    // The top left corner of the next cell, in millimetres. x_ may lie past the right limit
    // between two pictures; the next PrintImage call then starts a new row.
    double x_;
    double y_;
    // Counts headings drawn, so it moves on only when headings are printed.
    int page_ = 1;
    QPainter painter_;
};

// The document starts with the first output, so a run that places nothing
// sends nothing to the printer.
QPainter& PrintRun::painter()
{
    // If begin fails the painter stays inactive, so callers must test isActive before drawing.
    if (!painter_.isActive() && painter_.begin(target_.device)) {
        const QPaintDevice* device = target_.device;
        // On a 300 dpi device one millimetre becomes about 11.8 device units.
        painter_.scale(device->logicalDpiX() / MillimetresPerInch, device->logicalDpiY() / MillimetresPerInch);
    }
    return painter_;
}

// Text goes through device coordinates so the device's own font size applies
// rather than one scaled by the millimetre transform.
void PrintRun::drawText(double x, double y, const QString& text)
{
    QPainter& p = painter();
    if (!p.isActive() || text.isEmpty())
        return;
    // The point must be mapped before the transform is reset, or the millimetre position would be
    // lost.
    const QPointF topLeft = p.transform().map(QPointF(x, y));
    const QFontMetricsF metrics(p.font(), p.device());
    p.save();
    p.resetTransform();
    // QPainter places text by its baseline; adding the ascent makes y the top of the line.
    p.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    p.restore();
}

double PrintRun::textWidth(const QString& text)
{
    QPainter& p = painter();
    const QFontMetricsF metrics(p.font(), target_.device);
    // Converts device units back to millimetres: 600 units at 300 dpi are 50.8 mm.
    return metrics.horizontalAdvance(text) * MillimetresPerInch / target_.device->logicalDpiX();
}

QString PrintRun::fitToWidth(const QString& text, double width)
{
    qsizetype length = text.size();
    // Drops characters from the end until the rest fits, which may leave an empty string.
    while (length > 0 && textWidth(text.left(length)) > width) {
        --length;
        if (length > 0 && text[length].isLowSurrogate())
            --length; // never split a character made of two code units
    }
    return text.left(length);
}

void PrintRun::drawPicture(const ImageFile& image, const QRectF& rect)
{
    QPainter& p = painter();
    if (!p.isActive())
        return;
    const QSize pixels = image.naturalSize();
    const double w0 = pixels.width() * MillimetresPerInch / options_.screenDpi;
    const double h0 = pixels.height() * MillimetresPerInch / options_.screenDpi;
    const double pw = rect.width();
    const double ph = rect.height();

    // Relies on the numbering of the quality constants: modes from StandardQuality to TestQuality
    // use a work bitmap, unless the picture at screen resolution already fits the printed size
    // both ways.
    const bool reduced = s_.pmode >= StandardQuality && s_.pmode <= TestQuality;
    if (!reduced || (w0 <= pw && h0 <= ph)) {
        image.draw(p, rect, Qt::SmoothTransformation);
        return;
    }

    // The reduced modes send the printer a work bitmap at screen resolution,
    // between the picture's own size and its printed size.
    QSizeF work;
    // For a picture 254 mm wide at screen resolution and printed 60 mm wide, StandardQuality gives
    // about 221.7 mm, FastQuality 157 mm and the remaining mode 60 mm. At 96 dpi that is 838, 593
    // and 227 pixels.
    switch (s_.pmode) {
    case StandardQuality: work = { (5 * w0 + pw) / 6, (5 * h0 + ph) / 6 }; break;
    case FastQuality: work = { (w0 + pw) / 2, (h0 + ph) / 2 }; break;
    default: work = { pw, ph }; break;
    }
    // A reduced copy never needs more pixels than the picture has.
    const QSize workPixels(
        std::clamp(static_cast<int>(RoundHalfEven(millimetresToPixels(work.width()))), 1, std::max(1, pixels.width())),
        std::clamp(static_cast<int>(RoundHalfEven(millimetresToPixels(work.height()))), 1,
            std::max(1, pixels.height())));

    QImage bitmap = image.decode(workPixels);
    if (bitmap.isNull())
        return;
    // The decoder may return another size than the one asked for. Proportions are ignored because
    // the printed rectangle may itself be distorted.
    if (bitmap.size() != workPixels) {
        bitmap = bitmap.scaled(workPixels, Qt::IgnoreAspectRatio,
            options_.stretchCapable ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    p.drawImage(rect, bitmap);
}

QString PrintRun::captionFor(const QString& path, const QString& name)
{
    QString text;
    if (s_.print_name)
        text = name + u' ';
    // The date is padded or cut to exactly DateWidth characters, so "a.jpg" with a date makes 46
    // characters before the width is checked.
    if (s_.print_date)
        text += GetShotDate(path).leftJustified(DateWidth, u' ', true);
    // A caption may run into the gap beside its cell but not into the next cell.
    return fitToWidth(text, cellWidth_ + spacingX_);
}

void PrintRun::PrintImage(const QString& folder, const QString& name)
{
    if (options_.yield)
        options_.yield();

    const QString path = JoinPath(folder, name);
    const double cap = s_.captionBand();

    // With a start of 10, cells of 60, a spacing of 5 and a limit of 200, cells begin at 10, 75
    // and 140. The third ends exactly at the limit and still fits; the fourth would begin at 205
    // and wraps.
    if (x_ + cellWidth_ > rightLimit_) {
        y_ = RoundHalfEven(y_ + cellHeight_ + spacingY_);
        y_ += cap;
        x_ = startX_;
    }
    // Must come after the row step, which may just have moved y_ past the bottom. The caption band
    // counts as part of the cell's height here.
    if (RoundHalfEven(y_ + cellHeight_) + cap > bottomLimit_) {
        QPainter& p = painter();
        if (p.isActive() && target_.newPage)
            target_.newPage();
        x_ = startX_;
        y_ = startY_;
    }

    // Exact comparison works because the cursor is set from these same values. The heading then
    // moves y_ down, so the next cell no longer matches and a page gets one heading.
    if (s_.print_head && x_ == startX_ && y_ == startY_) {
        drawText(x_, y_, QStringLiteral("%1 (%2/%3)").arg(HeaderFolder(folder)).arg(page_).arg(FormatNumber(s_.Page)));
        ++page_;
        y_ += HeaderBand;
    }

    // A picture that cannot be decoded leaves its cell empty; its caption
    // still goes under the cell so the run reads the same.
    const std::optional<ImageFile> image = ImageFile::Open(path);
    QSizeF printed(RoundHalfEven(cellWidth_), RoundHalfEven(cellHeight_));
    if (image) {
        printed = FitIntoCell(image->naturalSize(), cellWidth_, cellHeight_);
        drawPicture(*image, QRectF(QPointF(x_, y_), printed));
    }

    // The caption follows the picture's own height, not the cell's: under a picture 30 mm high it
    // starts 31 mm below the cell's top.
    if (s_.print_name || s_.print_date)
        drawText(x_, y_ + printed.height() + CaptionGap, captionFor(path, name));

    x_ = RoundHalfEven(x_ + cellWidth_ + spacingX_);
}

} // namespace

PrintSource PrintSourceFrom(const FolderListing& listing, const PrintSettings& s)
{
    PrintSource source;
    source.folder = listing.folderPath();
    source.names.reserve(static_cast<size_t>(listing.count()));
    // Copies the names of the whole listing, because positions are indexes into it and not into
    // the printed part.
    for (int i = 0; i < listing.count(); ++i)
        source.names.push_back(listing.name(i));

    // A selection takes precedence; the range is then not read at all.
    if (s.SelectFile) {
        source.positions = listing.selectedIndexes();
        return source;
    }
    // A bound that is not a number leaves the positions empty, so nothing is printed.
    if (!IsNumeric(s.hani[0]) || !IsNumeric(s.hani[1]))
        return source;
    // The range counts from 1 and includes both ends: 3 to 5 gives positions 2, 3 and 4. Both ends
    // are clamped as doubles before the cast to int, so huge numbers cannot overflow. A reversed
    // range or an empty listing yields nothing.
    const double first = std::max(0.0, RoundHalfEven(Value(s.hani[0]) - 1));
    const double last = std::min(listing.count() - 1.0, RoundHalfEven(Value(s.hani[1]) - 1));
    for (double i = first; i <= last; ++i)
        source.positions.push_back(static_cast<int>(i));
    return source;
}

GridStart CenteredStart(const PrintSettings& s)
{
    GridStart start { Value(s.l_mg), Value(s.t_mg) };
    const double width = Value(s.SIZE[0]);
    const double height = Value(s.SIZE[1]);
    const double xs = Value(s.x_kankaku);
    const double ys = Value(s.y_kankaku);

    if (s.center_h) {
        const double n = std::min(s.YOKO, s.FileCount);
        // Three cells of 60 with a spacing of 5 make a row of 190, as there is one gap fewer than
        // cells. A run shorter than a row is centred by its own width.
        const double row = n * width + (n - 1) * xs;
        double shift = (s.PrintW + SafetyBand - row) / 2;
        // Centring in the full printable width must not push the last cell
        // of a full row past the right limit and so into the next row.
        if (shift > s.PrintW - row)
            shift = std::max(0.0, std::floor(s.PrintW - row));
        start.left += shift;
    }
    if (s.center_v) {
        double m = s.TATE;
        // With TATE 4, YOKO 3 and 7 files, three rows hold 9, so the fourth would stay empty and
        // must not count towards the height. The test on YOKO prevents a division by zero.
        if ((s.TATE - 1) * s.YOKO >= s.FileCount && s.YOKO > 0)
            m = std::ceil(s.FileCount / s.YOKO);
        const double cap = s.captionBand();
        // Half of the height left over goes above the grid. Each row brings its own caption band,
        // while the heading is taken off the page height once.
        start.top += ((s.PrintH - s.headBand()) - (m * height + (m - 1) * ys + m * cap)) / 2;
    }
    return start;
}

QString HeaderFolder(const QString& folder)
{
    // The length test keeps "/" itself from becoming an empty string.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        return folder.chopped(1);
    return folder;
}

// Returns how many pictures were given a cell, including those that could not be decoded.
int RenderPrintRun(const PageTarget& target, const PrintSettings& s, const PrintSource& source,
    const RenderOptions& options)
{
    if (!target.device)
        return 0;
    PrintRun run(target, s, options);
    int placed = 0;
    for (const int position : source.positions) {
        // A position without a name is skipped before it can use up a cell, and is not counted.
        if (position < 0 || static_cast<size_t>(position) >= source.names.size())
            continue;
        run.PrintImage(source.folder, source.names[static_cast<size_t>(position)]);
        ++placed;
    }
    run.finish();
    return placed;
}

} // namespace pictorn
