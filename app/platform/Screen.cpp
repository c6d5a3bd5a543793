/*
 * Converts between twips and logical pixels of the primary screen, and builds the interface fonts.
 * The conversions all go through TwipsPerPixel, which reads the screen's density on each call, so
 * a result should not be kept across a change of density.
 */
#include "platform/Screen.h"

#include <cmath>

#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>

namespace pictorn {

double TwipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // No screen or a density of zero counts as 96 dpi, which also avoids a division by zero: 1440
    // / 96 = 15.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixel()));
}

int PixelsToTwips(double pixels)
{
    return static_cast<int>(std::nearbyint(pixels * TwipsPerPixel()));
}

QRect TwipsToPixels(int left, int top, int width, int height)
{
    // Each value is rounded alone: at 15 twips per pixel, left 10 and width 10 become 1 and 1,
    // though 20 twips also make 1.
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QSize ScreenSizeTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize pixels = screen->size();
    return { PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()) };
}

bool QueryStretchCapable()
{
    // Window surfaces here are raster images in the screen's format; ask
    // that engine rather than a widget's, which only answers while painting.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->hasFeature(QPaintEngine::PixmapTransform);
}

QFont UiGothic(double points, bool bold)
{
    QFont font;
    // Qt takes the first family that is installed.
    font.setFamilies({ QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL Gothic") });
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont UiPGothic(double points)
{
    QFont font;
    font.setFamilies({ QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic") });
    font.setPointSizeF(points);
    return font;
}

} // namespace pictorn
