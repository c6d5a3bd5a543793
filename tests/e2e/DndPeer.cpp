// The other side of a drag for the end-to-end test, a stand-in for a file
// manager's window:
//   dnd_peer target OUTPUT     takes a drop of files and writes the action
//                              ("copy" or "move") and the URIs to OUTPUT
//   dnd_peer source FILE...    drags the files away when the pointer moves
//                              with the button down
// Either way the window is titled "dnd-peer" and fills 300 x 300 pixels.

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class Peer final : public QWidget {
public:
    Peer(bool target, QStringList arguments)
        : target_(target)
        , arguments_(std::move(arguments))
    {
        setWindowTitle(QStringLiteral("dnd-peer"));
        resize(300, 300);
        setAcceptDrops(target);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override
    {
        const Qt::DropAction action = event->proposedAction();
        QByteArray line = action == Qt::MoveAction ? "move" : "copy";
        for (const QUrl& url : event->mimeData()->urls())
            line += ' ' + url.toEncoded();
        event->setDropAction(action);
        event->accept();
        QFile output(arguments_.value(0));
        if (output.open(QIODevice::WriteOnly))
            output.write(line + '\n');
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (target_ || !(event->buttons() & Qt::LeftButton) || dragging_)
            return;
        dragging_ = true;
        QList<QUrl> urls;
        for (const QString& path : arguments_)
            urls << QUrl::fromLocalFile(path);
        auto* data = new QMimeData;
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        dragging_ = false;
    }

private:
    bool target_;
    QStringList arguments_;
    bool dragging_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() < 2 || (arguments[0] != u"target" && arguments[0] != u"source"))
        return 2;
    const bool target = arguments.takeFirst() == u"target";
    Peer peer(target, arguments);
    peer.move(950, 20);
    peer.show();
    return QApplication::exec();
}
