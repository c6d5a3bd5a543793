// libFuzzer entry: any bytes through parsing, the natural size and playing.

// STD
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Qt
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

// Local
#include "WmfPicture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and painting need the application object for the whole run.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    pictorn::WmfPicture::LooksLikeWmf(bytes);
    const auto picture = pictorn::WmfPicture::FromBytes(bytes);
    if (!picture)
        return 0;
    const QSize natural = picture->naturalSize();
    if (natural.isEmpty())
        std::abort();
    QImage image(48, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->render(painter, QRectF(4, 3, 40, 34));
    return 0;
}
