// Self
#include "WmfParser.h"

// STD
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

// Qt
#include <QTransform>

// Local
#include "WmfDib.h"

namespace pictorn::wmf {
namespace {

// Object slots are 16-bit indices in the file.
constexpr int MaxObjectSlots = 65535;

// Reads one record's parameters; every accessor counts in 16-bit words.
struct Params {
    // Only the parameters are here: run() cuts off the six header bytes, so word 0 is the first
    // parameter after the function code.
    ByteView bytes;
    std::int64_t words() const { return bytes.size() / 2; }
    int s(std::int64_t word) const { return bytes.i16(2 * word); }
    int u(std::int64_t word) const { return bytes.u16(2 * word); }
    std::uint32_t u32(std::int64_t word) const { return bytes.u32(2 * word); }
    // Points lie in the file as y then x, the reverse of QPoint: words 5 and 9 give QPoint(9, 5).
    QPoint yx(std::int64_t word) const { return QPoint(s(word + 1), s(word)); }
    // Rectangles are stored bottom, right, top, left.
    Edges edges(std::int64_t word) const { return Edges { s(word + 3), s(word + 2), s(word + 1), s(word) }; }
    ByteView from(std::int64_t word) const { return bytes.sub(2 * word, -1); }
};

// Turns the record stream into a WmfDocument in one pass. run() checks the headers, then hands
// record after record to record(), which tests the parameter count and appends commands. Object
// slots are resolved to indices into doc_.objects here, so commands refer to objects directly and
// a player needs no slot bookkeeping. An instance serves a single run, because run() moves the
// document out.
class Parser {
public:
    explicit Parser(ByteView file)
        : file_(file)
    {
    }

    std::optional<WmfDocument> run();

private:
    bool readHeaders(std::int64_t& recordsAt);
    void record(Function function, std::int64_t sizeWords, const Params& p);
    void add(Command command) { doc_.commands.push_back(std::move(command)); }
    void draw(Command command, const Edges& bounds);
    void createObject(Object object);
    int objectAt(int slot) const;
    void deleteObject(int slot);
    void select(int slot);
    void bitmap(Function function, std::int64_t sizeWords, const Params& p);
    void text(const Params& p, bool extended);
    void polyPolygon(const Params& p);
    Edges textBounds(const cmd::Text& t) const;
    QPolygon points(const Params& p, std::int64_t firstWord, std::int64_t count) const;
    QImage dib(ByteView bytes, DibRequest request);

