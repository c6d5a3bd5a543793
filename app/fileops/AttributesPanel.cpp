/*
 * Shows a file's attributes as three check boxes and writes them back on Ok. showFor stores the
 * path in the Tag property and fills the boxes from the file's attribute word; apply later reads
 * both to build the new word. The panel is hidden rather than destroyed, so one instance serves
 * file after file.
 */
#include "fileops/AttributesPanel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include <QPushButton>

#include "platform/AttributeWord.h"
#include "platform/Screen.h"
#include "ui/Controls.h"
#include "ui/FilledBackground.h"

namespace pictorn {
namespace {

constexpr std::uint32_t KnownBits = 55; // read-only, hidden, system, directory, archive

// Fills in every known bit except the asked one, so the result equals 55 only if the word supplies
// it. For bit 2, word 3 gives 3 | 53 = 55, true; word 1 gives 53, false. A word with a bit outside
// KnownBits gives false for every box.
bool Ticked(std::uint32_t word, std::uint32_t bit)
{
    return (word | (KnownBits & ~bit)) == KnownBits;
}

// The frame has no title of its own; the caption sits in its top border.
QLabel* CaptionLabel(QFrame* panel)
{
    // Created at the first showing and found by name afterwards, so repeated showings reuse one
    // label.
    auto* label = panel->findChild<QLabel*>(QStringLiteral("Frame1Caption"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(panel);
        label->setObjectName(QStringLiteral("Frame1Caption"));
        label->setGeometry(TwipsToPixels(120, 0, 2175, 240));
    }
    return label;
}

} // namespace

AttributeBoxes BoxesForWord(std::uint32_t word)
{
    return { Ticked(word, AttributeReadOnly), Ticked(word, AttributeHidden), Ticked(word, AttributeArchive) };
}

// Carries just these three bits; system and directory have no box and are not in the result.
std::uint32_t WordForBoxes(const AttributeBoxes& boxes)
{
    return (boxes.readOnly ? AttributeReadOnly : 0) | (boxes.hidden ? AttributeHidden : 0)
        | (boxes.archive ? AttributeArchive : 0);
}

AttributesPanel::AttributesPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::Box);
    // It lies over the file list and the grid and hides them.
    FillBackground(this, palette().color(QPalette::Window));
    setVisible(false);
    const std::array<const char*, 3> attributes { "読み取り専用", "隠しファイル", "アーカイブ" };
    for (int i = 0; i < 3; ++i)
        c_.Attr[i] = MakeControl<QCheckBox>(this, IndexedName("Attr", i), QString::fromUtf8(attributes[i]));
    c_.Command10[0] = MakeControl<QPushButton>(this, IndexedName("Command10", 0), QStringLiteral("Ok"),
        QStringLiteral("属性を変更します"));
    c_.Command10[1] = MakeControl<QPushButton>(this, IndexedName("Command10", 1), QStringLiteral("Cancel"));
    connect(c_.Command10[0], &QPushButton::clicked, this, &AttributesPanel::apply);
    // Cancel only hides the panel; the ticks are dropped when showFor next refills the boxes.
    connect(c_.Command10[1], &QPushButton::clicked, this, &QWidget::hide);
}

void AttributesPanel::showFor(const QString& path, const QString& caption)
{
    const QString text = caption.isEmpty() ? QFileInfo(path).fileName() : caption;
    setProperty("Tag", path);
    setWindowTitle(text);
    CaptionLabel(this)->setText(text);
    // Cleared first so that a file whose word cannot be read shows no ticks left from the previous
    // one.
    for (QCheckBox* box : c_.Attr)
        box->setChecked(false);
    if (const auto word = ReadAttributeWord(path)) {
        const AttributeBoxes boxes = BoxesForWord(*word);
        c_.Attr[0]->setChecked(boxes.readOnly);
        c_.Attr[1]->setChecked(boxes.hidden);
        c_.Attr[2]->setChecked(boxes.archive);
    }
    show();
    raise();
}

void AttributesPanel::apply()
{
    const AttributeBoxes boxes { c_.Attr[0]->isChecked(), c_.Attr[1]->isChecked(), c_.Attr[2]->isChecked() };
    // A file that is gone or may not be changed keeps what it had.
    WriteAttributeWord(property("Tag").toString(), WordForBoxes(boxes));
    hide();
}

} // namespace pictorn
