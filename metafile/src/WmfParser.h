#pragma once

// STD
#include <optional>

// Qt
#include <QPointF>
#include <QSize>
#include <QSizeF>

// Local
#include "WmfDocument.h"
#include "WmfFormat.h"

namespace pictorn::wmf {

// Largest side of the natural size. A metafile can claim any size in a few
// bytes; this keeps a picture shown at natural size within reason.
constexpr int MaxNaturalSide = 8192;

// Total bitmap pixels one metafile may decode.
constexpr std::int64_t MaxDocumentPixels = std::int64_t(1) << 26;

// Where the picture lies in logical units and how big it is on a 96-dpi screen.
struct Frame {
    QPointF windowOrg;
    QPointF windowExt;  // may be negative: the axis then runs the other way
    QSizeF pixelExtent; // the frame in 96-dpi pixels, before any limit
    QSize naturalSize;  // pixelExtent made whole and limited; never empty
};

// True when the bytes start like a metafile: the placeable key, or a plain
// metafile header with a known type, header size and version.
bool LooksLikeMetafile(ByteView firstBytes);

// Reads the headers and every record into validated commands. Records after a
// broken one are lost, those before it kept; no result when the headers are
// not those of a metafile.
std::optional<WmfDocument> ParseWmf(ByteView bytes);

// The frame a player maps onto its target, from the placeable header, else the
// first window extent, else the bounds of what is drawn.
Frame ComputeFrame(const WmfDocument& document);

} // namespace pictorn::wmf
