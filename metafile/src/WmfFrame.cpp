// Self
#include "WmfParser.h"

// STD
#include <algorithm>
#include <cmath>

namespace pictorn::wmf {
namespace {

int Whole(double v)
{
    // Halves go to the even neighbour, as everywhere a size is made whole.
    return int(std::clamp(std::nearbyint(v), 1.0, double(MaxNaturalSide)));
}

// Fills the natural size from the picture's extent in 96-dpi pixels.
void SetSize(Frame& frame, double width, double height)
{
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);
    frame.pixelExtent = QSizeF(width, height);
    const double largest = std::max(width, height);
    if (largest > MaxNaturalSide) {
        width = width * MaxNaturalSide / largest;
        height = height * MaxNaturalSide / largest;
    }
    frame.naturalSize = QSize(Whole(width), Whole(height));
}

} // namespace

Frame ComputeFrame(const WmfDocument& document)
{
    Frame frame;
    const int mapMode = document.firstMapMode.value_or(int(MapMode::Anisotropic));
    // Metric map modes count y upwards, so their frame starts at the top edge.
    const bool up = IsMetric(mapMode);
    if (const auto& placeable = document.placeable) {
        const Edges& b = placeable->bounds;
        const double width = std::abs(double(b.right) - b.left);
        const double height = std::abs(double(b.bottom) - b.top);
        if (placeable->unitsPerInch > 0 && width > 0 && height > 0) {
            frame.windowOrg = QPointF(b.left, up ? std::max(b.top, b.bottom) : b.top);
            frame.windowExt = QPointF(double(b.right) - b.left, up ? -height : double(b.bottom) - b.top);
            const double scale = ScreenDpi / placeable->unitsPerInch;
            SetSize(frame, width * scale, height * scale);
            return frame;
        }
    }
    const double scale = ScreenDpi / UnitsPerInch(mapMode);
    if (const auto& ext = document.firstWindowExt) {
        frame.windowOrg = QPointF(document.firstWindowOrg.value_or(QPoint()));
        frame.windowExt = QPointF(*ext);
        SetSize(frame, std::abs(ext->x()) * scale, std::abs(ext->y()) * scale);
        return frame;
    }
    // Nothing to go by: an inch square at the origin.
    const Edges b = document.contentBounds.value_or(Edges { 0, 0, 96, 96 });
    const double width = std::max(1.0, double(b.right) - b.left);
    const double height = std::max(1.0, double(b.bottom) - b.top);
    frame.windowOrg = QPointF(b.left, up ? b.bottom : b.top);
    frame.windowExt = QPointF(width, up ? -height : height);
    SetSize(frame, width * scale, height * scale);
    return frame;
}

} // namespace pictorn::wmf
