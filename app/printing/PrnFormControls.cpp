// Creates the print dialog's controls with their names, captions, tool tips
// and fonts, puts them at their design positions and sets the Tab order.

#include "printing/PrnForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/PrnFormLayout.h"
#include "platform/Screen.h"
#include "ui/CaptionFit.h"
#include "ui/Controls.h"
#include "ui/FilledBackground.h"

namespace pictorn {
namespace {

// A grey box that only the calculator writes.
QLabel* MakeDisplay(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* field = MakeControl<QLabel>(parent, name, text);
    field->setFrameShape(QFrame::Panel);
    field->setFrameShadow(QFrame::Sunken);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFocusPolicy(Qt::NoFocus);
    FillBackground(field, QColor(0xE0, 0xE0, 0xE0));
    return field;
}

// The white frames stand for the page; the plain ones group controls.
QFrame* MakeFrame(QWidget* parent, const QString& name, bool white)
{
    auto* frame = MakeControl<QFrame>(parent, name);
    frame->setFrameShape(QFrame::Box);
    if (white)
        FillBackground(frame, Qt::white);
    return frame;
}

} // namespace

// The dialog owns the controls through their Qt parents, and c_ only borrows the pointers.
// placeControls finds them by object name, so a renamed control loses its design position and its
// place in the Tab order unless the layout tables change too.
void PrnForm::buildControls()
{
    setWindowTitle(QStringLiteral("印刷"));
    setFont(UiGothic(9.75));

    c_.Combo1 = MakeControl<QComboBox>(this, QStringLiteral("Combo1"), {}, QStringLiteral("プリンタを選択します"));

    // The order is fixed: connectControls and showSettings address the buttons by index, with 0
    // printing, 1 cancelling, 2 the properties, 3 the fitted size, 4 reading and 5 saving.
    const std::array<std::pair<const char*, const char*>, 6> buttons { {
        { "印刷", "印刷を開始します" },
        { "中止", "印刷を中止します" },
        { "プロパティ", "プリンタのプロパティを開きます" },
        { "自動", "１ページに収まるサイズを計算します" },
        { "読込", "設定ファイルを読み込みます" },
        { "保存", "この設定をファイルに保存します" },
    } };
    for (int i = 0; i < 6; ++i) {
        c_.Command1[i] = MakeControl<QPushButton>(this, IndexedName("Command1", i), QString::fromUtf8(buttons[i].first),
            QString::fromUtf8(buttons[i].second));
        // Enter in a text box must not start a command.
        c_.Command1[i]->setAutoDefault(false);
    }

    for (int i = 0; i < 2; ++i) {
        c_.Picture1[i] = MakeControl<QLabel>(this, IndexedName("Picture1", i));
        c_.Picture1[i]->setVisible(false);
    }

    auto* range = MakeControl<QLabel>(this, QStringLiteral("rangeLabel"), QStringLiteral("　　　　   印字範囲   "));
    range->setWordWrap(true);
    c_.SelectFile = MakeControl<QCheckBox>(this, QStringLiteral("SelectFile"), QStringLiteral("選択されている画像"));
    for (int i = 0; i < 2; ++i)
        c_.hani[i] = MakeControl<QLineEdit>(this, IndexedName("hani", i));
    // The returned pointers of plain captions are dropped: the parent keeps the labels, and
    // placeControls finds them by name.
    MakeControl<QLabel>(this, QStringLiteral("rangeDash"), QStringLiteral("～"));
    MakeControl<QLabel>(this, QStringLiteral("unitLabel"), QStringLiteral("単位：mm"));

    c_.Frame2 = MakeFrame(this, QStringLiteral("Frame2"), true);
    // As a child of its frame the label hides and shows with it, so showSettings only has to
    // switch the frames.
    c_.Label2[0] = MakeControl<QLabel>(c_.Frame2, IndexedName("Label2", 0), QStringLiteral("用紙"));
    c_.Frame1 = MakeFrame(this, QStringLiteral("Frame1"), true);
    c_.Label2[1] = MakeControl<QLabel>(c_.Frame1, IndexedName("Label2", 1), QStringLiteral("用紙"));
    for (QLabel* label : c_.Label2)
        label->setAlignment(Qt::AlignCenter);
    // Portrait is the state before the session starts, in line with the orientation button checked
    // below.
    c_.Frame1->setVisible(false);

    // Makes a caption and its text box together and returns only the box: "t_mg" gives a label
    // named "t_mgLabel" and a field named "t_mg" that holds 0.
    const auto box = [this](const char* name, const char* caption) {
        MakeControl<QLabel>(this, QString::fromUtf8(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
        return MakeControl<QLineEdit>(this, QString::fromUtf8(name), QStringLiteral("0"));
    };
    c_.t_mg = box("t_mg", "上マージン");
    c_.b_mg = box("b_mg", "下マージン");
    c_.l_mg = box("l_mg", "左マージン");
    c_.r_mg = box("r_mg", "右マージン");
    c_.x_kankaku = box("x_kankaku", "間隔：横");
    c_.y_kankaku = box("y_kankaku", "間隔：縦");
    c_.Check2[0] = MakeControl<QCheckBox>(this, IndexedName("Check2", 0), QStringLiteral("水平"));
    c_.Check2[1] = MakeControl<QCheckBox>(this, IndexedName("Check2", 1), QStringLiteral("垂直"));
    c_.SIZE[0] = box("SIZE(0)", "画像サイズ：横");
    c_.SIZE[1] = box("SIZE(1)", "画像サイズ：縦");
    // These numbers last only until the constructor's first showSettings replaces them with the
    // record's cell size.
    c_.SIZE[0]->setText(QStringLiteral("40"));
    c_.SIZE[1]->setText(QStringLiteral("30"));

    MakeControl<QLabel>(this, QStringLiteral("printAreaLabel"), QStringLiteral("印刷領域"));
    c_.PrintW = MakeDisplay(this, QStringLiteral("PrintW"));
    MakeControl<QLabel>(this, QStringLiteral("timesLabel"), QStringLiteral("X"));
    c_.PrintH = MakeDisplay(this, QStringLiteral("PrintH"));

    c_.Frame4 = MakeFrame(this, QStringLiteral("Frame4"), false);
    // Radio buttons with the same parent switch each other off. Having Frame4 as parent keeps the
    // orientation pair apart from the quality buttons in Frame5.
    c_.Option1[1] = MakeControl<QRadioButton>(c_.Frame4, IndexedName("Option1", 1), QStringLiteral("縦"));
    c_.Option1[2] = MakeControl<QRadioButton>(c_.Frame4, IndexedName("Option1", 2), QStringLiteral("横"));
    c_.Option1[1]->setChecked(true);
    // Starts at 1 because Option1[0] stays null.
    for (int k = 1; k <= 2; ++k)
        c_.Option1[k]->setFont(UiGothic(9));

    MakeControl<QLabel>(this, QStringLiteral("ratioLabel"), QStringLiteral("比率"));
    c_.Combo2 = MakeControl<QComboBox>(this, QStringLiteral("Combo2"));

    c_.Frame3 = MakeFrame(this, QStringLiteral("Frame3"), false);
    MakeControl<QLabel>(c_.Frame3, QStringLiteral("countLabel"), QStringLiteral("印刷する画像数"));
    c_.FileCount = MakeDisplay(c_.Frame3, QStringLiteral("FileCount"));
    MakeControl<QLabel>(c_.Frame3, QStringLiteral("columnsLabel"), QStringLiteral("横"));
    // The figures given here and below are placeholders too, until the first layout is shown.
    c_.YOKO = MakeDisplay(c_.Frame3, QStringLiteral("YOKO"), QStringLiteral("8"));
    MakeControl<QLabel>(c_.Frame3, QStringLiteral("byLabel"), QStringLiteral("x"));
    MakeControl<QLabel>(c_.Frame3, QStringLiteral("rowsLabel"), QStringLiteral("縦"));
    c_.TATE = MakeDisplay(c_.Frame3, QStringLiteral("TATE"), QStringLiteral("5"));
    c_.Page = MakeDisplay(c_.Frame3, QStringLiteral("Page"), QStringLiteral("5"));
    MakeControl<QLabel>(c_.Frame3, QStringLiteral("pagesLabel"), QStringLiteral("頁"));

    const std::array<const char*, 3> captions { "フォルダ名と頁数を印字する", "ファイル名を印字する",
        "撮影日時を印字する" };
    // The positions are header, file name and shot date, the order in which connectControls and
    // showSettings map them to the record.
    for (int i = 0; i < 3; ++i)
        c_.Check1[i] = MakeControl<QCheckBox>(this, IndexedName("Check1", i), QString::fromUtf8(captions[i]));
    c_.Check1[1]->setChecked(true);
    c_.Check1[2]->setChecked(true);

    c_.Frame5 = MakeFrame(this, QStringLiteral("Frame5"), false);
    const std::array<const char*, 4> qualities { "高画質", "標準", "高速", "テスト" };
    // The button's index is the pmode value stored in the record, so reordering the captions would
    // change what a saved number selects.
    for (int i = 0; i < 4; ++i) {
        c_.pmode[i] = MakeControl<QRadioButton>(c_.Frame5, IndexedName("pmode", i), QString::fromUtf8(qualities[i]));
        c_.pmode[i]->setFont(UiPGothic(9.75));
    }
    // No handler is connected yet, so this check does not reach the record.
    c_.pmode[0]->setChecked(true);

    // Comes last because it only finds controls that already exist.
    placeControls();
}

void PrnForm::placeControls()
{
    const QSize client(TwipsToPixels(PrnFormClientTwips.width()), TwipsToPixels(PrnFormClientTwips.height()));
    // Positions are absolute and no layout manager moves them, so the window must not be resized.
    // The constructor also needs this size to centre the dialog.
    setFixedSize(client);

    // The search goes through all levels, so it also meets controls inside frames and the inner
    // widgets of combo boxes. Those without a design rectangle keep their geometry.
    for (QWidget* widget : findChildren<QWidget*>()) {
        const auto rect = PrnFormDesignRect(widget->objectName());
        if (!rect)
            continue;
        // setGeometry counts from the parent's corner, so the rectangle of a control in a frame
        // has to be relative to that frame.
        QRect pixels = TwipsToPixels(rect->left(), rect->top(), rect->width(), rect->height());
        // A control designed lower than its font needs grows about its middle.
        if (qobject_cast<QRadioButton*>(widget) && pixels.height() < widget->sizeHint().height()) {
            // With 17 pixels designed and 20 needed, grow is 3: the top moves up 1 and the bottom
            // down 2, so an odd rest goes below.
            const int grow = widget->sizeHint().height() - pixels.height();
            pixels.adjust(0, -grow / 2, 0, grow - grow / 2);
        }
        widget->setGeometry(pixels);
    }
    // Runs after the loop, when the controls have their final rectangles.
    FitCaptions(*this);

    // Links each control found to the one found before it. A name without a control leaves
    // previous alone, so A, a missing B and C become A then C, and the chain does not break.
    QWidget* previous = nullptr;
    for (const QString& name : PrnFormTabOrder()) {
        QWidget* widget = findChild<QWidget*>(name);
        if (widget && previous)
            setTabOrder(previous, widget);
        if (widget)
            previous = widget;
    }
}

} // namespace pictorn
