// The window's row of the line-end table, through the window of plain data: the test opened in each
// form of line end gives the pages and exports the command line gives of it, byte for byte, and a
// pupil's code from the window's modern page is accepted as --results accepts it.
#include "FakeWindow.h"
#include "LineEndRoutes.h"
#include "TestSupport.h"
#include "commands/Commands.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

TEST(CommandsLineEnds, EveryFormGivesTheCommandLinesOutputsAndItsCodesAreAccepted)
{
    for (const LineEndForm& form : lineEndForms()) {
        SCOPED_TRACE(form.name);
        TempDir dir;
        const std::string quiz = dir.path("quiz.txt");
        writeBytes(quiz, form.bytes);
        const OutputBytes commandLine = commandLineOutputs(quiz);
        const std::string code = rightAnswersCodeLine(commandLine.at("modern"), "Ann");
        ASSERT_TRUE(commandLineResults(quiz, code).ends_with(rightAnswersRow("Ann")));
        std::filesystem::remove(dir.path("quiz-results.csv"));

        FakeWindow window;
        Commands commands{window, FileSystem::system()};
        window.openChoice = quiz;
        ASSERT_TRUE(commands.run([&] { commands.open(); }));
        for (const RouteOutput& output : routeOutputs()) {
            const bool page = output.style == OutputFormat::Classic || output.style == OutputFormat::Modern;
            window.style = page ? output.style : OutputFormat::Classic;
            EXPECT_TRUE(commands.run([&] { page ? commands.create() : commands.exportTo(output.style); }));
            EXPECT_EQ(firstDifference(writtenBytes(quiz, output), commandLine.at(output.name)), "") << output.name;
        }
        window.answers = {Answer::PasteCodes};
        window.texts = {rightAnswersCodeLine(writtenBytes(quiz, routeOutputs()[1]), "Ann")};
        EXPECT_TRUE(commands.run([&] { commands.classResults(); }));
        EXPECT_TRUE(writtenResults(quiz).ends_with(rightAnswersRow("Ann"))) << writtenResults(quiz);
        EXPECT_TRUE(window.errors.empty()) << window.errors.front();
    }
}

} // namespace
