// The other side of a drag for the end-to-end test, a stand-in for a file
// manager's window:
//   dnd_peer target OUTPUT     takes a drop of files and writes the action
//                              ("copy" or "move") and the URIs to OUTPUT
//   dnd_peer mover OUTPUT DIR  the same, and on a move puts the files into
//                              DIR, as a file manager carries out a move drop
//   dnd_peer refuser OUTPUT    takes the drag while it passes over but refuses
//                              the drop, writing "refused" and the URIs
//   dnd_peer source FILE...    drags the files away when the pointer moves
//                              with the button down
// Either way the window is titled "dnd-peer" and fills 300 x 300 pixels.

#include <optional>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class Peer final : public QWidget {
public:
    enum class Mode { Target, Mover, Refuser, Source };

    Peer(Mode mode, QStringList arguments)
        : mode_(mode)
        , arguments_(std::move(arguments))
    {
        setWindowTitle(QStringLiteral("dnd-peer"));
        resize(300, 300);
        setAcceptDrops(mode != Mode::Source);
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
        QByteArray line = mode_ == Mode::Refuser ? "refused" : action == Qt::MoveAction ? "move" : "copy";
        for (const QUrl& url : event->mimeData()->urls()) {
            line += ' ' + url.toEncoded();
            // The move is done before the drop is answered, so the source
            // finds the files gone when its drag ends.
            if (mode_ == Mode::Mover && action == Qt::MoveAction && url.isLocalFile()) {
                const QString path = url.toLocalFile();
                QFile::rename(path, QDir(arguments_.value(1)).filePath(QFileInfo(path).fileName()));
            }
        }
        if (mode_ == Mode::Refuser) {
            event->ignore();
        } else {
            event->setDropAction(action);
            event->accept();
        }
        QFile output(arguments_.value(0));
        if (output.open(QIODevice::WriteOnly))
            output.write(line + '\n');
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (mode_ != Mode::Source || !(event->buttons() & Qt::LeftButton) || dragging_)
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
    Mode mode_;
    QStringList arguments_;
    bool dragging_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const QString name = arguments.value(0);
    std::optional<Peer::Mode> mode;
    if (name == u"target")
        mode = Peer::Mode::Target;
    else if (name == u"mover")
        mode = Peer::Mode::Mover;
    else if (name == u"refuser")
        mode = Peer::Mode::Refuser;
    else if (name == u"source")
        mode = Peer::Mode::Source;
    if (!mode || arguments.size() < (*mode == Peer::Mode::Mover ? 3 : 2))
        return 2;
    arguments.removeFirst();
    Peer peer(*mode, arguments);
    peer.move(950, 20);
    peer.show();
    return QApplication::exec();
}
