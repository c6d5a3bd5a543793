/*
 * Drives the print dialog through its own controls, with fake printers in place of real ones and a
 * scripted prompt in place of message boxes and file dialogs. A test opens a form over a folder of
 * twelve pictures, clicks or types, then compares the controls, the recorded prompts, the saved
 * layout and the PDF. Answers are used up in the order they were queued and have to be there
 * before the click that asks for them. Two things outlast a form within a test: the fake printers,
 * and pictorn.prn in the program folder, which the next opening reads.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

#include "FakePrinters.h"
#include "PdfTools.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "WindowPaint.h"
#include "base/FolderListing.h"
#include "base/PrnFormLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "printing/PrintSession.h"
#include "printing/PrnForm.h"

namespace pictorn {
namespace {

using testing::FakePrinters;
using testing::PromptRecord;
using testing::ScriptedPrompt;

// A PDF printer on A4 with Qt's 10 pt margins prints on 202.94 × 289.94 mm: 199 × 286 to lay out on.
constexpr const char* A4Area = "199 x 286";

// Gives every test the pictures P01.jpg to P12.jpg and an output folder. The forms are locals of
// the tests, so they are gone before the listing, the prompt and the printers they work with.
class PrintDialogTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        const QString folder = testing::WritePictures(tempPath(QStringLiteral("photos")),
            { .count = 12,
                .pattern = QStringLiteral("P%1.jpg"),
                .first = 1,
                .digits = 2,
                .size = { 40, 30 },
                .colour = Qt::green });
        // The mask is in capitals while the files end in .jpg; the count of 12 in the tests below
        // holds only if case does not matter here.
        listing.read(folder, QStringLiteral("*.JPG"));
        QDir().mkpath(tempPath(QStringLiteral("out")));
    }

    // Has to come before open() when a test wants other printers than the usual pair, since open()
    // installs that pair only if none are there.
    void installPrinters(std::vector<FakePrinters::Entry> entries, const QString& defaultName)
    {
        printers = std::make_unique<FakePrinters>(std::move(entries), defaultName, tempPath(QStringLiteral("out")));
    }

    // A second call in the same test keeps the printers of the first, so paper choices and
    // counters such as opened carry over from one form to the next.
    std::unique_ptr<PrnForm> open(int thumbnailSize = 100)
    {
        if (!printers)
            installPrinters({ { QStringLiteral("Alpha") }, { QStringLiteral("Beta"), QPageSize::A5 } },
                QStringLiteral("Alpha"));
        return std::make_unique<PrnForm>(listing, thumbnailSize, true, nullptr);
    }

    // Shows the dialog and gives it the keyboard, so focus moves as a user's would.
    static void activate(PrnForm& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Replaces the text with real key strokes and then moves the focus on, because the dialog
    // repairs a field when it is left. The window has to be active first, so call activate()
    // before this. The events are processed after each move so that the focus change has taken
    // effect before the next step.
    static void type(QLineEdit* field, const QString& text, QWidget* next)
    {
        field->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        field->selectAll();
        QTest::keyClicks(field, text);
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // Keeps yes/no questions as well as plain notes but drops the file dialogs, so its size can be
    // smaller than that of prompt.records().
    QStringList messages() const
    {
        QStringList texts;
        for (const PromptRecord& record : prompt.records()) {
            if (record.kind == PromptRecord::Kind::Message)
                texts << record.text;
        }
        return texts;
    }

    FolderListing listing;
    ScriptedPrompt prompt;
    std::unique_ptr<FakePrinters> printers;
};

// The numbers hang together: a thumbnail size of 100 gives cells of 50, and the usable area and
// the gaps of 4 decide how many of them fit.
TEST_F(PrintDialogTest, OpensWithTheFolderRangeHalfTheThumbnailAndThePrinterArea)
{
    auto form = open(100);
    PrnFormControls& c = form->controls();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("印刷"));
    EXPECT_EQ(c.hani[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(c.hani[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(c.SIZE[0]->text(), QStringLiteral("50"));
    EXPECT_EQ(c.SIZE[1]->text(), QStringLiteral("50"));
    EXPECT_EQ(c.x_kankaku->text(), QStringLiteral("4"));
    EXPECT_EQ(c.y_kankaku->text(), QStringLiteral("4"));
    EXPECT_EQ(c.Combo1->count(), 2);
    EXPECT_EQ(c.Combo1->currentText(), QStringLiteral("Alpha"));
    EXPECT_TRUE(c.Option1[1]->isChecked());
    EXPECT_EQ(c.Label2[0]->text(), QString::fromUtf8(A4Area));
    EXPECT_FALSE(c.Frame2->isHidden());
    EXPECT_TRUE(c.Frame1->isHidden());
    EXPECT_EQ(c.PrintW->text(), QStringLiteral("199"));
    EXPECT_EQ(c.PrintH->text(), QStringLiteral("286"));
    EXPECT_EQ(c.FileCount->text(), QStringLiteral("12"));
    // Three cells need only two gaps, so one gap is added to the width before dividing: (199 + 4)
    // / (50 + 4) = 3.76, rounded down.
    EXPECT_EQ(c.YOKO->text(), QStringLiteral("3")); // ⌊203 / 54⌋
    EXPECT_EQ(c.TATE->text(), QStringLiteral("5")); // ⌊290 / 58⌋
    // 3 across and 5 down make 15 places, enough for the 12 pictures.
    EXPECT_EQ(c.Page->text(), QStringLiteral("1"));
    EXPECT_EQ(c.Combo2->count(), 5);
    EXPECT_EQ(c.Combo2->currentText(), QStringLiteral("1:1"));
    EXPECT_TRUE(c.Command1[0]->isEnabled());
    EXPECT_TRUE(messages().isEmpty());
}

// Checks a sample of the controls against the design table, then the grey displays, the drawing of
// child widgets and the tab order.
TEST_F(PrintDialogTest, ControlsKeepTheirNamesTextsAndPlaces)
{
    auto form = open();
    EXPECT_EQ(form->size(), QSize(TwipsToPixels(5490), TwipsToPixels(7050)));

    const struct {
        const char* name;
        const char* text;
        const char* toolTip;
    } controls[] = {
        { "Combo1", "", "プリンタを選択します" },
        { "Command1(2)", "プロパティ", "プリンタのプロパティを開きます" },
        { "Command1(3)", "自動", "１ページに収まるサイズを計算します" },
        { "Command1(4)", "読込", "設定ファイルを読み込みます" },
        { "Command1(5)", "保存", "この設定をファイルに保存します" },
        { "Command1(0)", "印刷", "印刷を開始します" },
        { "Command1(1)", "中止", "印刷を中止します" },
        { "SelectFile", "選択されている画像", "" },
        { "Check1(0)", "フォルダ名と頁数を印字する", "" },
        { "Check2(1)", "垂直", "" },
        { "pmode(3)", "テスト", "" },
        { "Option1(2)", "横", "" },
        { "rangeLabel", "　　　　   印字範囲   ", "" },
    };
    for (const auto& control : controls) {
        const QString name = QString::fromUtf8(control.name);
        QWidget* widget = form->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(control.toolTip)) << control.name;
        // An empty text in the table means that the text is not compared.
        if (*control.text)
            EXPECT_EQ(widget->property("text").toString(), QString::fromUtf8(control.text)) << control.name;
        const QRect design = PrnFormDesignRect(name).value();
        // Radio buttons are left out of the comparison of places; their texts and tool tips are
        // still checked.
        if (!qobject_cast<QRadioButton*>(widget))
            EXPECT_EQ(widget->geometry(), TwipsToPixels(design.x(), design.y(), design.width(), design.height()))
                << control.name;
    }

    // Inside a frame the place is relative to the frame.
    QLabel* label = form->controls().Label2[0];
    EXPECT_EQ(label->parentWidget(), form->controls().Frame2);
    EXPECT_EQ(label->geometry(), TwipsToPixels(240, 1200, 1695, 255));

    for (QLabel* display : { form->controls().PrintW, form->controls().FileCount, form->controls().Page }) {
        EXPECT_EQ(display->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0))
            << display->objectName().toStdString();
        // Without a focus policy these displays also stay out of the tab chain gathered below.
        EXPECT_EQ(display->focusPolicy(), Qt::NoFocus);
        // Grey as drawn, not only in the palette.
        const QImage drawn = display->grab().toImage();
        // The sample is taken two rows below the top edge, to meet the background and not the
        // digits.
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2), QColor(0xE0, 0xE0, 0xE0))
            << display->objectName().toStdString();
    }
    // Every control is drawn again whenever the dialog is (Wayland replaces its buffer).
    EXPECT_EQ(testing::OpaqueChildren(*form).join(u' ').toStdString(), "");
    EXPECT_TRUE(form->controls().Picture1[0]->isHidden());

    // Tab order: the chain of focusable controls follows the design list.
    QStringList chain;
    QWidget* widget = form->controls().Combo1;
    // The focus chain is a ring, so the walk ends on coming back to Combo1. Widgets that do not
    // take the Tab key, such as the displays, are passed over, and the limit of 100 names stops a
    // chain that never returns to its start.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != form->controls().Combo1 && chain.size() < 100);
    QStringList expected;
    for (const QString& name : PrnFormTabOrder())
        expected << name;
    EXPECT_EQ(chain, expected);
}

// Each field is left with a value it cannot keep, or one that others depend on, and must be put
// right without a message.
TEST_F(PrintDialogTest, LeavingAFieldRunsItsRepair)
{
    auto form = open();
    activate(*form);
    PrnFormControls& c = form->controls();

    type(c.t_mg, QStringLiteral("abc"), c.b_mg);
    EXPECT_EQ(c.t_mg->text(), QStringLiteral("0"));

    type(c.y_kankaku, QStringLiteral("300"), c.SIZE[0]);
    // 4 is the value the field opened with.
    EXPECT_EQ(c.y_kankaku->text(), QStringLiteral("4"));

    type(c.hani[1], QStringLiteral("99"), c.hani[0]);
    // The folder has 12 pictures, so a range end of 99 is pulled back to the last one.
    EXPECT_EQ(c.hani[1]->text(), QStringLiteral("12"));

    type(c.l_mg, QStringLiteral("10"), c.r_mg);
    // The left margin comes off the usable width: 199 - 10 = 189.
    EXPECT_EQ(c.PrintW->text(), QStringLiteral("189"));

    type(c.SIZE[0], QStringLiteral("abc"), c.SIZE[1]);
    EXPECT_NE(c.SIZE[0]->text(), QStringLiteral("abc"));
    EXPECT_EQ(c.Page->text(), QStringLiteral("1")); // the fitted cell puts all twelve on one page
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrintDialogTest, SelectedImagesReplaceTheRange)
{
    // The selection belongs to the listing and not to the dialog, so it is made before the form
    // opens. While it is in force the range fields are locked, and the second click brings back
    // both them and the count of 12.
    for (int i : { 1, 4, 7 })
        listing.setSelected(i, true);
    auto form = open();
    PrnFormControls& c = form->controls();
    c.SelectFile->click();
    EXPECT_TRUE(c.SelectFile->isChecked());
    EXPECT_EQ(c.FileCount->text(), QStringLiteral("3"));
    EXPECT_FALSE(c.hani[0]->isEnabled());
    EXPECT_FALSE(c.hani[1]->isEnabled());

    c.SelectFile->click();
    EXPECT_EQ(c.FileCount->text(), QStringLiteral("12"));
    EXPECT_TRUE(c.hani[0]->isEnabled());
}

TEST_F(PrintDialogTest, NoSelectionIsRefused)
{
    auto form = open();
    PrnFormControls& c = form->controls();
    prompt.answer(QMessageBox::Ok);
    // The click ticks the box, the dialog objects, and the box has to be unticked again with the
    // range still in use.
    c.SelectFile->click();
    EXPECT_EQ(messages(), QStringList { QStringLiteral("１つも選択されていません") });
    EXPECT_EQ(prompt.records().back().title, QStringLiteral("PICTORN"));
    EXPECT_FALSE(c.SelectFile->isChecked());
    EXPECT_TRUE(c.hani[0]->isEnabled());
    EXPECT_EQ(c.FileCount->text(), QStringLiteral("12"));
}

// Frame2 with Label2[0] is the upright page and Frame1 with Label2[1] the sideways one. The
// printer's own page layout is checked too, as the picture alone would not change what is printed.
TEST_F(PrintDialogTest, LandscapeSwapsThePagePicture)
{
    auto form = open();
    PrnFormControls& c = form->controls();
    c.Option1[2]->click();
    EXPECT_TRUE(c.Frame2->isHidden());
    EXPECT_FALSE(c.Frame1->isHidden());
    EXPECT_EQ(c.Label2[1]->text(), QStringLiteral("286 x 199"));
    EXPECT_EQ(c.PrintW->text(), QStringLiteral("286"));
    EXPECT_EQ(c.PrintH->text(), QStringLiteral("199"));
    EXPECT_EQ(form->session().printer()->pageLayout().orientation(), QPageLayout::Landscape);

    c.Option1[1]->click();
    EXPECT_EQ(c.Label2[0]->text(), QString::fromUtf8(A4Area));
    EXPECT_EQ(form->session().printer()->pageLayout().orientation(), QPageLayout::Portrait);
}

// Answering No must leave nothing behind: no output, no saved layout, and no printer opened beyond
// the one the form took when it was created.
TEST_F(PrintDialogTest, PrintingAsksFirstWithNoAsTheDefault)
{
    auto form = open();
    prompt.answer(QMessageBox::No);
    form->controls().Command1[0]->click();
    ASSERT_EQ(prompt.records().size(), 1u);
    const PromptRecord& question = prompt.records()[0];
    EXPECT_EQ(question.text, QStringLiteral("印刷しますか？"));
    EXPECT_EQ(question.title, QStringLiteral("PICTORN"));
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_EQ(printers->opened, 1);
    EXPECT_FALSE(QFile::exists(printers->lastOutput));
    EXPECT_FALSE(QFile::exists(ProgramFolderFile(QStringLiteral("pictorn.prn"))));
}

TEST_F(PrintDialogTest, FinishedRunWritesTheLayoutTheUserEntered)
{
    auto form = open();
    activate(*form);
    PrnFormControls& c = form->controls();
    type(c.l_mg, QStringLiteral("3"), c.r_mg);
    c.Check2[0]->click(); // centred: the run moves the left margin for itself only
    // Yes answers the question before printing, Ok the note after it.
    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    c.Command1[0]->click();

    EXPECT_EQ(messages(), (QStringList { QStringLiteral("印刷しますか？"), QStringLiteral("印刷が完了しました") }));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(c.l_mg->text(), QStringLiteral("3"));
    EXPECT_EQ(testing::PdfPageCount(printers->lastOutput), 1);
    // 196 is the usable width of 199 less the left margin of 3. The margin is saved as typed,
    // although centring moved it during the run.
    EXPECT_EQ(readFile(ProgramFolderFile(QStringLiteral("pictorn.prn"))),
        QByteArray("\"Alpha\"\r\n\"1%196%286%0%3%4%4%500050%0%1%1%1%0%0%0%1%0\"\r\n"));
}

TEST_F(PrintDialogTest, CancelDiscardsChangesAndTheNextOpeningReadsTheLastLayout)
{
    {
        auto form = open();
        form->controls().t_mg->setText(QStringLiteral("12"));
        // Qt does not emit textEdited for setText, so the signal is sent by hand to make the
        // dialog take the value as typed.
        form->controls().t_mg->textEdited(QStringLiteral("12"));
        ASSERT_TRUE(form->session().SaveSetFile(ProgramFolderFile(QStringLiteral("pictorn.prn"))));
    }
    {
        auto form = open();
        EXPECT_EQ(form->controls().t_mg->text(), QStringLiteral("12"));
        form->controls().t_mg->setText(QStringLiteral("30"));
        form->controls().t_mg->textEdited(QStringLiteral("30"));
        // The 30 was already taken into this form's settings; cancelling must keep it out of
        // pictorn.prn, so the third opening shows 12 again.
        form->controls().Command1[1]->click();
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    auto form = open();
    EXPECT_EQ(form->controls().t_mg->text(), QStringLiteral("12"));
}

TEST_F(PrintDialogTest, TheLastPickedPrinterIsPreselectedUnlessTheLayoutNamesAnother)
{
    {
        auto form = open();
        // Emitting activated does not move the combo box by itself. That it shows Beta afterwards
        // proves that the dialog handled the choice.
        form->controls().Combo1->activated(1);
        EXPECT_EQ(form->controls().Combo1->currentText(), QStringLiteral("Beta"));
        // A5 is 148 mm wide. The margins take 7.06 and leave 140.94, of which 137 are laid out on,
        // in step with 202.94 and 199 for A4.
        EXPECT_EQ(form->controls().PrintW->text(), QStringLiteral("137")); // A5
    }
    {
        auto form = open();
        EXPECT_EQ(form->controls().Combo1->currentText(), QStringLiteral("Beta"));
        form->controls().Combo1->activated(0);
        // The layout is saved while Alpha is chosen, and only then is Beta picked. The two sources
        // now disagree, and the next opening has to follow the layout.
        form->session().SaveSetFile(ProgramFolderFile(QStringLiteral("pictorn.prn")));
        form->controls().Combo1->activated(1);
    }
    auto form = open();
    EXPECT_EQ(form->controls().Combo1->currentText(), QStringLiteral("Alpha"));
}

// A thumbnail size of 200 gives cells of 100, which fit on the 199 of A4 but not on the 94 of A6.
// With no cell on the page the page count is 0, and printing and saving are both switched off.
TEST_F(PrintDialogTest, SmallerPaperCanLeadToTheCannotPrintState)
{
    installPrinters({ { QStringLiteral("Big") }, { QStringLiteral("Small"), QPageSize::A6 } }, QStringLiteral("Big"));
    auto form = open(200);
    EXPECT_TRUE(messages().isEmpty());
    prompt.answer(QMessageBox::Ok);
    form->controls().Combo1->activated(1);
    EXPECT_EQ(form->controls().PrintW->text(), QStringLiteral("94"));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("この設定では印刷できません。設定を変更してください") });
    EXPECT_EQ(form->controls().Page->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->controls().Command1[0]->isEnabled());
    EXPECT_FALSE(form->controls().Command1[5]->isEnabled());
}

TEST_F(PrintDialogTest, PropertiesChangeThePaperButNotTheOrientation)
{
    auto form = open();
    // Plays the user in the printer's property dialog: both orientation and paper are changed, and
    // true accepts them.
    printers->onProperties = [](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::A5));
        return true;
    };
    form->controls().Command1[2]->click();
    EXPECT_EQ(printers->propertiesShown, 1);
    EXPECT_EQ(printers->opened, 2); // the printer is taken afresh afterwards
    EXPECT_TRUE(form->controls().Option1[1]->isChecked());
    EXPECT_EQ(form->session().printer()->pageLayout().orientation(), QPageLayout::Portrait);
    // Upright A5 gives 137. Had the sideways setting got through, the 210 mm side would give 199.
    EXPECT_EQ(form->controls().PrintW->text(), QStringLiteral("137"));
    form.reset();

    // The choice stays with the printer for the rest of the run.
    auto again = open();
    EXPECT_EQ(again->controls().PrintW->text(), QStringLiteral("137"));
}

// Saves through one form and loads through another, so the values can only have come by way of the
// file.
TEST_F(PrintDialogTest, SettingsFilesThroughTheFileDialogs)
{
    auto form = open();
    PrnFormControls& c = form->controls();
    const QString path = tempPath(QStringLiteral("mine.prn"));

    c.t_mg->setText(QStringLiteral("10"));
    c.t_mg->textEdited(QStringLiteral("10"));
    c.Check1[0]->click();
    prompt.answerText(path);
    c.Command1[5]->click();
    // Refers to an entry in the prompt's own list, so read it before the next prompt adds another.
    const PromptRecord& save = prompt.records().back();
    EXPECT_EQ(save.kind, PromptRecord::Kind::SaveFile);
    EXPECT_EQ(save.fileRequest.title, QStringLiteral("設定ファイル名を指定して下さい"));
    EXPECT_EQ(save.fileRequest.filter, QStringLiteral("印刷設定ファイル (*.prn)"));
    // 276 is the usable height of 286 less the top margin of 10, which follows as the next field
    // but one after the width. Only the start of the record is compared.
    EXPECT_TRUE(readFile(path).startsWith("\"Alpha\"\r\n\"1%199%276%10%0%4%4%500050%1%1%1%1"));

    // A file that cannot be written is said, not passed over.
    prompt.answerText(tempPath(QStringLiteral("no-such-folder/mine.prn"))).answer(QMessageBox::Ok);
    c.Command1[5]->click();
    EXPECT_TRUE(messages().back().endsWith(QStringLiteral("に保存できませんでした")));

    auto other = open();
    EXPECT_FALSE(other->controls().Check1[0]->isChecked());
    // No path stands for a file dialog that was dismissed: nothing is loaded and the margin stays
    // 0.
    prompt.answerText(std::nullopt);
    other->controls().Command1[4]->click();
    EXPECT_EQ(other->controls().t_mg->text(), QStringLiteral("0"));
    prompt.answerText(path);
    other->controls().Command1[4]->click();
    const PromptRecord& read = prompt.records().back();
    EXPECT_EQ(read.fileRequest.title, QStringLiteral("設定ファイルを指定して下さい"));
    EXPECT_TRUE(read.fileRequest.mustExist);
    EXPECT_EQ(other->controls().t_mg->text(), QStringLiteral("10"));
    // The file was made for a usable height of 276 where 286 is shown: the bottom margin takes the rest.
    EXPECT_EQ(other->controls().b_mg->text(), QStringLiteral("10"));
    EXPECT_TRUE(other->controls().Check1[0]->isChecked());
    EXPECT_EQ(other->controls().Combo2->currentText(), QStringLiteral("1:1"));
}

TEST_F(PrintDialogTest, UnknownPrinterOrGarbageChangesNothing)
{
    auto form = open();
    PrnFormControls& c = form->controls();
    // Beta is chosen first because it is not the printer a form opens with, so a fall back to the
    // default would show up in the checks below.
    c.Combo1->activated(1);
    const QString before = c.PrintW->text();
    prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok);

    // Differs from a known printer only in case, which is enough to be refused. The rest of its
    // record, sideways page included, must then not be applied either.
    const QString otherCase = writeFile(QStringLiteral("case.prn"),
        "\"alpha\"\r\n\"2%196%283%50010%0%4%4%300040%0%1%1\"\r\n");
    form->session().ReadSetFile(otherCase);
    EXPECT_EQ(messages().back(), QStringLiteral("alphaは現在使用できません"));

    QByteArray noise(4096, '\0');
    QRandomGenerator generator(20240517);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    form->session().ReadSetFile(writeFile(QStringLiteral("noise.prn"), noise));
    // The name in front of this ending comes out of the noise, so only the ending is compared.
    EXPECT_TRUE(messages().back().endsWith(QStringLiteral("は現在使用できません")));

    EXPECT_EQ(c.Combo1->currentText(), QStringLiteral("Beta"));
    EXPECT_EQ(c.PrintW->text(), before);
    EXPECT_EQ(c.t_mg->text(), QStringLiteral("0"));
    EXPECT_TRUE(c.Option1[1]->isChecked());

    // A missing file is passed over without a word.
    const qsizetype count = messages().size();
    form->session().ReadSetFile(tempPath(QStringLiteral("missing.prn")));
    EXPECT_EQ(messages().size(), count);
}

// With no printers installed the list holds a single entry that writes a PDF, and the place for it
// is asked for after the question whether to print.
TEST_F(PrintDialogTest, WithoutPrintersThePdfEntryAsksForAFile)
{
    installPrinters({}, {});
    auto form = open(60);
    PrnFormControls& c = form->controls();
    ASSERT_EQ(c.Combo1->count(), 1);
    EXPECT_EQ(c.Combo1->currentText(), QStringLiteral("PDF ファイルへ出力"));
    EXPECT_EQ(c.PrintW->text(), QStringLiteral("199"));

    // Yes to printing but no file name: the run is given up quietly, so the question is the only
    // message.
    prompt.answer(QMessageBox::Yes).answerText(std::nullopt);
    c.Command1[0]->click();
    EXPECT_EQ(messages(), QStringList { QStringLiteral("印刷しますか？") });

    // Given without an extension on purpose; the dialog adds ".pdf", as the message and the file
    // both show.
    const QString target = tempPath(QStringLiteral("out/photos"));
    prompt.answer(QMessageBox::Yes).answerText(target).answer(QMessageBox::Ok);
    c.Command1[0]->click();
    EXPECT_EQ(messages().back(), QStringLiteral("印刷が完了しました\n") + target + QStringLiteral(".pdf"));
    EXPECT_EQ(testing::PdfPageCount(target + QStringLiteral(".pdf")), 1);
    EXPECT_TRUE(readFile(ProgramFolderFile(QStringLiteral("pictorn.prn"))).startsWith("\"PDF ファイルへ出力\"\r\n"));
}

} // namespace
} // namespace pictorn