    ByteView file_;
    WmfDocument doc_;
    // The position is the slot number the file uses; the value is a position in doc_.objects,
    // which only grows.
    std::vector<int> slots_; // object index per slot, -1 when free
    std::set<int> freeSlots_;
    // Shared by all bitmaps and pattern brushes of the file, so that many moderate images cannot
    // add up to an unlimited amount of memory.
    std::int64_t pixelsLeft_ = MaxDocumentPixels;
    Font lastFont_; // last font selected and last alignment set, for guessing text bounds
    int textAlign_ = 0;
};

// Rectangles and blits may run backwards, so the edges are sorted: left 50 and right 20 become 20
// and 50. United() relies on this order.
Edges BoundsOf(const Edges& e)
{
    return Edges { std::min(e.left, e.right), std::min(e.top, e.bottom), std::max(e.left, e.right),
        std::max(e.top, e.bottom) };
}

Edges BoundsOf(const QPolygon& polygon)
{
    // The bounding rectangle of a QPolygon includes its outermost points, so right() and bottom()
    // are the largest coordinates themselves: points at x 0 and x 10 give right 10, although the
    // width is 11.
    const QRect r = polygon.boundingRect();
    return Edges { r.left(), r.top(), r.right(), r.bottom() };
}

Edges BoundsOf(QPoint p)
{
    return Edges { p.x(), p.y(), p.x(), p.y() };
}

Edges United(const std::optional<Edges>& a, const Edges& b)
{
    // No bounds yet is not the same as bounds at the origin: starting from a zero rectangle would
    // pull (0, 0) into the picture.
    if (!a)
        return b;
    return Edges { std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right),
        std::max(a->bottom, b.bottom) };
}

// Walks the records by their own sizes, so unknown ones can be stepped over. The first record with
// an impossible size ends the walk, since nothing after it can be located; the commands gathered
// until then are kept and truncated is set.
std::optional<WmfDocument> Parser::run()
{
    std::int64_t at = 0;
    if (!readHeaders(at))
        return std::nullopt;
    while (file_.has(at, 6)) {
        // The size is in words and includes the three header words: 5 means 10 bytes, 6 of header
        // and 4 of parameters. A size below 3 is refused because a zero would never move on. The
        // doubling is done in 64 bits, where a 32-bit size cannot overflow.
        const std::int64_t sizeWords = file_.u32(at);
        const auto function = Function(file_.u16(at + 4));
        if (sizeWords < 3 || !file_.has(at, sizeWords * 2)) {
            doc_.truncated = true;
            break;
        }
        if (function == Function::Eof) {
            doc_.sawEof = true;
            break;
        }
        record(function, sizeWords, Params { file_.sub(at + 6, sizeWords * 2 - 6) });
        at += sizeWords * 2;
    }
    // A file that stops exactly on a record boundary passes even without an end record; one to
    // five leftover bytes, too few for a record header, mark it as truncated.
    if (!doc_.sawEof && at < file_.size())
        doc_.truncated = true;
    // Returning a member would copy it; the move hands over the commands and objects and leaves
    // the parser spent.
    return std::move(doc_);
}

// Accepts a standard header, optionally preceded by a placeable one, and sets recordsAt to the
// first record after them. On failure recordsAt is left alone.
bool Parser::readHeaders(std::int64_t& recordsAt)
{
    std::int64_t at = 0;
    if (file_.u32(0) == PlaceableKey) {
        if (!file_.has(0, PlaceableHeaderBytes))
            return false;
        Placeable placeable;
        // Unlike the rectangles inside records, this one is stored left, top, right, bottom.
        placeable.bounds = Edges { file_.i16(6), file_.i16(8), file_.i16(10), file_.i16(12) };
        placeable.unitsPerInch = file_.u16(14);
        doc_.placeable = placeable;
        at = PlaceableHeaderBytes;
    }
    if (!file_.has(at, MetaHeaderBytes))
        return false;
    const int type = file_.u16(at);
    const int headerWords = file_.u16(at + 2);
    if ((type != 1 && type != 2) || headerWords != MetaHeaderBytes / 2)
        return false;
    // Without the placeable key only the version tells a metafile from other data.
    const int version = file_.u16(at + 4);
    if (!doc_.placeable && version != 0x0100 && version != 0x0300)
        return false;
    recordsAt = at + MetaHeaderBytes;
    return true;
}

// For commands that count towards contentBounds, which sizes a picture that has neither a
// placeable header nor a window extent. The bounds are in the logical units of the record, with no
// mapping applied. Region fills and state changes go through add() instead and do not count.
void Parser::draw(Command command, const Edges& bounds)
{
    doc_.contentBounds = United(doc_.contentBounds, bounds);
    add(std::move(command));
}

// The file never names the slot of a new object; it takes the lowest free one and later records
// count on that. After creating slots 0, 1 and 2 and deleting 1, the next object gets 1 and the
// one after it 3. This is why records that cannot be read must still create a NoObject: skipping
// one would shift the slots that follow.
void Parser::createObject(Object object)
{
    int slot;
    if (!freeSlots_.empty()) {
        slot = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
    } else if (slots_.size() < std::size_t(MaxObjectSlots)) {
        slot = int(slots_.size());
        slots_.push_back(-1);
    } else {
        return;
    }
    // Objects are appended even when a slot is reused, because earlier commands still hold the
    // index of the slot's former object.
    slots_[std::size_t(slot)] = int(doc_.objects.size());
    doc_.objects.push_back(std::move(object));
}

// Gives -1 for a slot that is free or was never filled, so callers need a single test before using
// the index.
int Parser::objectAt(int slot) const
{
    if (slot < 0 || std::size_t(slot) >= slots_.size())
        return -1;
    return slots_[std::size_t(slot)];
}

// Frees the slot only. The object stays in the document for the commands that already refer to it,
// and deleting a free slot twice changes nothing.
void Parser::deleteObject(int slot)
{
    if (objectAt(slot) < 0)
        return;
    slots_[std::size_t(slot)] = -1;
    freeSlots_.insert(slot);
}

// The kind of the object decides the command, not the record that asked for it, so a region picked
// by a plain select record becomes the clip. A NoObject yields no command, and the previous
// selection stays in force.
void Parser::select(int slot)
{
    const int index = objectAt(slot);
    if (index < 0)
        return;
    const Object& object = doc_.objects[std::size_t(index)];
    if (std::holds_alternative<Region>(object))
        add(cmd::SelectClipRegion { index });
    else if (std::holds_alternative<Palette>(object))
        add(cmd::SelectPalette { index });
    else if (!std::holds_alternative<NoObject>(object))
        add(cmd::SelectObject { index });
    if (const auto* font = std::get_if<Font>(&object))
        lastFont_ = *font;
}

QPolygon Parser::points(const Params& p, std::int64_t firstWord, std::int64_t count) const
{
    // The count is capped by what the record holds, never trusted for allocation.
    count = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(0, (p.words() - firstWord) / 2));
    // A record of 7 words with points from word 1 has room for (7 - 1) / 2 = 3 of them, whatever
    // count it claims.
    QPolygon polygon(static_cast<int>(count));
    for (std::int64_t i = 0; i < count; ++i)
        polygon[int(i)] = QPoint(p.s(firstWord + 2 * i), p.s(firstWord + 2 * i + 1));
    return polygon;
}

