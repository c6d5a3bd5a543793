#include "fileops/CopyPanel.h"

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "fileops/lib_APIDialog.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"
#include "platform/ShellBatch.h"

namespace pictorn {
namespace {

const char* const JobProperty = "pictornCopyJob";

QString WithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

CopyMode PanelMode(MAINFORM& form)
{
    return form.controls().Combo2->property("Tag").toString() == QStringLiteral("1") ? CopyMode::Move
                                                                                     : CopyMode::Copy;
}

// Copies or moves a fixed list of files, one per turn of the event loop, so
// the panel shows each name before its file is handed to the shell.
class CopyJob final : public QObject {
public:
    CopyJob(MAINFORM& form, CopyMode mode, QString sourceFolder, QStringList names,
        QString destination, int historyIndex)
        : QObject(&form)
        , form_(&form)
        , mode_(mode)
        , sourceFolder_(std::move(sourceFolder))
        , names_(std::move(names))
        , destination_(std::move(destination))
        , historyIndex_(historyIndex)
        , batch_(std::in_place, static_cast<int>(names_.size()))
    {
        form.setProperty(JobProperty, QVariant::fromValue(static_cast<QObject*>(this)));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        schedule();
    }

private:
    void schedule() { QTimer::singleShot(0, this, [this] { step(); }); }

    void step()
    {
        if (!form_)
            return;
        if (next_ >= names_.size()) {
            finish();
            return;
        }
        const QString& name = names_[next_];
        if (!shown_) {
            form_->controls().msg_filename->setText(name);
            shown_ = true;
            schedule();
            return;
        }
        const QString source = sourceFolder_ + name;
        const QString target = destination_ + name;
        {
            // Entered per call: a command run between two files stays out of the batch.
            const ShellBatch::Entry inBatch(*batch_);
            if (mode_ == CopyMode::Copy)
                ShellCopy(nullptr, source, target, FofSimpleProgress);
            else
                ShellMove(nullptr, source, target, FofSimpleProgress);
        }
        // Every selected file counts, whatever the shell made of it.
        ++count_;
        ++next_;
        shown_ = false;
        schedule();
    }

    void finish()
    {
        // The shell's progress window closes before the completion message.
        batch_.reset();
        MAINFORM& form = *form_;
        QComboBox* history = form.controls().Combo2;
        QStringList entries;
        for (int i = 0; i < history->count(); ++i)
            entries << history->itemText(i);
        entries = PromoteDestination(entries, historyIndex_, destination_);
        for (int i = 0; i < entries.size() && i < history->count(); ++i)
            history->setItemText(i, entries[i]);
        history->setCurrentIndex(0);
        QApplication::restoreOverrideCursor();
        form.setProperty(JobProperty, QVariant());

        if (mode_ == CopyMode::Copy) {
            CurrentPrompt().message(&form, QStringLiteral("%1個のファイルを保存しました").arg(count_));
        } else {
            form.FolderChanged();
            CurrentPrompt().message(&form, QStringLiteral("%1個のファイルを移動しました").arg(count_));
        }
        CloseCopyPanel(form);
        deleteLater();
    }

    QPointer<MAINFORM> form_;
    CopyMode mode_;
    QString sourceFolder_;
    QStringList names_;
    QString destination_;
    int historyIndex_;
    qsizetype next_ = 0;
    bool shown_ = false;
    int count_ = 0;
    // One progress window, replace answer and cancel for all the files.
    std::optional<ShellBatch> batch_;
};

} // namespace

QStringList PromoteDestination(QStringList history, int selected, const QString& destination)
{
    if (selected < 0 || selected >= history.size())
        return history;
    for (int i = selected; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = destination;
    return history;
}

bool CopyPanelBusy(const MAINFORM& form)
{
    return form.property(JobProperty).value<QObject*>() != nullptr;
}

void OpenCopyPanel(MAINFORM& form, CopyMode mode)
{
    MainFormControls& c = form.controls();
    if (c.File1->listing().selectedIndexes().empty()) {
        CurrentPrompt().message(&form, QStringLiteral("ファイルが選択されていません"));
        return;
    }
    c.Frame2->setTitle(mode == CopyMode::Copy ? QStringLiteral("コピー先") : QStringLiteral("移動先"));
    c.Frame2->show();
    c.Frame2->raise();
    c.Combo2->setFocus();
    c.Combo2->setProperty("Tag", QString::number(static_cast<int>(mode)));
    if (c.Combo2->count() > 0)
        c.Combo2->setCurrentIndex(0);
    else
        BrowseCopyDestination(form);
}

void BrowseCopyDestination(MAINFORM& form)
{
    MainFormControls& c = form.controls();
    const auto count = c.File1->listing().selectedIndexes().size();
    const QString prompt = PanelMode(form) == CopyMode::Copy
        ? QStringLiteral("%1個のファイルをコピーします。コピー先を指定して下さい").arg(count)
        : QStringLiteral("%1個のファイルを移動します。移動先を指定して下さい").arg(count);
    const QString folder = PickFolder(&form, prompt);
    if (folder.isEmpty())
        return;
    for (int i = 0; i < c.Combo2->count(); ++i) {
        if (c.Combo2->itemText(i).compare(folder, Qt::CaseInsensitive) == 0) {
            c.Combo2->setCurrentIndex(i);
            return;
        }
    }
    c.Combo2->addItem(folder);
    c.Combo2->setCurrentIndex(c.Combo2->count() - 1);
}

void ExecuteCopyPanel(MAINFORM& form)
{
    if (CopyPanelBusy(form))
        return;
    MainFormControls& c = form.controls();
    const int historyIndex = c.Combo2->currentIndex();
    if (c.Combo2->count() == 0 || historyIndex < 0) {
        CloseCopyPanel(form);
        return;
    }
    const FolderListing& listing = c.File1->listing();
    QStringList names;
    for (int index : listing.selectedIndexes())
        names << listing.name(index);
    new CopyJob(form, PanelMode(form), WithSeparator(listing.folderPath()), names,
        WithSeparator(c.Combo2->currentText()), historyIndex);
}

void CloseCopyPanel(MAINFORM& form)
{
    MainFormControls& c = form.controls();
    c.msg_filename->clear();
    c.Frame2->hide();
}

} // namespace pictorn
