#pragma once

// Every question the program asks the user goes through this one interface,
// so tests can answer in order without a real modal box.

#include <optional>
#include <vector>

#include <QColor>
#include <QMessageBox>
#include <QString>

class QObject;
class QProcess;
class QSortFilterProxyModel;
class QWidget;

namespace pictorn {

// The title that message and input boxes show when they have none of their own.
inline constexpr const char* ApplicationTitle = "PICTORN";

struct FileDialogRequest {
    QString title;
    QString filter;               // Qt filter text, "Label (*.ext);;Other (*)"
    QString initialPath;          // folder or file to start from
    bool mustExist = false;       // open dialogs: the chosen file has to exist
    bool executablesOnly = false; // list only files the user may run
};

// A caption of the program's own for a standard button, where the toolkit's
// would not be Japanese.
struct ButtonText {
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString text;
    bool operator==(const ButtonText&) const = default;
};
using ButtonTexts = std::vector<ButtonText>;

class Prompt {
public:
    virtual ~Prompt() = default;

    // Shows a message box and returns the button that answered it; buttons
    // named in buttonTexts carry those captions.
    virtual QMessageBox::StandardButton message(QWidget* owner, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, const QString& title = ApplicationTitle,
        QMessageBox::Icon icon = QMessageBox::NoIcon, const ButtonTexts& buttonTexts = {})
        = 0;

    // A one-line input box; std::nullopt when cancelled.
    virtual std::optional<QString> input(QWidget* owner, const QString& text, const QString& defaultText = {},
        const QString& title = ApplicationTitle)
        = 0;

    // Open and save file dialogs; std::nullopt when cancelled.
    virtual std::optional<QString> openFile(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) = 0;

    // A folder-only picker; std::nullopt when cancelled.
    virtual std::optional<QString> folder(QWidget* owner, const QString& title, const QString& startFolder) = 0;

    // A colour dialog; std::nullopt when cancelled.
    virtual std::optional<QColor> colour(QWidget* owner, const QColor& initial) = 0;

    // A read-only window that shows what a console program (started already)
    // writes while it runs; returns when the user closes it with OK.
    virtual void programOutput(QWidget* owner, const QString& title, QProcess& process) = 0;
};

// The view a file dialog of a request with executablesOnly lists through:
// folders to move through and every file the user may run, readable or not.
// It takes the dialog's file system model as its source.
QSortFilterProxyModel* NewProgramPickerModel(QObject* parent);

// The least width of a message box, so that the window manager shows its whole
// title beside the title bar's buttons.
int MessageBoxMinimumWidth(const QString& title);

// The prompt the program uses; the real dialogs unless a test installed another.
Prompt& CurrentPrompt();

// Installs a prompt (tests) and returns the previous one; nullptr restores the real one.
Prompt* SetPrompt(Prompt* prompt);

} // namespace pictorn