// Decodes against the document's pixel budget. A null image means either that decoding gave
// nothing or that the budget is too small, and callers treat both alike. An image that does not
// fit is dropped without being charged, so a smaller one later may still be accepted.
QImage Parser::dib(ByteView bytes, DibRequest request)
{
    if (pixelsLeft_ <= 0)
        return {};
    QImage image = DecodeDib(bytes, request);
    // Multiplied in 64 bits, as the product of two int sides can exceed an int.
    const std::int64_t pixels = std::int64_t(image.width()) * image.height();
    if (pixels > pixelsLeft_)
        return {};
    pixelsLeft_ -= pixels;
    return image;
}

// Word 0 is the number of polygons, followed by one point count for each and then all points in a
// row. Counts 3 and 4 put the first polygon at word 3 and the second at word 3 + 2 * 3 = 9.
void Parser::polyPolygon(const Params& p)
{
    const std::int64_t count = std::min<std::int64_t>(p.u(0), p.words() - 1);
    std::vector<QPolygon> polygons;
    std::int64_t at = 1 + count;
    std::optional<Edges> bounds;
    for (std::int64_t i = 0; i < count && at < p.words(); ++i) {
        QPolygon polygon = points(p, at, p.u(1 + i));
        // Advances by the points really read, which may be fewer than claimed; the loop condition
        // then ends the walk at the end of the record.
        at += 2 * std::int64_t(polygon.size());
        if (polygon.isEmpty())
            continue;
        bounds = United(bounds, BoundsOf(polygon));
        polygons.push_back(std::move(polygon));
    }
    // The bounds are set whenever a polygon was kept, so the dereference depends on this test.
    if (!polygons.empty())
        draw(cmd::PolyPolygon { std::move(polygons) }, *bounds);
}

// Reads both text records. The plain one holds length, string, y and x; the extended one y, x,
// length, options, an optional rectangle, the string and optional advances. Strings are padded to
// a whole word in both, so what follows sits at an even offset.
void Parser::text(const Params& p, bool extended)
{
    cmd::Text t;
    std::int64_t length;
    std::int64_t stringAt; // bytes
    if (extended) {
        if (p.words() < 4)
            return;
        t.p = p.yx(0);
        length = p.u(2);
        t.options = p.u(3);
        stringAt = 8;
        if (t.options & (EtoOpaque | EtoClipped)) {
            if (p.words() < 8)
                return;
            // The option rectangle is stored left, top, right, bottom.
            t.rect = Edges { p.s(4), p.s(5), p.s(6), p.s(7) };
            stringAt = 16;
        }
        // Here the position comes before the string, so a length beyond the record merely shortens
        // the text instead of rejecting it.
        length = std::min<std::int64_t>(length, p.bytes.size() - stringAt);
    } else {
        if (p.words() < 1)
            return;
        length = p.u(0);
        stringAt = 2;
        // The position follows the string, so a string longer than the record
        // leaves no position to draw at.
        const std::int64_t padded = (length + 1) / 2 * 2;
        // For a length of 5 the string is padded to 6 bytes, so y is at byte 8 and x at byte 10:
        // the 4 extra bytes are those two words.
        if (!p.bytes.has(stringAt, padded + 4))
            return;
        t.p = QPoint(p.bytes.i16(stringAt + padded + 2), p.bytes.i16(stringAt + padded));
    }
    // Also catches an extended record cut off right after its fixed part, where the limit above
    // leaves zero or less.
    if (length <= 0)
        return;
    t.bytes = QByteArray(reinterpret_cast<const char*>(p.bytes.data() + stringAt), qsizetype(length));
    if (extended) {
        const std::int64_t dxAt = stringAt + (length + 1) / 2 * 2;
        // Advances are taken for all characters or none; with a partial list dx stays empty and
        // the width is estimated from the font instead.
        if (p.bytes.has(dxAt, 2 * length)) {
            t.dx.resize(std::size_t(length));
            for (std::int64_t i = 0; i < length; ++i)
                t.dx[std::size_t(i)] = p.bytes.i16(dxAt + 2 * i);
        }
    }
    const Edges bounds = textBounds(t);
    draw(std::move(t), bounds);
}

