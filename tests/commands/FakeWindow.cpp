#include "FakeWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orbelin::test {

void FakeWindow::typeAtStart(const std::string& text)
{
    panes[0].insert(0, text);
    changed[0] = true;
}

void FakeWindow::typeAtEnd(const std::string& text)
{
    panes[0] += text;
    changed[0] = true;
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

Answer FakeWindow::askQuestion(const std::string& text, std::initializer_list<Answer> offered, Answer defaultAnswer)
{
    questions.push_back(text);
    if (answers.empty()) {
        ADD_FAILURE() << "asked without an answer: " << text;
        return defaultAnswer;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    EXPECT_NE(std::find(offered.begin(), offered.end(), answer), offered.end()) << text;
    return answer;
}

std::optional<std::string> FakeWindow::chooseFileToOpen(OpenDialogSettings& settings)
{
    ++openDialogs;
    openFolder = settings.InitialDir;
    return openChoice;
}

std::optional<std::string> FakeWindow::chooseFileToSave(const std::string& proposed)
{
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
