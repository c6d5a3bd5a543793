/*
 * Puts what a widget holds on the clipboard, trying it as a text box before trying it as a
 * picture. Casts find out the widget's kind; the copy then clears the clipboard, sets the new
 * content and waits for it to show up there.
 */
#include "actions/ClipCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QTextEdit>

#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

// The clipboard of some desktops takes over a moment later; the program
// stays responsive meanwhile, but does not wait forever for one that never answers.
template <typename Holds>
void WaitForClipboard(Holds holds)
{
    const QDeadlineTimer deadline(5000);
    // Events are handled in slices of up to 10 ms, so other slots can run before the copy returns.
    while (!holds(QApplication::clipboard()->mimeData()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

QImage PictureOf(QWidget* control)
{
    if (const auto* box = qobject_cast<PictureBox*>(control))
        return box->picture();
    if (const auto* label = qobject_cast<QLabel*>(control))
        return label->pixmap().toImage();
    return {};
}

// No value means the widget is not a text box. A text box without a selection gives an empty
// string instead, so it is not tried as a picture.
std::optional<QString> SelectedTextOf(QWidget* control)
{
    if (const auto* line = qobject_cast<QLineEdit*>(control))
        return line->selectedText();
    if (const auto* edit = qobject_cast<QTextEdit*>(control))
        return edit->textCursor().selectedText();
    return std::nullopt;
}

} // namespace

bool CopyToClipboard(QWidget* control)
{
    if (!control)
        return false;
    QClipboard* clipboard = QApplication::clipboard();
    if (const auto text = SelectedTextOf(control)) {
        clipboard->clear();
        clipboard->setText(*text);
        WaitForClipboard([](const QMimeData* data) { return data && data->hasText(); });
        return true;
    }
    const QImage picture = PictureOf(control);
    // Tested before the clear, so a widget without a picture leaves the clipboard as it was.
    if (picture.isNull())
        return false;
    clipboard->clear();
    clipboard->setImage(picture);
    WaitForClipboard([](const QMimeData* data) { return data && data->hasImage(); });
    return true;
}

} // namespace pictorn
