#pragma once

// STD
#include <cstdint>

// Qt
#include <QImage>

// Local
#include "WmfFormat.h"

namespace pictorn::wmf {

// Largest bitmap we decode, in pixels. A compressed bitmap can claim any size
// in a few bytes, so its size is bounded here rather than by the file.
constexpr std::int64_t MaxDibPixels = std::int64_t(1) << 24;

struct DibRequest {
    bool paletteIndices = false; // DIB_PAL_COLORS: the colour table holds 16-bit indices
    int rows = -1;               // decode only this many rows (SetDIBitsToDevice bands); -1 = all
};

// Decodes a device-independent bitmap (header, colour table and bits) into a
// top-down image. Gives a null image when the header is unknown, the size is
// absurd, or the bits do not fit in `dib`.
QImage DecodeDib(ByteView dib, const DibRequest& request = {});

// Height of a DIB as its header states it: negative for a top-down bitmap,
// 0 when the header is unreadable.
int DibHeight(ByteView dib);

} // namespace pictorn::wmf
