#pragma once

// A prompt that answers from a script, in order, and records every question,
// so tests can drive dialogs without a real modal box.

#include <deque>
#include <functional>
#include <variant>
#include <vector>

#include "platform/Prompt.h"

namespace pictorn::testing {

struct PromptRecord {
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Colour, ProgramOutput };
    Kind kind;
    QString text; // message or prompt text, or the dialog title
    QString title;
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString defaultText; // input default, initial path or start folder
    FileDialogRequest fileRequest;
    ButtonTexts buttonTexts; // the captions a message gave its buttons
};

// One scripted answer: a button, a text (std::nullopt = cancel) or a colour.
using PromptAnswer = std::variant<QMessageBox::StandardButton, std::optional<QString>, std::optional<QColor>>;

class ScriptedPrompt final : public Prompt {
public:
    // Installs itself as the program's prompt until destroyed.
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    ScriptedPrompt& answer(QMessageBox::StandardButton button);
    ScriptedPrompt& answerText(std::optional<QString> text);
    ScriptedPrompt& answerColour(std::optional<QColor> colour);

    const std::vector<PromptRecord>& records() const { return records_; }
    bool allAnswered() const { return answers_.empty(); }

    QMessageBox::StandardButton message(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, const QString& title, QMessageBox::Icon icon,
        const ButtonTexts& buttonTexts) override;
    std::optional<QString> input(QWidget* owner, const QString& text, const QString& defaultText,
        const QString& title) override;

    // Runs after a message is recorded and before it is answered, as the time
    // a user takes over a question.
    std::function<void(const PromptRecord& record)> onMessage;
    std::optional<QString> openFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> folder(QWidget* owner, const QString& title, const QString& startFolder) override;
    std::optional<QColor> colour(QWidget* owner, const QColor& initial) override;
    // Waits for the program to end (30 s at most) and records all it wrote.
    void programOutput(QWidget* owner, const QString& title, QProcess& process) override;

private:
    template <typename T>
    T next(const T& whenEmpty);

    std::deque<PromptAnswer> answers_;
    std::vector<PromptRecord> records_;
    Prompt* previous_ = nullptr;
};

// Answers every message at once and keeps the texts, for runs that meet many
// messages in no set order (broken files, interrupted batches): a question
// that offers Yes gets Yes when yesWhenOffered, anything else its default
// button, or OK. A hook may act on the text before the answer. Every other
// dialog is cancelled.
class AnsweringPrompt final : public Prompt {
public:
    explicit AnsweringPrompt(bool yesWhenOffered = false);
    ~AnsweringPrompt() override;

    QMessageBox::StandardButton message(QWidget* owner, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, const QString& title, QMessageBox::Icon icon,
        const ButtonTexts& buttonTexts) override;
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> folder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> colour(QWidget*, const QColor&) override { return {}; }
    void programOutput(QWidget*, const QString&, QProcess&) override {}

    QStringList messages;
    std::function<void(const QString& text)> onMessage;

private:
    const bool yesWhenOffered_;
    Prompt* previous_ = nullptr;
};

} // namespace pictorn::testing
