/*
 * Copies or moves the files selected in the listing to a folder taken from the history in Combo2.
 * Control runs from open(), which stores the mode, through execute(), which takes a snapshot of
 * selection, mode and destination, to a CopyJob that works through the names on timer turns. The
 * job reports its counts to finished(), which reorders the history, gives the message and closes
 * the panel. job_ links the two sides: while it is set, execute() does nothing.
 */
#include "fileops/CopyPanel.h"

#include <functional>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/BrowserContext.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"
#include "platform/ShellBatch.h"
#include "ui/Controls.h"
#include "ui/FilledBackground.h"
#include "ui/FolderPicker.h"

namespace pictorn {
namespace {

// Callers append a bare file name to the result, so "/photos" must become "/photos/", while "/"
// stays as it is.
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Copies or moves a fixed list of files, one per turn of the event loop, so
// the panel shows each name before its file is handed to the shell.
class CopyJob final : public QObject {
public:
    // done: the files the shell really copied or moved; asked: all the selected files.
    using Finished = std::function<void(int done, int asked)>;

    // The job starts itself, and as a child of owner it cannot outlive the panel whose label it
    // writes to. batch_ is sized from the member names_, not from the moved-from parameter; that
    // works because names_ is declared, and so initialised, before batch_.
    CopyJob(QObject* owner, QLabel* nameLabel, CopyMode mode, QString sourceFolder, QStringList names,
        QString destination, Finished finished)
        : QObject(owner)
        , nameLabel_(nameLabel)
        , mode_(mode)
        , sourceFolder_(std::move(sourceFolder))
        , names_(std::move(names))
        , destination_(std::move(destination))
        , finished_(std::move(finished))
        , batch_(std::in_place, static_cast<int>(names_.size()))
    {
        // Override cursors stack in Qt, so this call is paired with the restore in finish().
        QApplication::setOverrideCursor(Qt::WaitCursor);
        schedule();
    }

private:
    void schedule()
    {
        // A zero timeout lets pending events, such as the label's repaint, go first. With the job
        // as context object the call is dropped if the job is destroyed before it fires.
        QTimer::singleShot(0, this, [this] { step(); });
    }

    // Each file takes two turns, one to show its name and one to hand it over, and a last turn
    // finishes. Two files therefore take five turns: show, copy, show, copy, finish.
    void step()
    {
        if (next_ >= names_.size()) {
            finish();
            return;
        }
        const QString& name = names_[next_];
        if (!shown_) {
            nameLabel_->setText(name);
            shown_ = true;
            schedule();
            return;
        }
        // Plain concatenation is enough because execute() passes both folders with their closing
        // separator.
        const QString source = sourceFolder_ + name;
        const QString target = destination_ + name;
        {
            // Entered per call: a command run between two files stays out of the batch.
            const ShellBatch::Entry inBatch(*batch_);
            const int result = mode_ == CopyMode::Copy ? ShellCopy(nullptr, source, target, FofSimpleProgress)
                                                       : ShellMove(nullptr, source, target, FofSimpleProgress);
            // A file declined, cancelled, refused or gone meanwhile was not copied or moved.
            if (result == 0)
                ++done_;
        }
        // The index advances whatever the result was, so a file that failed is passed over, not
        // tried again.
        ++next_;
        shown_ = false;
        schedule();
    }

    void finish()
    {
        // The shell's progress window closes before the completion message.
        batch_.reset();
        // deleteLater() only marks the job for deletion, so finished_ and the counters are still
        // valid in the call below. The cursor is restored first so that the message does not
        // appear under a wait cursor.
        QApplication::restoreOverrideCursor();
        deleteLater();
        finished_(done_, static_cast<int>(names_.size()));
    }

