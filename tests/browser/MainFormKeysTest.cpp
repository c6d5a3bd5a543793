// The window sees every key press once, before the control that has the focus
// and whatever drop-down list holds the keyboard.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "TestEnvironment.h"
#include "browser/DriveList.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "platform/Prompt.h"

namespace pictorn {
namespace {

// Answers no to everything, as a user closing each box would, and leaves no
// control of the window focused afterwards, as a real modal box does for a
// moment after it closes.
class FocusLosingPrompt final : public Prompt {
public:
    FocusLosingPrompt()
        : previous_(SetPrompt(this))
    {
    }
    ~FocusLosingPrompt() override { SetPrompt(previous_); }

    QStringList asked;

    QMessageBox::StandardButton message(QWidget*, const QString& text, QMessageBox::StandardButtons,
        QMessageBox::StandardButton, const QString&, QMessageBox::Icon, const ButtonTexts&) override
    {
        return ask(text, QMessageBox::No);
    }
    std::optional<QString> input(QWidget*, const QString& text, const QString&, const QString&) override
    {
        return ask(text, std::optional<QString>());
    }
    std::optional<QString> openFile(QWidget*, const FileDialogRequest& request) override
    {
        return ask(request.title, std::optional<QString>());
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& request) override
    {
        return ask(request.title, std::optional<QString>());
    }
    std::optional<QString> folder(QWidget*, const QString& title, const QString&) override
    {
        return ask(title, std::optional<QString>());
    }
    std::optional<QColor> colour(QWidget*, const QColor&) override
    {
        return ask(QStringLiteral("colour"), std::optional<QColor>());
    }
    void programOutput(QWidget*, const QString& title, QProcess&) override { ask(title, 0); }

private:
    template <typename T>
    T ask(const QString& text, T answer)
    {
        asked << text;
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        return answer;
    }

    Prompt* previous_;
};

class MainFormKeysTest : public testing::AppTest {
protected:
    std::unique_ptr<MAINFORM> open(int pictures)
    {
        const QString folder = testing::WritePictures(tempPath(QStringLiteral("photos")),
            { .count = pictures, .digits = 3, .colour = Qt::darkGreen });
        return testing::OpenMainFormOn(programFolder(), folder);
    }
};

struct KeyCase {
    Qt::Key key;
    const char* question; // the first thing the key's command asks
};

TEST_F(MainFormKeysTest, EveryKeyRunsItsCommandOnceWhenItsBoxLeavesNoFocus)
{
    const KeyCase cases[] = {
        { Qt::Key_Delete, "選択したファイルをごみ箱に入れますか？" },
        { Qt::Key_F10, "Pictornを終了しますか？" },
        { Qt::Key_F9, "何列で表示しますか？（１～１０）" },
        { Qt::Key_F7, "URLを入力してください" },
    };
    auto form = open(3);
    form->model().selectAll(true);
    for (const KeyCase& c : cases) {
        FocusLosingPrompt prompt;
        testing::TypeKey(*form, c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return prompt.asked.contains(QString::fromUtf8(c.question)); }, 5000));
        QCoreApplication::processEvents(); // a second run would be queued by now
        EXPECT_EQ(prompt.asked.count(QString::fromUtf8(c.question)), 1)
            << QString::fromUtf8(c.question).toStdString() << " asked: " << prompt.asked.join(u" | ").toStdString();
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(MainFormKeysTest, KeysReachTheWindowWhileADropDownListIsOpen)
{
    auto form = open(60);
    MainFormControls& c = testing::ControlsOf(*form);
    const QString firstPage = c.StartNo[0]->text();
    c.Combo1->setFocus();
    c.Combo1->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->windowHandle(), nullptr);

    QTest::keyClick(popup->windowHandle(), Qt::Key_F3);
    EXPECT_EQ(c.File1->listing().selectedIndexes().size(), 60u);
    QTest::keyClick(popup->windowHandle(), Qt::Key_PageDown);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_NE(c.StartNo[0]->text(), firstPage) << "Page Down with the list open shows the next page";

    // A command that opens a box first closes the list.
    FocusLosingPrompt prompt;
    QTest::keyClick(popup->windowHandle(), Qt::Key_F10);
    EXPECT_EQ(prompt.asked, QStringList { QStringLiteral("Pictornを終了しますか？") });
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The grid has the focus at start, so keys the window handles do not also
// reach the drive list: F4 opens no drop-down list, Page Down keeps the drive.
TEST_F(MainFormKeysTest, TheGridHasTheFirstFocusAndTakesItBackOnAClick)
{
    auto form = open(60);
    MainFormControls& c = testing::ControlsOf(*form);
    EXPECT_EQ(form->focusWidget(), c.Picture1);
    const int drive = c.Drive1->currentIndex();
    form->model().selectAll(true);
    testing::TypeKey(*form, Qt::Key_F4);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(form->model().listing().selectedIndexes().empty());
    testing::TypeKey(*form, Qt::Key_PageDown);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(c.Drive1->currentIndex(), drive);
    EXPECT_NE(c.StartNo[0]->text(), QStringLiteral("1"));

    c.File1->setFocus();
    QTest::mouseClick(c.Picture1, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(form->focusWidget(), c.Picture1);
}

TEST_F(MainFormKeysTest, PageKeysTurnThePageAfterSelectAllAndClear)
{
    auto form = open(60);
    MainFormControls& c = testing::ControlsOf(*form);
    for (Qt::Key selectKey : { Qt::Key_F3, Qt::Key_F4 }) {
        const QString before = c.StartNo[0]->text();
        testing::TypeKey(*form, selectKey);
        testing::TypeKey(*form, before == QStringLiteral("1") ? Qt::Key_PageDown : Qt::Key_PageUp);
        ASSERT_TRUE(testing::WaitForPage(*form));
        EXPECT_NE(c.StartNo[0]->text(), before) << "after key " << selectKey;
    }
}

} // namespace
} // namespace pictorn
