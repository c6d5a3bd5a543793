// Self
#include "WmfPicture.h"

// Qt
#include <QFile>
#include <QPainter>

// Local
#include "WmfDocument.h"
#include "WmfParser.h"
#include "WmfPlayer.h"

namespace pictorn {
namespace {

// Metafiles are a few megabytes at most; anything far larger is not one we
// should hold in memory.
constexpr qint64 MaxFileBytes = qint64(256) << 20;

// The cast is needed because QByteArray hands out plain char, while ByteView works on unsigned
// bytes.
wmf::ByteView ViewOf(const QByteArray& bytes)
{
    return wmf::ByteView(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

} // namespace

// Held through a shared pointer to const, so copies of a WmfPicture share one parsed document and
// cannot change it.
struct WmfPicture::Data {
    wmf::WmfDocument document;
    wmf::Frame frame;
};

WmfPicture::WmfPicture(std::shared_ptr<const Data> data)
    : data_(std::move(data))
{
}

// Parses once and keeps document and frame together, so that rendering needs no further reading of
// the bytes. A truncated file still gives a picture if at least one command came before the break.
std::optional<WmfPicture> WmfPicture::FromBytes(QByteArray bytes)
{
    std::optional<wmf::WmfDocument> document = wmf::ParseWmf(ViewOf(bytes));
    // A broken record stream with nothing drawable before the break is no picture.
    if (!document || (document->commands.empty() && document->truncated))
        return std::nullopt;
    auto data = std::make_shared<Data>();
    // Must come before the next line, which empties the parsed document by moving it.
    data->frame = wmf::ComputeFrame(*document);
    data->document = std::move(*document);
    return WmfPicture(std::move(data));
}

std::optional<WmfPicture> WmfPicture::FromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FromDevice(file);
}

std::optional<WmfPicture> WmfPicture::FromDevice(QIODevice& file)
{
    // Only what lies beyond the current position counts, as that is what readAll() will load.
    if (file.size() - file.pos() > MaxFileBytes)
        return std::nullopt;
    return FromBytes(file.readAll());
}

bool WmfPicture::LooksLikeWmf(const QByteArray& firstBytes)
{
    return wmf::LooksLikeMetafile(ViewOf(firstBytes));
}

QSize WmfPicture::naturalSize() const
{
    return data_->frame.naturalSize;
}

void WmfPicture::render(QPainter& painter, const QRectF& target) const
{
    wmf::Play(data_->document, data_->frame, painter, target);
}

QImage WmfPicture::toImage(const QSize& size, const QColor& background) const
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage has undefined pixels, so the fill is needed even for a transparent background.
    image.fill(background);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

const wmf::WmfDocument& WmfPicture::document() const
{
    return data_->document;
}

} // namespace pictorn
