// libFuzzer over the image loader: any bytes, saved under each picture
// extension the program lists, go through every way the program reads a
// picture (open, natural size, thumbnail decode, the EXIF preview and
// orientation, full decode, drawing) without a fault, and the sizes that come
// back are the sizes asked for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "TempFolder.h"
#include "base/ExifThumbnail.h"
#include "base/ImageFile.h"

using namespace pictorn;

namespace {

// The first input byte picks the name the rest is saved under.
constexpr const char* Extensions[] = { ".bmp", ".ico", ".gif", ".jpg", ".wmf" };
constexpr int ExtensionCount = sizeof Extensions / sizeof Extensions[0];
// A thumbnail cell as the grid asks for it.
const QSize ThumbnailBox(96, 96);
// Full decodes above this many pixels take seconds each and would starve the
// search; their size is bounded by the readers' own allocation limits.
constexpr qint64 LargestFullDecode = 2 * 1024 * 1024;

QString Scratch()
{
    static const pictorn::testing::TempFolder folder("image-fuzz", pictorn::testing::InMemoryFolder());
    return QString::fromStdString(folder.Path().string());
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// What the grid does for a JPEG's camera preview.
void ReadPreview(const QByteArray& bytes)
{
    const ExifPreview preview = ReadExifPreview(bytes.left(ExifHeadBytes));
    Require(preview.orientation >= 1 && preview.orientation <= 8);
    Require(preview.thumbnail.size() <= ExifHeadBytes);
    QImage thumbnail;
    if (preview.thumbnail.isEmpty() || !thumbnail.loadFromData(preview.thumbnail, "JPEG"))
        return;
    const QImage upright = Upright(thumbnail, preview.orientation);
    Require(upright.size() == (preview.orientation >= 5 ? thumbnail.size().transposed() : thumbnail.size()));
}

void ReadImage(const QString& path)
{
    const auto image = ImageFile::Open(path);
    if (!image)
        return;
    const QSize natural = image->naturalSize();
    Require(!natural.isEmpty());

    const QSize cell = natural.scaled(ThumbnailBox, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    for (const auto mode : { Qt::FastTransformation, Qt::SmoothTransformation }) {
        const QImage thumbnail = image->decodeExact(cell, mode);
        Require(thumbnail.isNull() || thumbnail.size() == cell);
    }
    const QImage fitted = image->decode(ThumbnailBox);
    Require(fitted.isNull() || fitted.size() == fitted.size().boundedTo(ThumbnailBox));

    if (qint64(natural.width()) * natural.height() <= LargestFullDecode) {
        const QImage full = image->decode();
        Require(full.isNull() || full.size() == natural);
    }

    QImage page(64, 48, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    image->draw(painter, QRectF(2, 3, 50, 40));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every broken file makes the readers complain; the complaints say nothing here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Fonts, painting and the image plugins need the application object.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QLatin1String extension(Extensions[data[0] % ExtensionCount]);
    const QString path = QDir(Scratch()).filePath(QStringLiteral("picture") + extension);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    ReadPreview(bytes);
    ReadImage(path);
    return 0;
}
