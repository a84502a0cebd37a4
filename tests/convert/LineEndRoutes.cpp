/*
 * Builds one small test in several forms of line end, runs the converter on it in this process and
 * reads back the bytes left beside the question file. The fixed tables of forms and outputs drive
 * the runs, and the bytes are collected under the name of each output. For the results, a modern
 * page must be written first: the test's identity is taken out of it and joined with fixed right
 * answers into a pupil's code, which a --results run then turns into the table. The lines of the
 * test, its answer slots, the right answers and the expected row describe one test and must change
 * together.
 */
#include "LineEndRoutes.h"

#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/results/ResultCode.h"
#include "convert/results/ResultsRun.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace orbelin::test {

namespace {

// Two choices, an all-that-apply question, a typed answer and a number, between empty lines; the
// bands last.
const std::vector<std::string> TestLines = {
    "Capitals",
    "?Capital of France",
    "Lyon",
    "+Paris",
    "",
    "?Capital of Italy",
    "+Rome",
    "Milan",
    "",
    "??Rivers of France",
    "+Loire",
    "+Seine",
    "Thames",
    "",
    "?Capital of Japan",
    "+Tokyo",
    "",
    "?The year the Eiffel Tower opened",
    "+1889",
    "",
    "=0-2: try again",
    "=3-5: well done",
};

// What a pupil's page holds of the test, question 0 first: written out here, not read from the file.
const std::vector<AnswerSlot> Slots = {
    {AnswerSlot::Kind::None, 0},         {AnswerSlot::Kind::Choice, 2}, {AnswerSlot::Kind::Choice, 2},
    {AnswerSlot::Kind::AllThatApply, 3}, {AnswerSlot::Kind::Typed, 1},  {AnswerSlot::Kind::Number, 1},
};

CodedResult rightAnswers()
{
    CodedAnswer rivers;
    // The ticks follow the order of the lines in the file: Loire and Seine are right, Thames is
    // not.
    rivers.ticks = {true, true, false};
    CodedAnswer tokyo;
    tokyo.given = true;
    tokyo.typedRight = true;
    // The hash is taken of the folded answer, not of "Tokyo" as it is spelled here.
    tokyo.typedHash = typedAnswerHash(foldedAnswer("Tokyo"), true);
    CodedAnswer year(0, "1889");
    year.given = true;
    // The places match Slots: an empty one for question 0, then Paris as the second answer, Rome
    // as the first, and the three answers built above.
    return {1, {{}, {2}, {1}, rivers, tokyo, year}};
}
const CodedResult RightAnswers = rightAnswers();

std::string joined(const std::vector<std::string>& ends)
{
    std::string bytes;
    for (std::size_t i = 0; i < TestLines.size(); ++i) {
        std::string end = ends[i % ends.size()];
        // A CR, an empty line and a LF would make one CR LF: that line ends in CR LF instead.
        if (end == "\n" && TestLines[i].empty() && bytes.ends_with('\r')) {
            end = "\r\n";
        }
        bytes += TestLines[i] + end;
    }
    return bytes;
}

// Tells a file that was not written from one that was written empty.
const std::string Missing = "<missing>";

std::string bytesIfThere(const std::string& path)
{
    return std::filesystem::exists(path) ? readBytes(path) : Missing;
}

} // namespace

const std::vector<LineEndForm>& lineEndForms()
{
    // Built on the first call from TestLines, which must be initialised by then, so do not call
    // this from another file's static initialiser.
    static const std::vector<LineEndForm> forms = {
        {"CR LF", joined({"\r\n"})},
        {"LF", joined({"\n"})},
        {"CR", joined({"\r"})},
        {"mixed", joined({"\r\n", "\n", "\r"})},
    };
    return forms;
}

const LineEndForm& lineEndForm(const std::string& name)
{
    for (const LineEndForm& form : lineEndForms()) {
        if (form.name == name) {
            return form;
        }
    }
    // A mistyped name stops the test here instead of running it on some other form.
    throw std::invalid_argument("no line end form " + name);
}

