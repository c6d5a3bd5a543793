#pragma once

// A paint device that draws nothing and records what a page renderer asks
// for: pictures and texts with their places in millimetres, and page breaks.

#include <memory>
#include <vector>

#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>

namespace pictorn::testing {

struct RecordedItem {
    enum class Kind { Picture, Text };
    Kind kind;
    int page = 0; // 0 for the first page
    QRectF mm;    // picture: its rectangle; text: its top-left corner and width
    QSize pixels; // picture: the size of the bitmap handed over
    QString text;
};

class RecordingDevice : public QPaintDevice {
public:
    // dpi 254 makes ten device pixels one millimetre.
    explicit RecordingDevice(double dpi = 254, QSizeF pageMm = { 210, 297 });
    ~RecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    bool newPage();

    const std::vector<RecordedItem>& items() const { return items_; }
    std::vector<RecordedItem> pictures() const;
    std::vector<RecordedItem> texts() const;
    int pageCount() const { return began_ ? page_ + 1 : 0; }
    bool began() const { return began_; }
    double pixelsPerMm() const { return dpi_ / 25.4; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;
    double dpi_;
    QSizeF pageMm_;
    std::unique_ptr<QPaintEngine> engine_;
    std::vector<RecordedItem> items_;
    int page_ = 0;
    bool began_ = false;
};

} // namespace pictorn::testing
