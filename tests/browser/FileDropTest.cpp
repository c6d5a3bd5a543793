#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "MainFormDriver.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "browser/FileDrop.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"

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

struct DropCase {
    const char* what;
    std::vector<QMessageBox::StandardButton> answers; // to the replace questions
    QStringList copied;                               // the dropped files that arrived in the shown folder
    QString message;
};

// Three pictures dropped on the grid, two of whose names the shown folder
// already has: the message counts only the files that were really copied.
TEST_F(FileDropTest, TheMessageCountsOnlyTheDroppedFilesReallyCopied)
{
    const std::vector<DropCase> cases {
        { "yes to all", { QMessageBox::YesToAll }, { "a.jpg", "b.jpg", "c.jpg" },
            QStringLiteral("3個のファイルを保存しました") },
        { "one no", { QMessageBox::No, QMessageBox::Yes }, { "a.jpg", "c.jpg" },
            QStringLiteral("2個のファイルを保存しました\n1個のファイルはコピーしませんでした") },
        { "cancel at the first question", { QMessageBox::Cancel }, { "a.jpg" },
            QStringLiteral("1個のファイルを保存しました\n2個のファイルはコピーしませんでした") },
    };
    int row = 0;
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = QStringLiteral("%1/shown").arg(row);
        const QString elsewhere = QStringLiteral("%1/elsewhere").arg(row++);
        writeFile(shown + QStringLiteral("/b.jpg"), "old b");
        writeFile(shown + QStringLiteral("/c.jpg"), "old c");
        QMimeData data;
        QList<QUrl> urls;
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
            urls << QUrl::fromLocalFile(writeFile(elsewhere + u'/' + QString::fromLatin1(name), "new"));
        data.setUrls(urls);
        auto form = testing::OpenMainFormOn(programFolder(), tempPath(shown));

        testing::ScriptedPrompt prompt;
        for (QMessageBox::StandardButton answer : c.answers)
            prompt.answer(answer);
        prompt.answer(QMessageBox::Ok);
        QWidget& grid = *testing::ControlsOf(*form).Picture1;
        ASSERT_TRUE(send(grid, QEvent::DragEnter, data));
        ASSERT_TRUE(send(grid, QEvent::Drop, data));
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.allAnswered(); }, 10000));

        ASSERT_EQ(prompt.records().size(), c.answers.size() + 1);
        EXPECT_EQ(prompt.records().back().text, c.message);
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg" }) {
            QFile file(tempPath(shown + u'/' + QString::fromLatin1(name)));
            const bool arrived = file.open(QIODevice::ReadOnly) && file.readAll() == "new";
            EXPECT_EQ(arrived, c.copied.contains(QString::fromLatin1(name))) << name;
        }
    }
}

} // namespace
} // namespace pictorn