const std::vector<RouteOutput>& routeOutputs()
{
    // Each name serves twice: as the value after --page or --to, and as the key in OutputBytes.
    static const std::vector<RouteOutput> outputs = {
        {"classic", OutputFormat::Classic}, {"modern", OutputFormat::Modern}, {"gift", OutputFormat::Gift},
        {"moodle", OutputFormat::Moodle},   {"qti", OutputFormat::Qti},       {"scorm", OutputFormat::Scorm},
    };
    return outputs;
}

std::string writtenBytes(const std::string& questionFile, const RouteOutput& output)
{
    return bytesIfThere(outputName(questionFile, output.style));
}

OutputBytes commandLineOutputs(const std::string& questionFile)
{
    OutputBytes written;
    for (const RouteOutput& output : routeOutputs()) {
        const bool page = output.style == OutputFormat::Classic || output.style == OutputFormat::Modern;
        // The status says whether the checker found errors, which the pages are written with all the same.
        runConvertInProcess({page ? "--page" : "--to", output.name, questionFile});
        // Read straight after its own run, because a later output may go to the same file name and
        // replace it.
        written[output.name] = writtenBytes(questionFile, output);
    }
    return written;
}

std::string commandLineResults(const std::string& questionFile, const std::string& codes)
{
    const std::string codesFile = std::filesystem::path(questionFile).replace_filename("codes.txt").string();
    writeBytes(codesFile, codes);
    runConvertInProcess({"--results", questionFile, codesFile});
    // The codes file is only input for this run, so it is removed and the folder keeps just the
    // question file and what was written of it.
    std::filesystem::remove(codesFile);
    return writtenResults(questionFile);
}

std::string writtenResults(const std::string& questionFile)
{
    return bytesIfThere(resultsTableName(questionFile));
}

std::string firstDifference(const std::string& bytes, const std::string& expected)
{
    if (bytes == expected) {
        return {};
    }
    // The search stops at the shorter length. When one text is the beginning of the other, the
    // difference is reported at the end of the shorter one.
    const auto at = static_cast<std::size_t>(
        std::mismatch(bytes.begin(), bytes.begin() + std::min(bytes.size(), expected.size()), expected.begin()).first -
        bytes.begin());
    // Starts 40 bytes before the difference, or at 0 when there are fewer, since the unsigned
    // subtraction would wrap. A difference at byte 100 shows bytes 60 to 139.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "byte " + std::to_string(at) + " of " + std::to_string(bytes.size()) + " (expected " +
           std::to_string(expected.size()) + "): " + visible(bytes.substr(from, 80)) +
           "\n expected: " + visible(expected.substr(from, 80));
}

std::string rightAnswersCodeLine(const std::string& modernPage, const std::string& pupil)
{
    // The test as the page's script makes its codes with it: K, the shape's hash in hexadecimal, and
    // C, the bits of the shape, the wording's sketch and the key's print.
    const auto constant = [&](const std::string& name) -> std::optional<std::string> {
        const std::string before = "const " + name + " = \"";
        const std::size_t at = modernPage.find(before);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        const std::size_t from = at + before.size();
        return modernPage.substr(from, modernPage.find('"', from) - from);
    };
    const std::optional<std::string> shape = constant("K");
    const std::optional<std::string> bits = constant("C");
    // The cuts below need 6 + 16 + 4 = 26 bits. A page without them gives a line that holds no
    // code, so the caller's check of the table fails with a readable cause.
    if (!shape || !bits || bits->size() < 26) {
        return pupil + ": (no test in the page)\r\n";
    }
    CodeTest test;
    test.identity.shape = static_cast<std::uint32_t>(std::stoul(*shape, nullptr, 16));
    // Bits 6 to 21 are the sketch and the next four the key's print, read in base 2, so "0101"
    // gives 5. The six before them belong to the shape, which is taken whole from K.
    test.identity.sketch = static_cast<std::uint32_t>(std::stoul(bits->substr(6, 16), nullptr, 2));
    test.key = static_cast<std::uint32_t>(std::stoul(bits->substr(22, 4), nullptr, 2));
    return pupil + ": " + resultCode(test, pupil, Slots, RightAnswers) + "\r\n";
}

std::string rightAnswersRow(const std::string& pupil)
{
    // Five right of five, which falls in the band "=3-5", hence "well done".
    return "\"" + pupil + "\",5,5,100,\"well done\",1\r\n";
}

} // namespace orbelin::test
