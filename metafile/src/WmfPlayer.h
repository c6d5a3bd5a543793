#pragma once

// Qt
#include <QRectF>

// Local
#include "WmfDocument.h"
#include "WmfParser.h"

class QPainter;

namespace pictorn::wmf {

// Plays the commands of a parsed metafile onto the painter, mapping the frame
// onto `target` (in the painter's coordinates). Drawing stays inside `target`
// and the painter's state is as before when it returns.
void Play(const WmfDocument& document, const Frame& frame, QPainter& painter, const QRectF& target);

} // namespace pictorn::wmf
