// The command line's row of the line-end table: the same test ending its lines in CR LF, LF, CR or all
// three gives the same bytes of every output, with every question in them, and its pupils' codes are
// accepted. The window's rows are in tests/commands, tests/ui and tests/win32.
#include "LineEndRoutes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace orbelin::test;

namespace {

TEST(LineEndRoutes, EveryFormGivesTheSameOutputsAndItsCodesAreAccepted)
{
    TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    writeBytes(quiz, lineEndForm("CR LF").bytes);
    const OutputBytes reference = commandLineOutputs(quiz);
    // Every question is there: five headings on the classic page, five questions of their kinds on the
    // modern one.
    const auto count = [](const std::string& in, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(reference.at("classic"), "<h3>"), 5u);
    EXPECT_EQ(count(reference.at("modern"), "class=\"question\" data-orbelin-q="), 5u);
    EXPECT_EQ(count(reference.at("modern"), "data-orbelin-kind=\"number\""), 1u);

    for (const LineEndForm& form : lineEndForms()) {
        SCOPED_TRACE(form.name);
        writeBytes(quiz, form.bytes);
        const OutputBytes written = commandLineOutputs(quiz);
        for (const RouteOutput& output : routeOutputs()) {
            EXPECT_EQ(firstDifference(written.at(output.name), reference.at(output.name)), "") << output.name;
        }
        const std::string table = commandLineResults(quiz, rightAnswersCodeLine(written.at("modern"), "Ann"));
        EXPECT_TRUE(table.ends_with(rightAnswersRow("Ann"))) << visible(table);
        EXPECT_EQ(readBytes(quiz), form.bytes) << "the question file must not change";
    }
}

// A NUL byte ends the input for every output and for --results alike (the window opens such a file
// read-only and makes nothing of it), so the pupils' codes of its pages are accepted.
TEST(LineEndRoutes, ANulByteEndsTheTestForThePagesAndTheResultsAlike)
{
    TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    writeBytes(quiz, lineEndForm("CR LF").bytes);
    const OutputBytes reference = commandLineOutputs(quiz);
    writeBytes(quiz, lineEndForm("LF").bytes + std::string(1, '\0') + "?More\n+after the NUL\n");
    const OutputBytes written = commandLineOutputs(quiz);
    for (const RouteOutput& output : routeOutputs()) {
        EXPECT_EQ(firstDifference(written.at(output.name), reference.at(output.name)), "") << output.name;
    }
    const std::string table = commandLineResults(quiz, rightAnswersCodeLine(written.at("modern"), "Ann"));
    EXPECT_TRUE(table.ends_with(rightAnswersRow("Ann"))) << visible(table);
}

} // namespace