// Builds the box around the reference point at the origin, shifts it by the alignment, rotates it
// by the escapement and only then moves it to t.p, so the text turns about its reference point.
// Without advances, 10 characters at height 20 count as 10 * 20 * 0.55 = 110 wide.
Edges Parser::textBounds(const cmd::Text& t) const
{
    // Only a guess, for files whose size comes from what they draw: the font
    // is known, the glyphs are not, so characters count as 0.55 em wide.
    const double height = lastFont_.height != 0 ? std::abs(lastFont_.height) : 16.0;
    double width = 0;
    for (const int dx : t.dx)
        width += std::abs(dx);
    if (t.dx.empty())
        width = double(t.bytes.size()) * height * 0.55;
    // Nothing drawn lies beyond the 16-bit coordinate space by more than this.
    width = std::min(width, 1048576.0);
    double left = 0;
    // The alignment values share bits, so centre must match in full and be tested before right;
    // the same holds for baseline and bottom below.
    if ((textAlign_ & TaCenter) == TaCenter)
        left = -width / 2;
    else if (textAlign_ & TaRight)
        left = -width;
    double top = 0;
    if ((textAlign_ & TaBaseline) == TaBaseline)
        top = -height * 0.8;
    else if (textAlign_ & TaBottom)
        top = -height;
    QTransform rotation;
    // Escapement is in tenths of a degree counter-clockwise, while a positive QTransform rotation
    // is clockwise with y pointing down; 900 becomes -90.
    rotation.rotate(-lastFont_.escapement / 10.0);
    const QRect box = rotation.mapRect(QRectF(left, top, width, height)).translated(t.p).toAlignedRect();
    // QRect::right() is one less than left plus width, so the far edges are added up by hand.
    return Edges { box.left(), box.top(), box.left() + box.width(), box.top() + box.height() };
}

