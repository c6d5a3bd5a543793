/*
 * Stands in for a printer and notes what is painted on it instead of drawing it. A QPainter opened
 * on the device gets the engine from paintEngine(), and the engine turns each picture or text into
 * an item with its page and its rectangle in millimetres. The items gather in the device in
 * painting order, and pictures() and texts() hand out filtered copies. newPage() has to be called
 * between pages, as the page number is taken at the moment of drawing.
 */
#include "RecordingDevice.h"

#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>

namespace pictorn::testing {

// Holds a plain pointer back to the device, which owns the engine and so outlives it.
class RecordingEngine final : public QPaintEngine {
public:
    // AllFeatures tells QPainter that nothing needs emulating, so coordinates arrive before the
    // transform and the engine has to apply it itself.
    explicit RecordingEngine(RecordingDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , device_(device)
    {
    }

    bool begin(QPaintDevice*) override
    {
        device_->began_ = true;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Qt reports only what has changed, so the last transform is kept for the drawing calls
        // that follow. Pens, brushes and clipping are not recorded.
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }

    // The source rectangle is ignored: the recorded pixel size is that of the whole image.
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        recordPicture(r, image.size());
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF&) override { recordPicture(r, pixmap.size()); }

    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        const double perMm = device_->pixelsPerMm();
        const QPointF baseline = transform_.map(p);
        RecordedItem item { RecordedItem::Kind::Text, device_->page_, {}, {}, textItem.text() };
        // p is the left end of the baseline, so the ascent is taken off to get the top. At 10
        // pixels per mm, a baseline at 100 with an ascent of 30 gives a top of 7 mm.
        item.mm = QRectF((baseline.x()) / perMm, (baseline.y() - textItem.ascent()) / perMm, textItem.width() / perMm,
            (textItem.ascent() + textItem.descent()) / perMm);
        device_->items_.push_back(item);
    }

private:
    void recordPicture(const QRectF& r, const QSize& pixels)
    {
        const double perMm = device_->pixelsPerMm();
        // For a rotated painter this is the upright rectangle around the turned picture.
        const QRectF onDevice = transform_.mapRect(r);
        RecordedItem item { RecordedItem::Kind::Picture, device_->page_, {}, pixels, {} };
        item.mm = QRectF(onDevice.x() / perMm, onDevice.y() / perMm, onDevice.width() / perMm,
            onDevice.height() / perMm);
        device_->items_.push_back(item);
    }

    RecordingDevice* device_;
    QTransform transform_;
};

RecordingDevice::RecordingDevice(double dpi, QSizeF pageMm)
    : dpi_(dpi)
    , pageMm_(pageMm)
    , engine_(std::make_unique<RecordingEngine>(this))
{
}

// Defined here because unique_ptr needs the complete RecordingEngine to delete it.
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return engine_.get();
}

bool RecordingDevice::newPage()
{
    ++page_;
    return true;
}

std::vector<RecordedItem> RecordingDevice::pictures() const
{
    std::vector<RecordedItem> found;
    for (const RecordedItem& item : items_) {
        if (item.kind == RecordedItem::Kind::Picture)
            found.push_back(item);
    }
    return found;
}

std::vector<RecordedItem> RecordingDevice::texts() const
{
    std::vector<RecordedItem> found;
    for (const RecordedItem& item : items_) {
        if (item.kind == RecordedItem::Kind::Text)
            found.push_back(item);
    }
    return found;
}

// QPainter and the page code learn size and resolution from here. Fractions are cut off, so a
// width of 202.94 mm is reported as 202.
int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    const double perMm = pixelsPerMm();
    switch (metric) {
    case PdmWidth: return static_cast<int>(pageMm_.width() * perMm);
    case PdmHeight: return static_cast<int>(pageMm_.height() * perMm);
    case PdmWidthMM: return static_cast<int>(pageMm_.width());
    case PdmHeightMM: return static_cast<int>(pageMm_.height());
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return static_cast<int>(dpi_);
    case PdmDevicePixelRatio: return 1;
    // Qt expects the ratio multiplied by this scale, so the bare scale means a ratio of 1.
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

} // namespace pictorn::testing
