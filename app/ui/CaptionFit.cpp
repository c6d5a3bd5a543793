/*
 * Finds captions wider than their controls and shrinks the fonts until they fit. MeasureCaption()
 * works out needed and available width for each kind of control, and FitCaptions() repeats that
 * after each step down. Controls must have their final size and font beforehand.
 */
#include "ui/CaptionFit.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace pictorn {
namespace {

constexpr double SmallestPoints = 6.0;

// The widest line of a caption as drawn, without its mnemonic marks.
int LineWidth(const QWidget& widget, QString text)
{
    // The text is a copy, so the control keeps its mnemonic.
    text.remove(u'&');
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    return widest;
}

// The width taken by the tick or radio mark and the gap before its text, as the current style
// draws them.
int IndicatorRoom(const QAbstractButton& button, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing)
{
    return button.style()->pixelMetric(indicator, nullptr, &button)
        + button.style()->pixelMetric(spacing, nullptr, &button);
}

CaptionSpace PushButtonSpace(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect area = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    if (!button.property("wrapsCaption").toBool())
        return { LineWidth(button, button.text()), area.width() };
    // The wrapped text may come out taller than the area given, and that is how an overlong
    // caption shows.
    const QRect drawn = button.fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, button.text());
    const bool tooTall = drawn.height() > area.height();
    // One pixel more than the room makes fits() false for a caption that is too tall: in an area
    // 80 wide, 81 is needed.
    return { tooTall ? area.width() + 1 : drawn.width(), area.width() };
}

} // namespace

std::optional<CaptionSpace> MeasureCaption(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // Wrapped, picture and empty labels are not measured, so their fonts stay as they are.
        if (label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty())
            return std::nullopt;
        return CaptionSpace { LineWidth(*label, label->text()), label->contentsRect().width() };
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
        if (box->text().isEmpty())
            return std::nullopt;
        return CaptionSpace { IndicatorRoom(*box, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing)
                + LineWidth(*box, box->text()),
            box->width() };
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(&control)) {
        if (option->text().isEmpty())
            return std::nullopt;
        return CaptionSpace { IndicatorRoom(*option, QStyle::PM_ExclusiveIndicatorWidth,
                                  QStyle::PM_RadioButtonLabelSpacing)
                + LineWidth(*option, option->text()),
            option->width() };
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty())
            return std::nullopt;
        return PushButtonSpace(*button);
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control)) {
        if (frame->title().isEmpty())
            return std::nullopt;
        // The title sits inside the frame's border, a few pixels in on each side.
        return CaptionSpace { LineWidth(*frame, frame->title()), frame->width() - 16 };
    }
    return std::nullopt;
}

void FitCaptions(QWidget& window)
{
    // A smaller font set on a group box also passes to children without a size of their own.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        auto space = MeasureCaption(*control);
        while (space && !space->fits()) {
            QFont font = control->font();
            // From 9 points this allows twelve steps, the last from 6.25 to 6; a caption still too
            // wide then stays cut. A font sized in pixels reports -1 points and is left alone.
            if (font.pointSizeF() - 0.25 < SmallestPoints)
                break;
            font.setPointSizeF(font.pointSizeF() - 0.25);
            control->setFont(font);
            space = MeasureCaption(*control);
        }
    }
}

} // namespace pictorn
