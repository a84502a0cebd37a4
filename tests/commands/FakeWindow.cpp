#include "FakeWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orbelin::test {

void FakeWindow::typeAtStart(const std::string& text)
{
    if (!readOnly[0]) {
        panes[0].insert(0, text);
        changed[0] = true;
    }
}

void FakeWindow::typeAtEnd(const std::string& text)
{
    if (!readOnly[0]) {
        panes[0] += text;
        changed[0] = true;
    }
}

void FakeWindow::insertAtCaret(Pane pane, const std::string& text)
{
    panes[index(pane)].insert(caret, text);
    changed[index(pane)] = true;
}

void FakeWindow::setPaneText(Pane pane, const std::string& text)
{
    panes[index(pane)] = text;
    changed[index(pane)] = false;
}

void FakeWindow::moveCaretToLine(Pane pane, std::uint64_t line)
{
    EXPECT_EQ(pane, Pane::Source);
    caretLine = line;
}

void FakeWindow::setBusy(bool on)
{
    EXPECT_EQ(busy, on ? 0 : 1) << "the busy cursor comes and goes once at a time";
    busy += on ? 1 : -1;
    busySpans += on ? 1 : 0;
}

void FakeWindow::showNotice(const std::string& text)
{
    EXPECT_EQ(busy, 0) << "no box under the busy cursor: " << text;
    notices.push_back(text);
}

void FakeWindow::showError(const std::string& message)
{
    EXPECT_EQ(busy, 0) << "no box under the busy cursor: " << message;
    errors.push_back(message);
}

Answer FakeWindow::askQuestion(const std::string& text, std::initializer_list<Answer> offered, Answer defaultAnswer)
{
    EXPECT_EQ(busy, 0) << "no box under the busy cursor: " << text;
    questions.push_back(text);
    defaults.push_back(defaultAnswer);
    if (answers.empty()) {
        ADD_FAILURE() << "asked without an answer: " << text;
        return defaultAnswer;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    EXPECT_NE(std::find(offered.begin(), offered.end(), answer), offered.end()) << text;
    return answer;
}

std::optional<std::string> FakeWindow::askForText(const std::string& prompt)
{
    EXPECT_EQ(busy, 0) << "no box under the busy cursor: " << prompt;
    textPrompts.push_back(prompt);
    if (texts.empty()) {
        ADD_FAILURE() << "a text asked for without one: " << prompt;
        return std::nullopt;
    }
    std::optional<std::string> text = texts.front();
    texts.pop_front();
    return text;
}

std::optional<std::string> FakeWindow::chooseFileToOpen(OpenDialogSettings& settings)
{
    EXPECT_EQ(busy, 0);
    ++openDialogs;
    openFolder = settings.InitialDir;
    openFilter = settings.Filter;
    return openChoice;
}

std::optional<std::string> FakeWindow::chooseFileToSave(const std::string& proposed)
{
    EXPECT_EQ(busy, 0);
    ++saveDialogs;
    proposedName = proposed;
    return saveChoice;
}

std::string FakeWindow::remembered(const std::string& name) const
{
    const auto found = kept.find(name);
    return found == kept.end() ? std::string() : found->second;
}

int FakeWindow::startProgram(const std::string& commandLine)
{
    started.push_back(commandLine);
    return startResult;
}

bool FakeWindow::openInDefaultBrowser(const std::string& page)
{
    opened.push_back(page);
    return browserOpens;
}

} // namespace orbelin::test