// Reads the four bitmap records into one cmd::Bitmap, or into a PatBlt when a blit carries no
// bitmap. The source rectangle is converted to rows counted from the top of the decoded image,
// whichever way the record counts them.
void Parser::bitmap(Function function, std::int64_t sizeWords, const Params& p)
{
    const std::uint32_t rop = p.u32(0);
    // A record of exactly its shortest size carries no bitmap: it paints with the brush.
    const bool noBitmap = sizeWords == (int(function) >> 8) + 3;
    cmd::Bitmap b;
    b.rop = rop;
    int srcX = 0;
    int srcY = 0;
    int srcW = 0;
    int srcH = 0;
    ByteView dibBytes;
    DibRequest request;
    bool bottomUpSource = false;
    int bandOffset = 0;

    switch (function) {
    case Function::DibBitBlt: {
        // Without a bitmap an unused word sits before the height, which moves the remaining fields
        // by one: height to word 5, width to 6 and the destination to 7.
        const int shift = noBitmap ? 1 : 0;
        srcY = p.s(2);
        srcX = p.s(3);
        srcH = p.s(4 + shift);
        srcW = p.s(5 + shift);
        const QPoint dest = p.yx(6 + shift);
        b.dest = Edges { dest.x(), dest.y(), dest.x() + srcW, dest.y() + srcH };
        dibBytes = p.from(8);
        break;
    }
    case Function::DibStretchBlt: {
        // The unused word comes after the source fields here, so only the destination size and
        // position shift.
        const int shift = noBitmap ? 1 : 0;
        srcH = p.s(2);
        srcW = p.s(3);
        srcY = p.s(4);
        srcX = p.s(5);
        const int destH = p.s(6 + shift);
        const int destW = p.s(7 + shift);
        const QPoint dest = p.yx(8 + shift);
        b.dest = Edges { dest.x(), dest.y(), dest.x() + destW, dest.y() + destH };
        dibBytes = p.from(10);
        break;
    }
    case Function::StretchDib: {
        request.paletteIndices = p.u(2) == 1;
        srcH = p.s(3);
        srcW = p.s(4);
        srcY = p.s(5);
        srcX = p.s(6);
        const int destH = p.s(7);
        const int destW = p.s(8);
        const QPoint dest = p.yx(9);
        b.dest = Edges { dest.x(), dest.y(), dest.x() + destW, dest.y() + destH };
        dibBytes = p.from(11);
        bottomUpSource = true;
        break;
    }
    case Function::SetDibToDev: {
        // This record has no raster operation; its first two words are the palette usage and the
        // row count, so the value read above must be replaced.
        b.rop = rop::SrcCopy;
        request.paletteIndices = p.u(0) == 1;
        const int scanCount = p.u(1);
        const int startScan = p.u(2);
        srcY = p.s(3);
        srcX = p.s(4);
        srcH = p.s(5);
        srcW = p.s(6);
        const QPoint dest = p.yx(7);
        b.dest = Edges { dest.x(), dest.y(), dest.x() + srcW, dest.y() + srcH };
        dibBytes = p.from(9);
        request.rows = scanCount;
        // The bits hold only scanCount rows starting at startScan from the bottom.
        bandOffset = startScan + std::min(scanCount, std::abs(DibHeight(dibBytes)));
        bottomUpSource = true;
        break;
    }
    default: return;
    }
    // Destination sizes may be negative, which mirrors the picture. b.dest keeps the direction and
    // only the bounds are put in order.
    const Edges bounds = BoundsOf(b.dest);
    if (noBitmap && function != Function::StretchDib && function != Function::SetDibToDev) {
        draw(cmd::PatBlt { b.dest, rop }, bounds);
        return;
    }
    b.image = dib(dibBytes, request);
    if (b.image.isNull())
        return;
    if (bottomUpSource && DibHeight(dibBytes) > 0) {
        // Source rows count from the bottom of a bottom-up bitmap here; a band
        // of rows ends bandTop rows above the bottom.
        const int bandTop = function == Function::SetDibToDev ? bandOffset : b.image.height();
        // With 100 rows, srcY 10 and srcH 20 the source starts at 100 - 10 - 20 = 70 from the top.
        // For a band of 20 rows from scan 10, bandTop is 30 and the same source starts at 0.
        b.source = QRectF(srcX, bandTop - srcY - srcH, srcW, srcH);
    } else if (function == Function::SetDibToDev) {
        // A top-down band: bandOffset less the rows decoded is the first scan of the band, which
        // becomes row 0 of the image.
        b.source = QRectF(srcX, srcY - (bandOffset - b.image.height()), srcW, srcH);
    } else {
        b.source = QRectF(srcX, srcY, srcW, srcH);
    }
    draw(std::move(b), bounds);
}

