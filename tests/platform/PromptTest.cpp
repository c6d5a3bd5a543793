#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "TestEnvironment.h"
#include "base/Version.h"
#include "platform/Prompt.h"
#include "platform/ShellOperations.h"

namespace pictorn {
namespace {

// Runs look on the real message box once it is shown; look must close it.
QMessageBox::StandardButton ShowBox(const QString& text, const QString& title, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons, const ButtonTexts& captions, const std::function<void(QMessageBox&)>& look)
{
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
    });
    return CurrentPrompt().message(nullptr, text, buttons, QMessageBox::NoButton, title, icon, captions);
}

// The real message boxes in place of the test program's scripted prompt.
class RealPromptTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        scripted_ = SetPrompt(nullptr);
    }
    void TearDown() override
    {
        SetPrompt(scripted_);
        AppTest::TearDown();
    }

private:
    Prompt* scripted_ = nullptr;
};

// Typing the letter of a caption answers the question, as in the toolkit's
// own Japanese boxes.
TEST_F(RealPromptTest, TheBatchQuestionsAreAnsweredByTheirLetters)
{
    const QMessageBox::StandardButtons replaceButtons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
        | QMessageBox::NoToAll | QMessageBox::Cancel;
    const QMessageBox::StandardButtons createButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const struct {
        const ButtonTexts* captions;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton expected;
        char key;
    } cases[] = {
        { &BatchReplaceCaptions(), replaceButtons, QMessageBox::Yes, 'y' },
        { &BatchReplaceCaptions(), replaceButtons, QMessageBox::YesToAll, 'a' },
        { &BatchReplaceCaptions(), replaceButtons, QMessageBox::No, 'n' },
        { &BatchReplaceCaptions(), replaceButtons, QMessageBox::NoToAll, 'o' },
        { &BatchReplaceCaptions(), replaceButtons, QMessageBox::Cancel, 'c' },
        { &CreateFolderCaptions(), createButtons, QMessageBox::Yes, 'y' },
        { &CreateFolderCaptions(), createButtons, QMessageBox::No, 'n' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        bool pressed = false;
        const QMessageBox::StandardButton answer = ShowBox(QStringLiteral("上書きしますか？"),
            QStringLiteral("ファイルのコピー"), QMessageBox::Question, c.buttons, *c.captions, [&](QMessageBox& box) {
                QTest::keyClick(&box, c.key);
                QAbstractButton* button = box.button(c.expected);
                pressed = button && button->isDown();
                if (!pressed)
                    box.reject(); // the letter did nothing: close the box all the same
            });
        EXPECT_TRUE(pressed);
        if (pressed)
            EXPECT_EQ(answer, c.expected);
    }
    for (const ButtonText& caption : BatchReplaceCaptions())
        EXPECT_TRUE(caption.text.contains(u'&')) << caption.text.toStdString();
}

// The window manager's title bar cannot be shown offscreen: the box's own
// width is checked against the title's width and room for the bar's buttons.
TEST_F(RealPromptTest, ASmallBoxIsWideEnoughForItsTitle)
{
    for (const QString& title : { QString::fromLatin1(ApplicationTitle), QStringLiteral("Corvane BitMap Viewer Error"),
             QStringLiteral("画像ファイル管理ソフト Pictorn Version ") + QLatin1String(PictornVersion) }) {
        SCOPED_TRACE(title.toStdString());
        int width = 0;
        ShowBox(QStringLiteral("完了"), title, QMessageBox::NoIcon, QMessageBox::Ok, {}, [&](QMessageBox& box) {
            width = box.width();
            box.accept();
        });
        const QFontMetrics metrics(QApplication::font());
        // The title bar's icon and its close, minimise and maximise buttons.
        EXPECT_GE(width, metrics.horizontalAdvance(title) + 7 * metrics.height());
    }
}

} // namespace
} // namespace pictorn
