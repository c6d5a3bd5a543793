/*
 * Puts the program's questions to the user through Qt's modal dialogs, behind an interface that
 * can be swapped. CurrentPrompt hands out the installed prompt or, when there is none, one shared
 * dialog-based object without state of its own. Each method builds its dialog, blocks until the
 * user is done and, where the question can be cancelled, turns Qt's own sign of that (a false
 * flag, an empty path, an invalid colour) into std::nullopt.
 */
#include "platform/Prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

namespace pictorn {
namespace {

// Filters by asking the source QFileSystemModel about each row, so a file without read permission
// still shows as long as it can be run.
class ProgramPickerModel final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // With any other source nothing can be judged, so every row passes.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo entry = files->fileInfo(files->index(row, 0, parent));
        // Folders must pass whatever they hold: a proxy hides everything below a row it rejects.
        return entry.isDir() || entry.isExecutable();
    }
};

class DialogPrompt final : public Prompt {
public:
    QMessageBox::StandardButton message(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, const QString& title, QMessageBox::Icon icon,
        const ButtonTexts& buttonTexts) override
    {
        QMessageBox box(icon, title, text, buttons, owner);
        // Without a choice from the caller, QMessageBox picks the default button itself.
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        for (const ButtonText& caption : buttonTexts) {
            // A caption for a button that is not in this box finds null and is skipped.
            if (QAbstractButton* button = box.button(caption.button))
                button->setText(caption.text);
        }
        // The box sizes itself to its text and buttons, and the window manager
        // cuts a title wider than that down to its first letter: a spacer as
        // wide as the title and the title bar's buttons keeps the box wider.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    std::optional<QString> input(QWidget* owner, const QString& text, const QString& defaultText,
        const QString& title) override
    {
        // An empty answer and a cancelled box both give empty text; only this flag tells them
        // apart.
        bool ok = false;
        const QString answer = QInputDialog::getText(owner, title, text, QLineEdit::Normal, defaultText, &ok);
        if (!ok)
            return std::nullopt;
        return answer;
    }

    std::optional<QString> openFile(QWidget* owner, const FileDialogRequest& request) override
    {
        QFileDialog dialog(owner, request.title, request.initialPath, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // AnyFile also accepts a typed name that does not exist yet.
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (request.executablesOnly) {
            // QDir's permission filters hide every entry in the dialog's file
            // system model, so the choice is made by a proxy instead.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            // Qt's own dialog has to be chosen before this, as a native one takes no proxy. The
            // model is a child of the dialog and is deleted with it.
            dialog.setProxyModel(NewProgramPickerModel(&dialog));
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) override
    {
        const QString path = QFileDialog::getSaveFileName(owner, request.title, request.initialPath, request.filter);
        // Qt returns an empty path when the user cancels.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    std::optional<QString> folder(QWidget* owner, const QString& title, const QString& startFolder) override
    {
        const QString path = QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    std::optional<QColor> colour(QWidget* owner, const QColor& initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, owner);
        // A cancelled dialog gives an invalid colour, which no real choice does.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }

    void programOutput(QWidget* owner, const QString& title, QProcess& process) override
    {
        QDialog window(owner);
        window.setWindowTitle(title);
        auto* text = new QPlainTextEdit(&window);
        text->setReadOnly(true);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(text);
        layout->addWidget(buttons);
        // Inserts at the end rather than appending a paragraph, so a line that arrives in two
        // pieces stays one line.
        const auto append = [&process, text] {
            text->moveCursor(QTextCursor::End);
            text->insertPlainText(QString::fromUtf8(process.readAll()));
        };
        // The window is the context object: the process may outlive it, and the connection must
        // end before the text widget it writes to is gone.
        QObject::connect(&process, &QProcess::readyRead, &window, append);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
        // Output that came before the connection was made raises no further signal, so it is
        // fetched here.
        append();
        window.resize(640, 400);
        window.exec();
    }
};

DialogPrompt& RealPrompt()
{
    static DialogPrompt prompt;
    return prompt;
}

// Not owned: whoever installs a prompt keeps it alive until another is set.
Prompt* installedPrompt = nullptr;

} // namespace

int MessageBoxMinimumWidth(const QString& title)
{
    // The title bar font of Qt's inner windows serves as the measure. At a font height of 16
    // pixels the extra room is 8 * 16 = 128 pixels.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    // Room for the window's icon and its close, minimise and maximise buttons.
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

QSortFilterProxyModel* NewProgramPickerModel(QObject* parent)
{
    return new ProgramPickerModel(parent);
}

Prompt& CurrentPrompt()
{
    return installedPrompt ? *installedPrompt : RealPrompt();
}

Prompt* SetPrompt(Prompt* prompt)
{
    // The caller can pass this back later to undo the change; null is a valid value and means the
    // real dialogs.
    Prompt* previous = installedPrompt;
    installedPrompt = prompt;
    return previous;
}

} // namespace pictorn
