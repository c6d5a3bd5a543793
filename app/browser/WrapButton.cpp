/*
 * Paints the button in two passes: the style draws it without a caption, then the caption is drawn
 * word-wrapped inside the style's contents rectangle.
 */
#include "browser/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace pictorn {

WrapButton::WrapButton(QWidget* parent)
    : QPushButton(parent)
{
    // Caption fitting measures the wrapped caption (core/CaptionFit.h).
    setProperty("wrapsCaption", true);
}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Empties only the option's copy; text() keeps the caption for the second pass, which would
    // otherwise overprint it.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

} // namespace pictorn
