/*
 * Two prompts that stand in for the program's dialogs, each installing itself on construction and
 * reinstating the former prompt on destruction. ScriptedPrompt records each question, then takes
 * the next answer from a queue filled beforehand, so answers must be queued in the order the
 * questions come. AnsweringPrompt needs no script and works out its reply from the buttons
 * offered.
 */
#include "ScriptedPrompt.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace pictorn::testing {

ScriptedPrompt::ScriptedPrompt()
    : previous_(SetPrompt(this))
{
}

ScriptedPrompt::~ScriptedPrompt()
{
    SetPrompt(previous_);
}

ScriptedPrompt& ScriptedPrompt::answer(QMessageBox::StandardButton button)
{
    answers_.emplace_back(button);
    return *this;
}

// Also serves the file and folder questions, which return the same type; nullopt stands for a
// cancelled dialog.
ScriptedPrompt& ScriptedPrompt::answerText(std::optional<QString> text)
{
    answers_.emplace_back(std::move(text));
    return *this;
}

ScriptedPrompt& ScriptedPrompt::answerColour(std::optional<QColor> colour)
{
    answers_.emplace_back(std::move(colour));
    return *this;
}

// T is the kind of answer the question needs. A missing or mismatched answer fails the test
// without stopping it, and whenEmpty lets the program under test carry on.
template <typename T>
T ScriptedPrompt::next(const T& whenEmpty)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "the program asked a question the test did not script";
        return whenEmpty;
    }
    PromptAnswer answer = answers_.front();
    // Removed before its kind is checked, so a mismatched answer is used up and the next question
    // gets the one after it.
    answers_.pop_front();
    if (!std::holds_alternative<T>(answer)) {
        ADD_FAILURE() << "the scripted answer is of another kind than the question";
        return whenEmpty;
    }
    return std::get<T>(answer);
}

QMessageBox::StandardButton ScriptedPrompt::message(QWidget*, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, const QString& title, QMessageBox::Icon, const ButtonTexts& buttonTexts)
{
    records_.push_back({ PromptRecord::Kind::Message, text, title, buttons, defaultButton, {}, {}, buttonTexts });
    // Runs before the answer is taken, so the callback can still queue the answer to this very
    // question.
    if (onMessage)
        onMessage(records_.back());
    return next<QMessageBox::StandardButton>(QMessageBox::Cancel);
}

std::optional<QString> ScriptedPrompt::input(QWidget*, const QString& text, const QString& defaultText,
    const QString& title)
{
    records_.push_back({ PromptRecord::Kind::Input, text, title, {}, {}, defaultText, {}, {} });
    return next<std::optional<QString>>(std::nullopt);
}

std::optional<QString> ScriptedPrompt::openFile(QWidget*, const FileDialogRequest& request)
{
    // A file dialog has no message text, so its title fills both fields, and the initial path is
    // recorded as the default text.
    records_.push_back(
        { PromptRecord::Kind::OpenFile, request.title, request.title, {}, {}, request.initialPath, request, {} });
    return next<std::optional<QString>>(std::nullopt);
}

std::optional<QString> ScriptedPrompt::saveFile(QWidget*, const FileDialogRequest& request)
{
    records_.push_back(
        { PromptRecord::Kind::SaveFile, request.title, request.title, {}, {}, request.initialPath, request, {} });
    return next<std::optional<QString>>(std::nullopt);
}

std::optional<QString> ScriptedPrompt::folder(QWidget*, const QString& title, const QString& startFolder)
{
    records_.push_back({ PromptRecord::Kind::Folder, title, title, {}, {}, startFolder, {}, {} });
    return next<std::optional<QString>>(std::nullopt);
}

std::optional<QColor> ScriptedPrompt::colour(QWidget*, const QColor& initial)
{
    records_.push_back({ PromptRecord::Kind::Colour, {}, {}, {}, {}, initial.name(), {}, {} });
    return next<std::optional<QColor>>(std::nullopt);
}

void ScriptedPrompt::programOutput(QWidget*, const QString& title, QProcess& process)
{
    // Waits up to 30 seconds so that the record holds the whole output of a program that ends in
    // time. No answer is taken from the queue.
    process.waitForFinished(30000);
    records_.push_back(
        { PromptRecord::Kind::ProgramOutput, QString::fromUtf8(process.readAll()), title, {}, {}, {}, {}, {} });
}

AnsweringPrompt::AnsweringPrompt(bool yesWhenOffered)
    : yesWhenOffered_(yesWhenOffered)
    , previous_(SetPrompt(this))
{
}

AnsweringPrompt::~AnsweringPrompt()
{
    SetPrompt(previous_);
}

QMessageBox::StandardButton AnsweringPrompt::message(QWidget*, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, const QString&, QMessageBox::Icon,
    const ButtonTexts&)
{
    messages << text;
    if (onMessage)
        onMessage(text);
    // For Yes and No with No as default, the reply is Yes when yesWhenOffered_ is set and No
    // otherwise. Without a default button it falls back to Ok.
    if (yesWhenOffered_ && buttons.testFlag(QMessageBox::Yes))
        return QMessageBox::Yes;
    return defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : defaultButton;
}

} // namespace pictorn::testing
