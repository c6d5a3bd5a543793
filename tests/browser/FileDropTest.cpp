#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "TestEnvironment.h"
#include "browser/FileDrop.h"

namespace pictorn {
namespace {

class FileDropTest : public testing::AppTest {
protected:
    // Sends one drag event carrying data to the widget; true when it was accepted.
    static bool send(QWidget& target, QEvent::Type type, const QMimeData& data)
    {
        const QPoint at(5, 5);
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&target, &event);
            return event.isAccepted();
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&target, &event);
            return event.isAccepted();
        }
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }
};

TEST_F(FileDropTest, TheDraggedFilesAreCheckedOnceWhenTheDragArrives)
{
    const QString shown = tempPath(QStringLiteral("shown"));
    QDir().mkpath(shown);
    const QString elsewhere = writeFile(QStringLiteral("elsewhere/a.jpg"), "picture");
    QWidget target;
    FileDropFilter filter(&target, [shown] { return shown; });
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(elsewhere) });

    ASSERT_TRUE(send(target, QEvent::DragEnter, data));
    // Gone meanwhile: the moves of the pointer do not look at the disk again,
    ASSERT_TRUE(QFile::remove(elsewhere));
    EXPECT_TRUE(send(target, QEvent::DragMove, data));
    EXPECT_TRUE(send(target, QEvent::DragMove, data));
    // but the drop does, and takes nothing that is not there.
    EXPECT_FALSE(send(target, QEvent::Drop, data));
    // The next drag is checked afresh.
    EXPECT_FALSE(send(target, QEvent::DragEnter, data));
    EXPECT_FALSE(send(target, QEvent::DragMove, data));
}

} // namespace
} // namespace pictorn
