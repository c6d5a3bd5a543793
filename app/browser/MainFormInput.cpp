// The main window's mouse, keyboard and selection handling.

#include "browser/MAINFORM.h"

#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "actions/ImageActions.h"
#include "base/AppSettings.h"
#include "base/ImageActionTable.h"
#include "base/Paging.h"
#include "base/Paths.h"
#include "browser/FileList.h"
#include "browser/GridCursor.h"
#include "browser/MainFormContext.h"
#include "browser/PictureCanvas.h"
#include "platform/FileAttributes.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

// Keys whose commands open a window of their own.
bool OpensAWindow(int key)
{
    switch (key) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_Delete:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10: return true;
    default: return false;
    }
}

} // namespace

void MAINFORM::gridMousePressed(Qt::MouseButton button, QPoint position)
{
    const auto index = model_.entryAt(position);
    pressedCell_.reset();
    if (!index)
        return;
    gridCursor_->placeOn(*index);

    if (button == Qt::LeftButton) {
        pressedCell_ = *index;
        toggleSelection(*index);
        return;
    }

    const auto path = existingPathOf(*index);
    if (!path)
        return;
    if (c_.Combo1->currentIndex() == IndexOf(ImageAction::Menu)) {
        menuPath_ = *path;
        c_.popmenu->popup(QCursor::pos());
        return;
    }
    RunImageAction(c_.Combo1->currentIndex(), *path);
}

// A left click or Space: one flag inverted by the program, one frame redrawn.
void MAINFORM::toggleSelection(int index)
{
    model_.setSelected(index, !model_.listing().selected(index));
    DrawCellFrame(index);
}

// The entry's path while a plain file is found there. A vanished file is
// offered a refresh, which lists the folder as it is now.
std::optional<QString> MAINFORM::existingPathOf(int index)
{
    const FolderListing& listing = model_.listing();
    const QString path = JoinPath(listing.folderPath(), listing.name(index));
    if (FileExists(path) && !IsHiddenFile(path))
        return path;
    const auto answer = CurrentPrompt().message(this,
        listing.name(index) + QStringLiteral("は存在しません。再表示が必要です。今すぐ行いますか？"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        RefreshCommand();
    return std::nullopt;
}

void MAINFORM::viewEntry(int index)
{
    if (const auto path = existingPathOf(index))
        RunImageAction(IndexOf(ImageAction::View), *path);
}

void MAINFORM::connectGrid()
{
    gridCursor_ = std::make_unique<GridCursor>(model_, *c_.Picture1);
    connect(c_.Picture1, &PictureCanvas::cursorKeyPressed, this, &MAINFORM::gridKeyPressed);
    connect(c_.Picture1, &PictureCanvas::doubleClicked, this, [this](QPoint position) {
        if (const auto index = model_.entryAt(position))
            viewEntry(*index);
    });
    // With 自動 ticked a paint puts the focus on the action list; a page the
    // cursor keys turned gives it back to the grid once it is painted, unless
    // the user has put it elsewhere meanwhile.
    connect(&model_, &BrowserModel::pagePainted, this, [this] {
        const auto left = std::exchange(focusAfterTurn_, std::nullopt);
        if (left && QApplication::focusWidget() == left->data())
            c_.Picture1->setFocus();
    });
    connect(&model_, &BrowserModel::folderListed, this, [this] { focusAfterTurn_.reset(); });
}

void MAINFORM::gridKeyPressed(Qt::Key key)
{
    const auto entry = gridCursor_->entry();
    switch (key) {
    case Qt::Key_Space:
        if (entry)
            toggleSelection(*entry);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (entry)
            viewEntry(*entry);
        return;
    default: break;
    }
    if (gridCursor_->move(key) != GridCursor::Move::PageTurned)
        return;
    if (model_.painting())
        focusAfterTurn_ = QPointer<QWidget>(QApplication::focusWidget());
    else
        c_.Picture1->setFocus();
}

void MAINFORM::SelectCommand(int index)
{
    if (!model_.waitForListing())
        return;
    model_.selectAll(index == 0);
}

void MAINFORM::RunImageAction(int action, const QString& path)
{
    emit imageActionRequested(action, path);
    pictorn::RunImageAction(*context_, this, action, path);
}

bool MAINFORM::eventFilter(QObject* watched, QEvent* event)
{
    if (handleBoxEvent(watched, event))
        return true;

    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !receivesKeysFor(watched))
        return QWidget::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyRelease) {
        if (key.key() == Qt::Key_Shift && !key.isAutoRepeat())
            model_.setShiftHeld(false);
        return false;
    }
    const QPointer<QWidget> target = keyTarget();
    if (handleKeyPress(key))
        return true;
    // The key goes on to the control that had the focus when it was pressed,
    // also when the command moved the focus (Shift+F4) or a box took it.
    if (keyTarget() != target) {
        if (target)
            QCoreApplication::sendEvent(target, event);
        return true;
    }
    return false;
}

