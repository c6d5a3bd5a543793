/*
 * Connects the dialog's controls to a print session in both directions. Typed text goes through
 * takeText into the session's record, leaving a field runs its repair in leaveField, and buttons
 * and boxes call the session or change the record directly. When a layout is reported, the session
 * calls back into showSettings, which copies the record to the controls. The controls, the field
 * map and the listener must be in place before the session starts. While printing_ is set, leaving
 * a field repairs nothing and the window refuses to close.
 */
#include "printing/PrnForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/Printers.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "printing/PrintSession.h"

namespace pictorn {
namespace {

// setText moves the cursor to the end and drops the selection, so a field whose text already
// matches is left alone while the user works in it.
void SetTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Blocking the signals keeps toggled handlers from taking a refresh for a user's choice.
void SetChecked(QAbstractButton* button, bool checked)
{
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

// Focus that leaves for a message box or another window is not the user
// leaving the field, and must not run its repair a second time.
bool IsFieldChange(Qt::FocusReason reason)
{
    // Switching to another window or opening a popup gives false; Tab, a mouse click or a shortcut
    // gives true.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

PrnForm::PrnForm(const FolderListing& listing, int thumbnailSize, bool stretchCapable, QWidget* owner)
    : QDialog(owner)
    , session_(std::make_unique<PrintSession>(listing, thumbnailSize))
    , stretchCapable_(stretchCapable)
{
    setModal(true);
    buildControls();
    // rect() starts at 0,0, so its centre is half the dialog's size. buildControls has fixed that
    // size by now; before it, the offset would be wrong.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // An entry's position in the box is its index in AspectRatios, and that index is what the
    // record keeps as ratio. Filled before connectControls, so adding the first entry does not
    // write to the record.
    for (const auto& ratio : AspectRatios)
        c_.Combo2->addItem(QString::fromUtf8(ratio.text));

    // Each text box maps to the kind of value it holds and which one of that kind; takeText and
    // leaveField cast the index back to Margin or Axis. The keys are the pointers buildControls
    // made, so this must come after it.
    fields_ = {
        { c_.t_mg, { FieldKind::Margin, static_cast<int>(Margin::Top) } },
        { c_.b_mg, { FieldKind::Margin, static_cast<int>(Margin::Bottom) } },
        { c_.l_mg, { FieldKind::Margin, static_cast<int>(Margin::Left) } },
        { c_.r_mg, { FieldKind::Margin, static_cast<int>(Margin::Right) } },
        { c_.x_kankaku, { FieldKind::Spacing, static_cast<int>(Axis::Horizontal) } },
        { c_.y_kankaku, { FieldKind::Spacing, static_cast<int>(Axis::Vertical) } },
        { c_.SIZE[0], { FieldKind::Size, static_cast<int>(Axis::Horizontal) } },
        { c_.SIZE[1], { FieldKind::Size, static_cast<int>(Axis::Vertical) } },
        { c_.hani[0], { FieldKind::Range, 0 } },
        { c_.hani[1], { FieldKind::Range, 1 } },
    };

    // Start can already open message boxes and report layouts, so the owner and the listener are
    // set before it.
    session_->setOwner(this);
    session_->setLayoutListener([this](const PrintSettings&) { showSettings(); });
    connectControls();
    session_->Start();
    showSettings();
}

PrnForm::~PrnForm() = default;

void PrnForm::connectControls()
{
    for (auto& [edit, field] : fields_) {
        edit->installEventFilter(this);
        // textEdited fires for typing but not for setText, so a refresh from showSettings does not
        // come back here.
        connect(edit, &QLineEdit::textEdited, this, [this, e = edit] { takeText(e); });
    }

    // activated fires only for a user's choice, so setCurrentIndex in showSettings does not open
    // the printer again.
    connect(c_.Combo1, &QComboBox::activated, this, [this](int index) { session_->PickPrinter(index); });
    connect(c_.Command1[2], &QPushButton::clicked, this, [this] { session_->ShowPrinterProperties(this); });
    connect(c_.SelectFile, &QCheckBox::clicked, this, [this](bool on) { session_->SetSelectFile(on); });
    for (int k = 1; k <= 2; ++k) {
        connect(c_.Option1[k], &QRadioButton::clicked, this, [this, k] { session_->ChangeOrientation(k); });
    }
    for (int i = 0; i < 3; ++i) {
        // These three recalculate the layout at once, while the centring, quality and ratio
        // handlers below only store their value.
        connect(c_.Check1[i], &QCheckBox::clicked, this, [this, i](bool on) {
            PrintSettings& s = session_->settings();
            (i == 0 ? s.print_head : i == 1 ? s.print_name : s.print_date) = on;
            CalcLayout(s, session_->report());
        });
    }
    for (int i = 0; i < 2; ++i) {
        connect(c_.Check2[i], &QCheckBox::clicked, this,
            [this, i](bool on) { (i == 0 ? session_->settings().center_h : session_->settings().center_v) = on; });
    }
    for (int i = 0; i < 4; ++i) {
        // toggled fires for the button going off as well as the one going on; only the latter may
        // store its index.
        connect(c_.pmode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                session_->settings().pmode = i;
        });
    }
    connect(c_.Combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The box reports -1 when nothing is chosen, which must not become the ratio.
        if (index >= 0)
            session_->settings().ratio = index;
    });
    connect(c_.Command1[3], &QPushButton::clicked, this,
        [this] { CalcFitSize(session_->settings(), session_->report()); });
    connect(c_.Command1[4], &QPushButton::clicked, this, [this] { session_->ReadSetDialog(); });
    connect(c_.Command1[5], &QPushButton::clicked, this, [this] { session_->SaveSetDialog(); });
    connect(c_.Command1[0], &QPushButton::clicked, this, [this] { confirmPrint(); });
    connect(c_.Command1[1], &QPushButton::clicked, this, &QDialog::reject);
}

// The record is the truth; the controls show it after every operation.
void PrnForm::showSettings()
{
    const PrintSettings& s = session_->settings();

    {
        const QSignalBlocker blocker(c_.Combo1);
        // The session fills its list only in Start, so later refreshes find the same count and
        // skip the rebuild.
        if (c_.Combo1->count() != session_->printerList().size()) {
            c_.Combo1->clear();
            c_.Combo1->addItems(session_->printerList());
        }
        c_.Combo1->setCurrentIndex(session_->printerIndex());
    }
    {
        const QSignalBlocker blocker(c_.Combo2);
        c_.Combo2->setCurrentIndex(s.ratio);
    }

    SetTextIfChanged(c_.t_mg, s.t_mg);
    SetTextIfChanged(c_.b_mg, s.b_mg);
    SetTextIfChanged(c_.l_mg, s.l_mg);
    SetTextIfChanged(c_.r_mg, s.r_mg);
    SetTextIfChanged(c_.x_kankaku, s.x_kankaku);
    SetTextIfChanged(c_.y_kankaku, s.y_kankaku);
    for (int i = 0; i < 2; ++i) {
        SetTextIfChanged(c_.SIZE[i], s.SIZE[i]);
        SetTextIfChanged(c_.hani[i], s.hani[i]);
        // With the selection in use, the range does not choose the images, so its ends are locked.
        c_.hani[i]->setEnabled(!s.SelectFile);
        SetChecked(c_.Check2[i], i == 0 ? s.center_h : s.center_v);
    }
    SetChecked(c_.SelectFile, s.SelectFile);
    SetChecked(c_.Check1[0], s.print_head);
    SetChecked(c_.Check1[1], s.print_name);
    SetChecked(c_.Check1[2], s.print_date);
    // A value outside 0 to 3 has no button and leaves the current choice showing. This call is not
    // blocked, but its handler only stores the same value again.
    if (s.pmode >= 0 && s.pmode < 4)
        c_.pmode[s.pmode]->setChecked(true);
    SetChecked(c_.Option1[s.orient == 2 ? 2 : 1], true);

    c_.PrintW->setText(FormatNumber(s.PrintW));
    c_.PrintH->setText(FormatNumber(s.PrintH));
    c_.FileCount->setText(FormatNumber(s.FileCount));
    c_.YOKO->setText(FormatNumber(s.YOKO));
    c_.TATE->setText(FormatNumber(s.TATE));
    c_.Page->setText(FormatNumber(s.Page));

    // Frame1 is the landscape page and Frame2 the portrait one. One of them shows at a time, and
    // only its label gets the paper area.
    const bool landscape = s.orient == 2;
    c_.Frame1->setVisible(landscape);
    c_.Frame2->setVisible(!landscape);
    c_.Label2[landscape ? 1 : 0]->setText(FormatNumber(s.area_w) + QStringLiteral(" x ") + FormatNumber(s.area_h));

    // Printing and saving need a finished layout; reading a file stays possible, as it can bring
    // back a usable one.
    const bool ready = s.state == LayoutState::Ready;
    c_.Command1[0]->setEnabled(ready);
    c_.Command1[5]->setEnabled(ready);
}

void PrnForm::takeText(QLineEdit* edit)
{
    const auto found = fields_.find(edit);
    if (found == fields_.end())
        return;
    PrintSettings& s = session_->settings();
    const Field& field = found->second;
    // The text is stored as typed, even when empty or half finished; repair waits until the field
    // is left.
    switch (field.kind) {
    case FieldKind::Margin: MarginText(s, static_cast<Margin>(field.index)) = edit->text(); break;
    case FieldKind::Spacing: SpacingText(s, static_cast<Axis>(field.index)) = edit->text(); break;
    case FieldKind::Size: s.SIZE[static_cast<size_t>(field.index)] = edit->text(); break;
    case FieldKind::Range: s.hani[static_cast<size_t>(field.index)] = edit->text(); break;
    }
}

void PrnForm::leaveField(QLineEdit* edit, Field& field)
{
    // Taken once more, as text that was not typed by the user sends no textEdited. The repair then
    // works on what the box shows; margins and range ends also get the text from before the edit.
    takeText(edit);
    PrintSettings& s = session_->settings();
    const LayoutReport& report = session_->report();
    switch (field.kind) {
    case FieldKind::Margin: FixMargin(s, static_cast<Margin>(field.index), field.previous, report); break;
    case FieldKind::Spacing: FixSpacing(s, static_cast<Axis>(field.index), report); break;
    case FieldKind::Size: FixSize(s, static_cast<Axis>(field.index), report); break;
    case FieldKind::Range: FixRange(s, field.index, field.previous, report); break;
    }
}

bool PrnForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const auto found = edit ? fields_.find(edit) : fields_.end();
    if (found == fields_.end() || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return QDialog::eventFilter(watched, event);

    Field& field = found->second;
    // Example: the box held 10 on entry and the user typed x. When a message box closes, focus
    // returns with the window-activation reason, so previous stays 10 and not x.
    const bool fieldChange = IsFieldChange(static_cast<QFocusEvent*>(event)->reason());
    if (event->type() == QEvent::FocusIn) {
        // Coming back from a message box keeps the value remembered before it.
        if (fieldChange || !field.remembered) {
            field.previous = edit->text();
            field.remembered = true;
        }
        if (fieldChange) {
            // After the click that brought the focus has placed the cursor.
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    } else if (fieldChange && !printing_) {
        // Disabling the dialog for a run can take the focus away, and a repair then would change
        // the record being printed.
        leaveField(edit, field);
    }
    // The event is passed on in all cases, so the text box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

void PrnForm::closeEvent(QCloseEvent* event)
{
    // A run cannot be stopped once started; the window stays until it ends.
    if (printing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void PrnForm::confirmPrint()
{
    const auto answer = CurrentPrompt().message(this, QStringLiteral("印刷しますか？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        PrintImages();
}

void PrnForm::PrintImages()
{
    QString outputFile;
    // Asked before the dialog is disabled, so a cancel can return with nothing to undo.
    if (session_->printsToFile()) {
        FileDialogRequest request;
        request.title = QStringLiteral("PDFファイル名を指定して下さい");
        request.filter = QStringLiteral("PDF ファイル (*.pdf)");
        const std::optional<QString> chosen = CurrentPrompt().saveFile(this, request);
        if (!chosen || chosen->isEmpty())
            return;
        outputFile = *chosen;
        // "photos" becomes "photos.pdf", but "photos.v2" stays as it is, since v2 counts as a
        // suffix.
        if (QFileInfo(outputFile).suffix().isEmpty())
            outputFile += QStringLiteral(".pdf");
    }

    // Set before the dialog is disabled, because eventFilter tests it when that moves the focus.
    printing_ = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    RenderOptions options;
    // An inch has 1440 twips: 15 twips per pixel give 96 dpi, 12 give 120.
    options.screenDpi = 1440.0 / TwipsPerPixel();
    options.stretchCapable = stretchCapable_;
    options.yield = [] { QCoreApplication::processEvents(); };
    session_->PrintImages(options, outputFile);

    setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Cleared only after the dialog is enabled again, so focus changes caused by that run no
    // repair.
    printing_ = false;
    showSettings();
    // A PDF lands in a file the user chose or a folder of the PDF queue's:
    // the second line says where, so nobody has to look for it.
    QString done = QStringLiteral("印刷が完了しました");
    // The chosen file comes first, then the folder known for the printer. Without either the text
    // stays empty and the message keeps to one line.
    const QString where = !outputFile.isEmpty() ? outputFile
        : session_->printer()                   ? Printers().pdfOutputFolder(session_->printer()->printerName())
                                                : QString();
    if (!where.isEmpty())
        done += u'\n' + where;
    CurrentPrompt().message(this, done, QMessageBox::Ok);
}

} // namespace pictorn
