// Text output of the metafile player.

// STD
#include <algorithm>
#include <cmath>

// Qt
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

// Local
#include "WmfPlayerState.h"
#include "WmfText.h"

namespace pictorn::wmf {
namespace {

// Height of the system font when a file draws text without selecting one,
// in pixels of the picture at its natural size.
constexpr double DefaultFontPixels = 16.0;

// Text far larger than the picture cannot be meant to be seen whole; the
// limit keeps a hostile font size from costing minutes of glyph rendering.
constexpr double MaxFontToTarget = 8.0;

QFont::StyleHint StyleHintFor(const Font& font)
{
    switch ((font.pitchAndFamily >> 4) & 0x0F) {
    case 1: return QFont::Serif;
    case 2: return QFont::SansSerif;
    case 3: return QFont::TypeWriter;
    case 4: return QFont::Cursive;
    case 5: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

QFont MakeFont(const Font& font)
{
    QFont qfont;
    qfont.setFamily(FamilyFor(font));
    qfont.setStyleHint(StyleHintFor(font));
    qfont.setWeight(QFont::Weight(font.weight <= 0 ? 400 : std::clamp(font.weight, 100, 900)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    return qfont;
}

// Ascent and descent as the system that wrote the file would see them.
// Windows fonts have cells of 1.0 to 1.2 times their character height; a
// substitute with far taller line metrics would otherwise shrink text drawn
// by cell height and push text aligned at its top downwards.
struct CellMetrics {
    double ascent = 0;
    double descent = 0;
};

constexpr double TypicalCell = 1.12;
constexpr double TallestCell = 1.25;

CellMetrics CellOf(const QFontMetricsF& metrics, double em)
{
    CellMetrics cell { metrics.ascent(), metrics.descent() };
    const double total = cell.ascent + cell.descent;
    if (em > 0 && total > TallestCell * em) {
        const double scale = TypicalCell * em / total;
        cell.ascent *= scale;
        cell.descent *= scale;
    }
    return cell;
}

// Positive font heights give the whole cell, negative ones the character
// height; Qt sizes fonts by the latter.
double CharacterHeight(const QFont& font, double cellHeight)
{
    QFont probe = font;
    probe.setPixelSize(100);
    const CellMetrics cell = CellOf(QFontMetricsF(probe), 100);
    const double total = cell.ascent + cell.descent;
    return total > 0 ? cellHeight * 100.0 / total : cellHeight;
}

} // namespace

void Player::operator()(const cmd::Text& c)
{
    if (!transformValid_)
        return;
    if (c.rect && (c.options & EtoOpaque))
        painter_.fillRect(mapRect(*c.rect), color(state_.bkColor));
    const Font font = state_.font.value_or(Font {});
    if (IsPictureFont(font))
        return;
    const bool updatePosition = state_.textAlign & TaUpdateCp;
    drawTextRun(c, font, updatePosition ? state_.position : QPointF(c.p));
}

void Player::drawTextRun(const cmd::Text& c, const Font& font, QPointF at)
{
    const double xScale = std::abs(transform_.m11());
    const double yScale = std::abs(transform_.m22());
    QFont qfont = MakeFont(font);
    double height = font.height == 0 ? DefaultFontPixels * scaleToTarget_.y() : std::abs(font.height) * yScale;
    if (font.height > 0)
        height = CharacterHeight(qfont, height);
    if (height < devicePixel_ * 0.05 || height > MaxFontToTarget * std::max(target_.width(), target_.height()))
        return;
    const int dpi = painter_.device()->logicalDpiY() > 0 ? painter_.device()->logicalDpiY() : 96;
    qfont.setPointSizeF(height * 72.0 / dpi);
    const QFontMetricsF metrics(qfont, painter_.device());
    const CellMetrics cell = CellOf(metrics, height);

    double stretch = 1.0;
    if (font.width != 0 && metrics.averageCharWidth() > 0)
        stretch = std::clamp(std::abs(font.width) * xScale / metrics.averageCharWidth(), 0.05, 20.0);

    const std::vector<TextChar> chars = DecodeText(c.bytes, font);
    QString whole;
    for (const TextChar& ch : chars)
        whole += ch.text;
    // Explicit advances and extra character spacing place every character
    // separately; otherwise the string is laid out as one run.
    const bool separate = !c.dx.empty() || state_.charExtra != 0;
    std::vector<double> advances;
    double total = 0;
    if (separate) {
        std::size_t byte = 0;
        for (const TextChar& ch : chars) {
            double advance = 0;
            if (!c.dx.empty()) {
                for (int i = 0; i < ch.bytes && byte + std::size_t(i) < c.dx.size(); ++i)
                    advance += c.dx[byte + std::size_t(i)] * xScale / stretch;
            } else {
                advance = metrics.horizontalAdvance(ch.text) + state_.charExtra * xScale / stretch;
            }
            byte += std::size_t(ch.bytes);
            advances.push_back(advance);
            total += advance;
        }
    } else {
        total = metrics.horizontalAdvance(whole);
    }

    const int align = state_.textAlign;
    double x = 0;
    double nextPosition = total;
    if ((align & TaCenter) == TaCenter) {
        x = -total / 2;
        nextPosition = 0;
    } else if (align & TaRight) {
        x = -total;
        nextPosition = -total;
    }
    double baseline = cell.ascent;
    if ((align & TaBaseline) == TaBaseline)
        baseline = 0;
    else if (align & TaBottom)
        baseline = -cell.descent;

    QTransform local;
    local.translate(map(at).x(), map(at).y());
    local.rotate(-font.escapement / 10.0);
    local.scale(stretch, 1.0);

    painter_.save();
    if (c.rect && (c.options & EtoClipped))
        painter_.setClipRect(mapRect(*c.rect), Qt::IntersectClip);
    painter_.setTransform(local, true);
    if (state_.bkMode != BkTransparent)
        painter_.fillRect(QRectF(x, baseline - cell.ascent, total, cell.ascent + cell.descent), color(state_.bkColor));
    // The background box is ours; Qt's own would take the colour of the last shape.
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setFont(qfont);
    painter_.setPen(color(state_.textColor));
    if (separate) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (!chars[i].text.isEmpty())
                painter_.drawText(QPointF(x, baseline), chars[i].text);
            x += advances[i];
        }
    } else {
        painter_.drawText(QPointF(x, baseline), whole);
    }
    painter_.restore();

    if (state_.textAlign & TaUpdateCp) {
        bool invertible = false;
        const QTransform back = transform_.inverted(&invertible);
        if (invertible)
            state_.position = back.map(local.map(QPointF(nextPosition, 0)));
    }
}

} // namespace pictorn::wmf