// Checks n before reading the fixed parameters of most records and drops a short one without a
// command. Create records are the exception: they have to fill a slot even when they are unusable.
// sizeWords is passed on because bitmap() needs the full record size, header included.
void Parser::record(Function function, std::int64_t sizeWords, const Params& p)
{
    const std::int64_t n = p.words();
    switch (function) {
    case Function::SaveDc: add(cmd::SaveDc {}); break;
    case Function::RestoreDc:
        if (n >= 1)
            add(cmd::RestoreDc { p.s(0) });
        break;
    case Function::SetMapMode:
        if (n >= 1) {
            // Only the first value is kept apart, as the frame depends on how the file sets itself
            // up and not on later changes; each change still becomes a command.
            if (!doc_.firstMapMode)
                doc_.firstMapMode = p.u(0);
            add(cmd::SetMapMode { p.u(0) });
        }
        break;
    case Function::SetWindowOrg:
        if (n >= 2) {
            if (!doc_.firstWindowOrg)
                doc_.firstWindowOrg = p.yx(0);
            add(cmd::SetWindowOrg { p.yx(0) });
        }
        break;
    case Function::SetWindowExt:
        // A zero extent would divide by zero; the system refuses it too.
        if (n >= 2 && p.s(0) != 0 && p.s(1) != 0) {
            if (!doc_.firstWindowExt)
                doc_.firstWindowExt = p.yx(0);
            add(cmd::SetWindowExt { p.yx(0) });
        }
        break;
    case Function::SetViewportOrg:
        if (n >= 2)
            add(cmd::SetViewportOrg { p.yx(0) });
        break;
    case Function::SetViewportExt:
        if (n >= 2 && p.s(0) != 0 && p.s(1) != 0)
            add(cmd::SetViewportExt { p.yx(0) });
        break;
    case Function::OffsetWindowOrg:
        if (n >= 2)
            add(cmd::OffsetWindowOrg { p.yx(0) });
        break;
    case Function::OffsetViewportOrg:
        if (n >= 2)
            add(cmd::OffsetViewportOrg { p.yx(0) });
        break;
    case Function::ScaleWindowExt:
    case Function::ScaleViewportExt:
        // Stored yDenom, yNum, xDenom, xNum; a zero anywhere would leave a zero extent.
        if (n >= 4 && p.s(0) != 0 && p.s(1) != 0 && p.s(2) != 0 && p.s(3) != 0) {
            if (function == Function::ScaleWindowExt)
                add(cmd::ScaleWindowExt { p.s(3), p.s(2), p.s(1), p.s(0) });
            else
                add(cmd::ScaleViewportExt { p.s(3), p.s(2), p.s(1), p.s(0) });
        }
        break;
    case Function::SetBkMode:
        if (n >= 1)
            add(cmd::SetBkMode { p.u(0) });
        break;
    case Function::SetBkColor:
        if (n >= 2)
            add(cmd::SetBkColor { p.u32(0) });
        break;
    case Function::SetTextColor:
        if (n >= 2)
            add(cmd::SetTextColor { p.u32(0) });
        break;
    case Function::SetTextAlign:
        if (n >= 1) {
            // Remembered for textBounds(), besides being sent to the player.
            textAlign_ = p.u(0);
            add(cmd::SetTextAlign { textAlign_ });
        }
        break;
    case Function::SetPolyFillMode:
        if (n >= 1)
            add(cmd::SetPolyFillMode { p.u(0) });
        break;
    case Function::SetRop2:
        if (n >= 1)
            add(cmd::SetRop2 { p.u(0) });
        break;
    case Function::SetTextCharExtra:
        if (n >= 1)
            add(cmd::SetTextCharExtra { p.s(0) });
        break;
    case Function::SelectObject:
        if (n >= 1)
            select(p.u(0));
        break;
    case Function::SelectPalette:
        if (n >= 1)
            select(p.u(0));
        break;
    case Function::SelectClipRegion:
        if (n >= 1) {
            // A slot that holds no region turns into -1, which makes the player drop the clip
            // altogether.
            const int index = objectAt(p.u(0));
            const bool region = index >= 0 && std::holds_alternative<Region>(doc_.objects[std::size_t(index)]);
            add(cmd::SelectClipRegion { region ? index : -1 });
        }
        break;
    case Function::DeleteObject:
        if (n >= 1)
            deleteObject(p.u(0));
        break;
    case Function::CreatePenIndirect:
        // The pen width is stored as a point; its y half, word 2, goes unread, and the colour
        // fills words 3 and 4.
        if (n >= 5)
            createObject(Pen { p.u(0), p.s(1), p.u32(3) });
        else
            createObject(NoObject {});
        break;
    case Function::CreateBrushIndirect: {
        if (n < 3) {
            createObject(NoObject {});
            break;
        }
        Brush brush;
        const int style = p.u(0);
        // Styles other than 1 and 2 fall back to a solid brush.
        brush.style = style == 1 ? BrushStyle::Null : style == 2 ? BrushStyle::Hatched : BrushStyle::Solid;
        brush.color = p.u32(1);
        brush.hatch = p.u(3);
        createObject(brush);
        break;
    }
    case Function::DibCreatePatternBrush: {
        Brush brush;
        brush.style = BrushStyle::Pattern;
        if (n >= 2)
            brush.pattern = dib(p.from(2), DibRequest { p.u(1) == 1, -1 });
        constexpr int BsPattern = 3;
        // Such a one-bit pattern stores no final colours: the player fills its colour table from
        // the text and background colours at the time of drawing.
        brush.usesTextColors = p.u(0) == BsPattern && brush.pattern.depth() == 1;
        // Other patterns become true-colour images: Qt would paint a one-bit
        // texture in the brush colour.
        if (!brush.usesTextColors)
            brush.pattern = brush.pattern.convertToFormat(QImage::Format_RGB32);
        // A pattern that failed to decode, exceeded the budget or came in a too short record ends
        // up here and still takes its slot.
        if (brush.pattern.isNull())
            createObject(NoObject {});
        else
            createObject(brush);
        break;
    }
    case Function::CreateFontIndirect: {
        if (n < 9) {
            createObject(NoObject {});
            break;
        }
        Font font;
        // Five words come first, of which word 3 is skipped, then single bytes from byte 10 on.
        // The 9 words asked for above are 18 bytes and so cover byte 17; the face name after them
        // may be missing.
        font.height = p.s(0);
        font.width = p.s(1);
        font.escapement = p.s(2);
        font.weight = p.s(4);
        font.italic = p.bytes.u8(10) != 0;
        font.underline = p.bytes.u8(11) != 0;
        font.strikeOut = p.bytes.u8(12) != 0;
        font.charset = p.bytes.u8(13);
        font.pitchAndFamily = p.bytes.u8(17);
        const ByteView face = p.bytes.sub(18, 32);
        std::int64_t length = 0;
        // The name ends at a zero byte, at 32 bytes or at the end of the record, whichever comes
        // first.
        while (length < face.size() && face.u8(length) != 0)
            ++length;
        font.faceName = QByteArray(reinterpret_cast<const char*>(face.data()), qsizetype(length));
        createObject(font);
        break;
    }
    case Function::CreatePalette: {
        Palette palette;
        // Entries of two words start at word 2, so a record of 10 words holds at most (10 - 2) / 2
        // = 4 of them.
        const std::int64_t count = std::clamp<std::int64_t>(p.u(1), 0, std::max<std::int64_t>(0, (n - 2) / 2));
        palette.colors.reserve(std::size_t(count));
        for (std::int64_t i = 0; i < count; ++i)
            palette.colors.push_back(p.u32(2 + 2 * i) & 0x00FFFFFFu);
        createObject(std::move(palette));
        break;
    }
    case Function::CreateRegion: {
        Region region;
        // Scans follow an 11-word header: each is count, top, bottom,
        // count / 2 pairs of left and right, and the count again.
        const std::int64_t scans = p.u(5);
        std::int64_t at = 11;
        for (std::int64_t i = 0; i < scans && at + 3 <= n; ++i) {
            const std::int64_t count = p.u(at);
            const int top = p.s(at + 1);
            const int bottom = p.s(at + 2);
            // A last scan cut short by the record keeps the pairs that are complete.
            const std::int64_t pairs = std::min<std::int64_t>(count / 2, (n - at - 3) / 2);
            for (std::int64_t k = 0; k < pairs; ++k) {
                const int left = p.s(at + 3 + 2 * k);
                const int right = p.s(at + 4 + 2 * k);
                // Right and bottom are exclusive in the file but inclusive in a QRect built from
                // two points, hence the minus one; regionPath() in the player adds it back. Empty
                // spans are left out.
                if (right > left && bottom > top)
                    region.rects.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
            }
            // Three words before the pairs and the repeated count after them: a scan with count 2
            // starting at word 11 is followed by the next at word 17.
            at += 4 + count;
        }
        createObject(std::move(region));
        break;
    }
    case Function::IntersectClipRect:
        if (n >= 4)
            add(cmd::IntersectClipRect { p.edges(0) });
        break;
    case Function::ExcludeClipRect:
        if (n >= 4)
            add(cmd::ExcludeClipRect { p.edges(0) });
        break;
    case Function::OffsetClipRegion:
        if (n >= 2)
            add(cmd::OffsetClipRegion { p.yx(0) });
        break;
    case Function::MoveTo:
        if (n >= 2)
            add(cmd::MoveTo { p.yx(0) });
        break;
    case Function::LineTo:
        if (n >= 2)
            draw(cmd::LineTo { p.yx(0) }, BoundsOf(p.yx(0)));
        break;
    case Function::Polyline:
    case Function::Polygon:
        if (n >= 1) {
            QPolygon polygon = points(p, 1, p.u(0));
            if (polygon.isEmpty())
                break;
            const Edges bounds = BoundsOf(polygon);
            if (function == Function::Polygon)
                draw(cmd::Polygon { std::move(polygon) }, bounds);
            else
                draw(cmd::Polyline { std::move(polygon) }, bounds);
        }
        break;
    case Function::PolyPolygon:
        if (n >= 1)
            polyPolygon(p);
        break;
    case Function::Rectangle:
        if (n >= 4)
            draw(cmd::Rectangle { p.edges(0) }, BoundsOf(p.edges(0)));
        break;
    case Function::Ellipse:
        if (n >= 4)
            draw(cmd::Ellipse { p.edges(0) }, BoundsOf(p.edges(0)));
        break;
    case Function::RoundRect:
        // Words 0 and 1 are the corner height and width, ahead of the rectangle.
        if (n >= 6)
            draw(cmd::RoundRect { p.edges(2), p.s(1), p.s(0) }, BoundsOf(p.edges(2)));
        break;
    case Function::Arc:
    case Function::Pie:
    case Function::Chord:
        if (n >= 8) {
            const cmd::ArcKind kind = function == Function::Arc ? cmd::ArcKind::Arc
                : function == Function::Pie                     ? cmd::ArcKind::Pie
                                                                : cmd::ArcKind::Chord;
            // The record runs backwards: end point in words 0 and 1, start point in 2 and 3,
            // rectangle from 4.
            draw(cmd::Arc { kind, p.edges(4), p.yx(2), p.yx(0) }, BoundsOf(p.edges(4)));
        }
        break;
    case Function::TextOut: text(p, false); break;
    case Function::ExtTextOut: text(p, true); break;
    case Function::SetPixel:
        if (n >= 4)
            draw(cmd::SetPixel { p.yx(2), p.u32(0) }, BoundsOf(p.yx(2)));
        break;
    case Function::PatBlt:
        if (n >= 6) {
            const QPoint at = p.yx(4);
            // Stored as size and position, not as edges: height in word 2, width in 3, then y and
            // x. A negative size is kept in the command.
            const Edges e { at.x(), at.y(), at.x() + p.s(3), at.y() + p.s(2) };
            draw(cmd::PatBlt { e, p.u32(0) }, BoundsOf(e));
        }
        break;
    case Function::DibBitBlt:
    case Function::DibStretchBlt:
    case Function::StretchDib:
    case Function::SetDibToDev: bitmap(function, sizeWords, p); break;
    case Function::FillRegion:
        // Both slots must be filled, but their kinds are not checked here; the player does that
        // when it draws.
        if (n >= 2 && objectAt(p.u(0)) >= 0 && objectAt(p.u(1)) >= 0)
            add(cmd::FillRegion { objectAt(p.u(0)), objectAt(p.u(1)) });
        break;
    case Function::PaintRegion:
        // The -1 stands for the brush selected at the time of drawing.
        if (n >= 1 && objectAt(p.u(0)) >= 0)
            add(cmd::FillRegion { objectAt(p.u(0)), -1 });
        break;
    case Function::FrameRegion:
        if (n >= 4 && objectAt(p.u(0)) >= 0 && objectAt(p.u(1)) >= 0)
            add(cmd::FrameRegion { objectAt(p.u(0)), objectAt(p.u(1)), p.s(3), p.s(2) });
        break;
    case Function::InvertRegion:
        if (n >= 1 && objectAt(p.u(0)) >= 0)
            add(cmd::InvertRegion { objectAt(p.u(0)) });
        break;
    default:
        // Escapes, palette realisation and records we do not draw are skipped by their size.
        break;
    }
}

} // namespace

// A quick look at the first bytes, for choosing a format: the placeable key alone is enough.
// ParseWmf() asks for more, so a true here does not promise a document.
bool LooksLikeMetafile(ByteView firstBytes)
{
    if (firstBytes.size() >= 4 && firstBytes.u32(0) == PlaceableKey)
        return true;
    const int type = firstBytes.u16(0);
    const int version = firstBytes.u16(4);
    return firstBytes.size() >= 6 && (type == 1 || type == 2) && firstBytes.u16(2) == MetaHeaderBytes / 2
        && (version == 0x0100 || version == 0x0300);
}

std::optional<WmfDocument> ParseWmf(ByteView bytes)
{
    return Parser(bytes).run();
}

} // namespace pictorn::wmf
