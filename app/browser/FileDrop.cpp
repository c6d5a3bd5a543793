#include "browser/FileDrop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace pictorn {

FileDropFilter::FileDropFilter(QWidget* target, std::function<QString()> currentFolder)
    : QObject(target)
    , currentFolder_(std::move(currentFolder))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QStringList FileDropFilter::DroppablePaths(const QMimeData& data, const QString& folder)
{
    QStringList paths;
    const QString shown = QDir::cleanPath(folder);
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.exists() && QDir::cleanPath(info.absolutePath()) != shown)
            paths << QDir::cleanPath(info.absoluteFilePath());
    }
    return paths;
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // The files are looked at once, when the drag arrives: a pointer move
        // over the window would otherwise check every dragged file again
        // (thousands of them, maybe on a network share).
        if (event->type() == QEvent::DragEnter)
            dragAcceptable_ = !DroppablePaths(*drag->mimeData(), currentFolder_()).isEmpty();
        if (!dragAcceptable_) {
            drag->ignore();
        } else {
            // Whatever the source offers, the files are copied here.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::DragLeave: dragAcceptable_ = false; return QObject::eventFilter(watched, event);
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        dragAcceptable_ = false;
        const QStringList paths = DroppablePaths(*drop->mimeData(), currentFolder_());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The copy asks questions and shows progress: the drag's source must
        // first hear that the drop is done.
        QTimer::singleShot(0, this, [this, paths] { emit dropped(paths); });
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace pictorn