    QLabel* nameLabel_;
    CopyMode mode_;
    QString sourceFolder_;
    QStringList names_;
    QString destination_;
    Finished finished_;
    // Index of the file in work; reaching names_.size() ends the job.
    qsizetype next_ = 0;
    // Whether the name at next_ is already on the label; reset whenever next_ moves on.
    bool shown_ = false;
    int done_ = 0;
    // One progress window, replace answer and cancel for all the files.
    std::optional<ShellBatch> batch_;
};

} // namespace

// With 3 of 5 files done the second line gives 2; when done equals asked there is no second line.
QString CopyResultText(int done, int asked)
{
    QString text = QStringLiteral("%1個のファイルを保存しました").arg(done);
    if (done < asked)
        text += QStringLiteral("\n%1個のファイルはコピーしませんでした").arg(asked - done);
    return text;
}

QString MoveResultText(int done, int asked)
{
    QString text = QStringLiteral("%1個のファイルを移動しました").arg(done);
    if (done < asked)
        text += QStringLiteral("\n%1個のファイルは移動しませんでした").arg(asked - done);
    return text;
}

// The list keeps its length, because the selected entry is the one overwritten. With A, B, C, D,
// entry 2 selected and C as destination, the result is C, A, B, D. An index outside the list
// returns it unchanged.
QStringList PromoteDestination(QStringList history, int selected, const QString& destination)
{
    if (selected < 0 || selected >= history.size())
        return history;
    // Runs downwards so that each entry is read before it is overwritten; upwards, the first entry
    // would be copied over all the others up to selected.
    for (int i = selected; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = destination;
    return history;
}

CopyPanel::CopyPanel(BrowserContext& context, QWidget* parent)
    : QGroupBox(parent)
    , context_(context)
{
    setObjectName(QStringLiteral("Frame2"));
    setTitle(QStringLiteral("コピー先"));
    // The panel lies over the file list and the grid: it hides them, as the
    // attributes panel does.
    FillBackground(this, palette().color(QPalette::Window));
    setVisible(false);
    c_.Combo2 = MakeControl<QComboBox>(this, QStringLiteral("Combo2"));
    c_.Command9 = MakeControl<QPushButton>(this, QStringLiteral("Command9"), QStringLiteral("参照"));
    c_.msg_filename = MakeControl<QLabel>(this, QStringLiteral("msg_filename"));
    c_.Command11[0] = MakeControl<QPushButton>(this, IndexedName("Command11", 0), QStringLiteral("実行"));
    c_.Command11[1] = MakeControl<QPushButton>(this, IndexedName("Command11", 1), QStringLiteral("ｷｬﾝｾﾙ"));

    connect(c_.Command9, &QPushButton::clicked, this, &CopyPanel::browseDestination);
    connect(c_.Command11[0], &QPushButton::clicked, this, &CopyPanel::execute);
    connect(c_.Command11[1], &QPushButton::clicked, this, &CopyPanel::dismiss);
}

// The mode lives in Combo2's Tag property as the enum's number in text. Anything but "1", an unset
// property included, means copy.
CopyMode CopyPanel::mode() const
{
    return c_.Combo2->property("Tag").toString() == QStringLiteral("1") ? CopyMode::Move : CopyMode::Copy;
}

QStringList CopyPanel::destinations() const
{
    QStringList entries;
    for (int i = 0; i < c_.Combo2->count(); ++i)
        entries << c_.Combo2->itemText(i);
    return entries;
}

void CopyPanel::setDestinations(const QStringList& destinations)
{
    c_.Combo2->clear();
    c_.Combo2->addItems(destinations);
    if (c_.Combo2->count() > 0)
        c_.Combo2->setCurrentIndex(0);
}

void CopyPanel::open(CopyMode mode)
{
    if (context_.listing().selectedIndexes().empty()) {
        CurrentPrompt().message(window(), QStringLiteral("ファイルが選択されていません"));
        return;
    }
    setTitle(mode == CopyMode::Copy ? QStringLiteral("コピー先") : QStringLiteral("移動先"));
    show();
    raise();
    c_.Combo2->setFocus();
    // Must be set before browseDestination() below, whose prompt is worded by mode().
    c_.Combo2->setProperty("Tag", QString::number(static_cast<int>(mode)));
    if (c_.Combo2->count() > 0)
        c_.Combo2->setCurrentIndex(0);
    else
        browseDestination();
}

void CopyPanel::browseDestination()
{
    if (!context_.model().waitForListing())
        return;
    const auto count = context_.listing().selectedIndexes().size();
    const QString prompt = mode() == CopyMode::Copy
        ? QStringLiteral("%1個のファイルをコピーします。コピー先を指定して下さい").arg(count)
        : QStringLiteral("%1個のファイルを移動します。移動先を指定して下さい").arg(count);
    const QString folder = PickFolder(window(), prompt);
    if (folder.isEmpty())
        return;
    // A folder already in the history, compared without regard to case, is selected where it
    // stands. A new one is added at the end and reaches the front only through finished().
    for (int i = 0; i < c_.Combo2->count(); ++i) {
        if (c_.Combo2->itemText(i).compare(folder, Qt::CaseInsensitive) == 0) {
            c_.Combo2->setCurrentIndex(i);
            return;
        }
    }
    c_.Combo2->addItem(folder);
    c_.Combo2->setCurrentIndex(c_.Combo2->count() - 1);
}

void CopyPanel::execute()
{
    // The folder may have been changed while the panel was open: the
    // selection is taken from its whole listing.
    if (busy() || !context_.model().waitForListing())
        return;
    // Kept for finished(), because the combo box may show another entry by the time the job ends.
    const int historyIndex = c_.Combo2->currentIndex();
    if (c_.Combo2->count() == 0 || historyIndex < 0) {
        dismiss();
        return;
    }
    const FolderListing& listing = context_.listing();
    QStringList names;
    for (int index : listing.selectedIndexes())
        names << listing.name(index);
    const CopyMode mode = this->mode();
    const QString destination = WithSeparator(c_.Combo2->currentText());
    // The lambda holds copies of mode, index and destination, so changes made in the panel while
    // the job runs do not reach its completion.
    job_ = new CopyJob(this, c_.msg_filename, mode, WithSeparator(listing.folderPath()), names, destination,
        [this, mode, historyIndex, destination](int done, int asked) {
            finished(mode, historyIndex, destination, done, asked);
        });
}

void CopyPanel::finished(CopyMode mode, int historyIndex, const QString& destination, int done, int asked)
{
    // The job is still alive at this point, so the pointer would not be null by itself; clearing
    // it makes busy() false before the message is shown.
    job_.clear();
    const QStringList entries = PromoteDestination(destinations(), historyIndex, destination);
    // Texts are replaced in place, so the number of items stays the same; the entry just used is
    // now at index 0.
    for (int i = 0; i < entries.size() && i < c_.Combo2->count(); ++i)
        c_.Combo2->setItemText(i, entries[i]);
    c_.Combo2->setCurrentIndex(0);

    if (mode == CopyMode::Copy) {
        CurrentPrompt().message(window(), CopyResultText(done, asked));
    } else {
        // Read again and painted before the message.
        context_.model().listAgain();
        context_.model().waitForListing();
        CurrentPrompt().message(window(), MoveResultText(done, asked));
    }
    dismiss();
}

// Affects the display only; a running job goes on and calls finished() at its end.
void CopyPanel::dismiss()
{
    c_.msg_filename->clear();
    hide();
}

} // namespace pictorn
