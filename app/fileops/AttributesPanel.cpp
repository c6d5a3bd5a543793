#include "fileops/AttributesPanel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include "browser/MAINFORM.h"
#include "platform/AttributeWord.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

constexpr std::uint32_t KnownBits = 55; // read-only, hidden, system, directory, archive

bool Ticked(std::uint32_t word, std::uint32_t bit)
{
    return (word | (KnownBits & ~bit)) == KnownBits;
}

// The frame has no title of its own; the caption sits in its top border.
QLabel* CaptionLabel(QFrame* panel)
{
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

std::uint32_t WordForBoxes(const AttributeBoxes& boxes)
{
    return (boxes.readOnly ? AttributeReadOnly : 0) | (boxes.hidden ? AttributeHidden : 0)
        | (boxes.archive ? AttributeArchive : 0);
}

void ShowAttrPanel(MAINFORM& form, const QString& path, const QString& caption)
{
    MainFormControls& c = form.controls();
    const QString text = caption.isEmpty() ? QFileInfo(path).fileName() : caption;
    c.Frame1->setProperty("Tag", path);
    c.Frame1->setWindowTitle(text);
    CaptionLabel(c.Frame1)->setText(text);
    for (QCheckBox* box : c.Attr)
        box->setChecked(false);
    if (const auto word = ReadAttributeWord(path)) {
        const AttributeBoxes boxes = BoxesForWord(*word);
        c.Attr[0]->setChecked(boxes.readOnly);
        c.Attr[1]->setChecked(boxes.hidden);
        c.Attr[2]->setChecked(boxes.archive);
    }
    c.Frame1->show();
    c.Frame1->raise();
}

void ApplyAttrPanel(MAINFORM& form)
{
    MainFormControls& c = form.controls();
    const AttributeBoxes boxes { c.Attr[0]->isChecked(), c.Attr[1]->isChecked(), c.Attr[2]->isChecked() };
    // A file that is gone or may not be changed keeps what it had.
    WriteAttributeWord(c.Frame1->property("Tag").toString(), WordForBoxes(boxes));
    c.Frame1->hide();
}

void HideAttrPanel(MAINFORM& form)
{
    form.controls().Frame1->hide();
}

} // namespace pictorn