// Where Qt hands a key typed into the window: the open drop-down list, else
// the focused control, else the window itself.
QWidget* MAINFORM::keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return focusWidget() ? focusWidget() : this;
}

// A key press enters the program once, at the system window it was typed
// into, before Qt hands it to the focused control or the open drop-down list
// and on up through their parents. Seen there, each press runs its command
// exactly once, however the focus changes while the command's dialogs are open.
bool MAINFORM::receivesKeysFor(QObject* watched) const
{
    const auto* window = qobject_cast<const QWindow*>(watched);
    if (!window)
        return false;
    if (window == windowHandle())
        return true;
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->windowHandle() == window && popup->parentWidget() && popup->parentWidget()->window() == this;
}

// A command that opens a window first closes the window's drop-down list, so
// the list does not stay open behind it.
void MAINFORM::closeOwnPopup()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup->parentWidget() && popup->parentWidget()->window() == this)
        popup->close();
}

bool MAINFORM::handleKeyPress(const QKeyEvent& key)
{
    if (OpensAWindow(key.key()))
        closeOwnPopup();
    switch (key.key()) {
    case Qt::Key_Pause: model_.stopPainting(); break;
    case Qt::Key_Shift: model_.setShiftHeld(true); break;
    case Qt::Key_PageUp: PageCommand(0); break;
    case Qt::Key_PageDown: PageCommand(1); break;
    case Qt::Key_F1: c_.Command2[0]->click(); break;
    case Qt::Key_F2: c_.Command2[1]->click(); break;
    case Qt::Key_Delete: c_.Command3->click(); break;
    case Qt::Key_F3: SelectCommand(0); break;
    case Qt::Key_F4:
        if (model_.shiftHeld() || key.modifiers().testFlag(Qt::ShiftModifier))
            c_.Combo1->setFocus();
        else
            SelectCommand(1);
        break;
    case Qt::Key_F5:
        if (model_.refreshAvailable())
            RefreshCommand();
        return true; // no control receives F5
    case Qt::Key_F6: c_.printButton->click(); break;
    case Qt::Key_F7: c_.DownLoad->click(); break;
    case Qt::Key_F8: c_.settingsButton->click(); break;
    case Qt::Key_F9: c_.Command4->click(); break;
    case Qt::Key_F10: ConfirmExit(); break;
    default: break;
    }
    return false;
}

bool MAINFORM::handleBoxEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool isStartBox = watched == c_.StartNo[0] || watched == c_.StartNo[1];
    if (!isStartBox && watched != c_.WSIZE)
        return false;
    const int box = watched == c_.StartNo[1] ? 1 : 0;

    if (type == QEvent::FocusIn) {
        if (isStartBox) {
            model_.startBoxEntered();
            QMetaObject::invokeMethod(c_.StartNo[0], &QLineEdit::selectAll, Qt::QueuedConnection);
        } else {
            model_.sizeBoxEntered();
            QMetaObject::invokeMethod(c_.WSIZE, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    } else if (type == QEvent::FocusOut) {
        if (isStartBox)
            model_.startBoxLeft(box);
        else
            model_.sizeBoxLeft();
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (isStartBox)
                focusNextChild();
            else
                c_.Combo1->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace pictorn
