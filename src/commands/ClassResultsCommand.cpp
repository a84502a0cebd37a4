#include "commands/BusyCursor.h"
#include "commands/CodeRefusal.h"
#include "commands/Commands.h"
#include "commands/Notices.h"
#include "commands/Words.h"
#include "convert/files/TextFile.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/KeptCodes.h"
#include "convert/results/ResultsRun.h"

#include <algorithm>
#include <vector>

namespace orbelin {

namespace {

std::size_t nameStart(const std::string& path)
{
    const std::size_t separator = path.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// The codes as the teacher gave them.
struct GivenCodes
{
    std::string file;                // the codes file; empty for codes pasted into the box
    std::optional<ClassCodes> codes; // none: more than a class's codes file holds
};

// The teacher's codes, from a file chosen in the open dialog (in the question file's folder) or
// pasted into a box; nothing when any of the three was cancelled.
std::optional<GivenCodes> askForCodes(Toolkit& toolkit, FileSystem& fs, const std::string& questionFile)
{
    const Answer answer = toolkit.askQuestion(
        noticeText(words().codesQuestion), {Answer::CodesFile, Answer::PasteCodes, Answer::Cancel}, Answer::CodesFile);
    if (answer == Answer::PasteCodes) {
        std::optional<std::string> pasted = toolkit.askForText(noticeText(words().pasteCodesPrompt));
        if (!pasted) {
            return std::nullopt;
        }
        if (pasted->size() > MaxCodesFile) {
            return GivenCodes{};
        }
        return GivenCodes{{}, readClassCodes(*pasted)};
    }
    if (answer != Answer::CodesFile) {
        return std::nullopt;
    }
    OpenDialogSettings dialog;
    dialog.InitialDir = questionFile.substr(0, nameStart(questionFile));
    const std::optional<std::string> chosen = toolkit.chooseFileToOpen(dialog);
    if (!chosen) {
        return std::nullopt;
    }
    // Read and then replaced, the codes would be lost.
    if (isResultsFile(*chosen, questionFile, fs)) {
        toolkit.showNotice(noticeText(*chosen + ": " + std::string(words().codesAreResults)));
        return std::nullopt;
    }
    return GivenCodes{*chosen, readCodesFile(*chosen, fs)};
}

// What the notice says of one line of the codes: where it is, and what became of it.
struct LineNote
{
    std::uint64_t line = 0;
    std::string message;
};

std::string_view refusal(CodeProblem problem)
{
    switch (problem) {
    case CodeProblem::Unreadable:
        return words().codeUnreadable;
    case CodeProblem::AnotherTest:
        return words().codeAnotherTest;
    case CodeProblem::Mistyped:
        return words().codeMistyped;
    case CodeProblem::ShapeChanged:
    case CodeProblem::None:
        break;
    }
    return {};
}

// Every line that gave no result or came under a name given before, in the codes' order.
std::vector<LineNote> lineNotes(const ClassCodes& codes, const MarkedClass& marked)
{
    std::vector<LineNote> notes;
    for (const CodesLineProblem& problem : codes.problems) {
        switch (problem.kind) {
        case CodesLineProblem::Kind::NoCode:
            notes.push_back({problem.line, std::string(words().codesNoCode)});
            break;
        case CodesLineProblem::Kind::NoName:
            notes.push_back({problem.line, std::string(words().codesNoName)});
            break;
        case CodesLineProblem::Kind::SameNameAgain:
            notes.push_back({problem.line, fill(words().codesSameName, {std::to_string(problem.earlierLine)})});
            break;
        case CodesLineProblem::Kind::NotText:
            notes.push_back({problem.line, std::string(words().codesNotText)});
            break;
        }
    }
    for (const RefusedCode& refused : marked.refused) {
        notes.push_back({refused.line, refused.problem == CodeProblem::ShapeChanged
                                           ? shapeChangeText(words(), refused.change)
                                           : std::string(refusal(refused.problem))});
    }
    std::ranges::stable_sort(notes, {}, &LineNote::line);
    return notes;
}

// The lines to look at (ten at most), after an empty line.
std::string notesText(const GivenCodes& given, const std::vector<LineNote>& notes)
{
    constexpr std::size_t Shown = 10;
    if (notes.empty()) {
        return {};
    }
    std::string text = "\r\n\r\n" + std::string(words().codesToLookAt);
    const std::string codesName = given.file.substr(nameStart(given.file));
    for (std::size_t i = 0; i < std::min(notes.size(), Shown); ++i) {
        const std::string line = std::to_string(notes[i].line);
        text += "\r\n" + (given.file.empty() ? fill(words().pastedCodesLine, {line, notes[i].message})
                                             : fill(words().codesFileLine, {codesName, line, notes[i].message}));
    }
    if (notes.size() > Shown) {
        text += "\r\n" + fill(words().moreCodesLines, {std::to_string(notes.size() - Shown)});
    }
    return text;
}

std::string givenName(const GivenCodes& given)
{
    return given.file.empty() ? std::string(words().pastedCodes) : given.file;
}

// Where the results went, how many codes counted and what they added to the class, then the lines
// to look at; or, with no code accepted, that nothing was written and why.
std::string resultsNotice(const GivenCodes& given, const ResultsFiles& files, const ClassMarkingRun& run)
{
    const std::vector<LineNote> notes = lineNotes(*given.codes, run.marked);
    if (!files.written()) {
        return noticeText(words().noCodeAccepted, {givenName(given)}) + notesText(given, notes);
    }
    const ClassUpdate& update = run.update;
    std::string text = noticeText(words().resultsWritten, {files.table, files.report}) + "\r\n\r\n" +
                       fill(words().codesAccepted, {std::to_string(update.accepted())}) + " " +
                       fill(words().codesAdded, {std::to_string(update.added), std::to_string(update.replaced),
                                                 std::to_string(update.unchanged),
                                                 std::to_string(update.whole.pupils.size()), files.codes});
    if (run.marked.results.markedWithNewKey > 0) {
        text += "\r\n\r\n" + fill(words().codesWithNewKey, {std::to_string(run.marked.results.markedWithNewKey)});
    }
    if (!update.keptRefused.empty()) {
        text += "\r\n\r\n" + fill(words().keptCodesRefused, {files.codes, std::to_string(update.keptRefused.size())});
    }
    return text + notesText(given, notes);
}

} // namespace

void Commands::classResults()
{
    // The codes fit only the file the pupils' pages were made from: without one there is nothing to
    // mark them against.
    if (fileName().empty()) {
        m_toolkit.showNotice(noticeText(words().resultsNoFile));
        return;
    }
    const std::optional<GivenCodes> given = askForCodes(m_toolkit, m_fs, fileName());
    if (!given) {
        return;
    }
    if (!given->codes) {
        m_toolkit.showNotice(noticeText(words().codesTooLarge, {givenName(*given)}));
        return;
    }
    const ClassCodes& codes = *given->codes;
    if (codes.pupils.empty() && codes.problems.empty()) {
        m_toolkit.showNotice(noticeText(words().noCodes));
        return;
    }
    // The pages were made from a file the reader takes (UTF-8 or Windows-1251): one in UTF-16 or an
    // older code page is read only once the teacher has it saved as UTF-8, as for a page.
    if (!saveSource() || !pageReadable(&toUtf8ResultsQuestion)) {
        return;
    }
    ClassMarkingRun marking{.codes = &codes, .language = interfaceLanguage()};
    ResultsFiles files;
    {
        const BusyCursor busy(m_toolkit);
        files = writeClassResults(fileName(), marking, m_fs);
    }
    m_toolkit.showNotice(resultsNotice(*given, files, marking));
    if (files.written()) {
        startBrowser(files.report);
    }
}

} // namespace orbelin
