#include "ResultsCommand.h"

#include "commands/CodeRefusal.h"
#include "convert/Conversion.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ResultsRun.h"

#include <algorithm>
#include <ostream>
#include <string_view>

namespace orbelin {

namespace {

struct OutputLostError
{
};

class ResultsRun
{
public:
    ResultsRun(const cli::Console& console, const std::string& codesFile) : m_console(console), m_codesFile(codesFile)
    {}

    const Words& words() const { return m_console.words; }
    void print(const std::string& line) const
    {
        m_console.out << line << '\n';
        m_console.out.flush();
        if (!m_console.out) {
            throw OutputLostError{};
        }
    }
    void complain(std::uint64_t line, const std::string& message) const { complain(m_codesFile, line, message); }
    void complain(const std::string& file, std::uint64_t line, const std::string& message) const
    {
        m_console.err << file << ':' << line << ": " << message << '\n';
        m_console.err.flush();
    }
    void complain(const std::string& message) const
    {
        m_console.err << message << '\n';
        m_console.err.flush();
    }

    void reportLines(const ClassCodes& codes) const;
    void reportRefused(const std::string& file, const std::vector<RefusedCode>& refused) const;
    void printTable(const ClassResults& results) const;
    void printQuestions(const ClassResults& results) const;

private:
    const cli::Console& m_console;
    const std::string& m_codesFile;
};

void ResultsRun::reportLines(const ClassCodes& codes) const
{
    for (const CodesLineProblem& problem : codes.problems) {
        switch (problem.kind) {
        case CodesLineProblem::Kind::NoCode:
            complain(problem.line, std::string(words().codesNoCode));
            break;
        case CodesLineProblem::Kind::NoName:
            complain(problem.line, std::string(words().codesNoName));
            break;
        case CodesLineProblem::Kind::SameNameAgain:
            complain(problem.line, fill(words().codesSameName, {std::to_string(problem.earlierLine)}));
            break;
        case CodesLineProblem::Kind::NotText:
            complain(problem.line, std::string(words().codesNotText));
            break;
        }
    }
}

void ResultsRun::reportRefused(const std::string& file, const std::vector<RefusedCode>& refused) const
{
    for (const RefusedCode& code : refused) {
        switch (code.problem) {
        case CodeProblem::Unreadable:
            complain(file, code.line, std::string(words().codeUnreadable));
            break;
        case CodeProblem::AnotherTest:
            complain(file, code.line, std::string(words().codeAnotherTest));
            break;
        case CodeProblem::Mistyped:
            complain(file, code.line, std::string(words().codeMistyped));
            break;
        case CodeProblem::ShapeChanged:
            complain(file, code.line, shapeChangeText(words(), code.change));
            break;
        case CodeProblem::None:
            break;
        }
    }
}

// A name or an answer as the terminal gets it: a pupil's text holds no control character that
// could move the cursor or redraw the table.
std::string printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c1) {
            ++i; // U+0080 to U+009F
        }
        shown += c < 0x20 || c == 0x7F || c1 ? (c == '\t' ? ' ' : '?') : text[i];
    }
    return shown;
}

std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string column(std::string text, std::size_t width)
{
    const std::size_t count = characters(text);
    if (count < width) {
        text.append(width - count, ' ');
    }
    return text;
}

void ResultsRun::printTable(const ClassResults& results) const
{
    std::size_t width = 4;
    for (const PupilResult& pupil : results.pupils) {
        width = std::max(width, characters(printable(pupil.name)));
    }
    width = std::min<std::size_t>(width, 40);
    print(column(std::string(words().resultsName), width) + "  " + std::string(words().resultsHeading));
    // The total's column is as wide as its heading.
    const std::size_t totalWidth = std::max<std::size_t>(3, characters(words().resultsOutOf));
    for (const PupilResult& pupil : results.pupils) {
        const std::string score = std::to_string(pupil.right);
        const std::string total = std::to_string(pupil.total);
        const std::string share = std::to_string(percent(pupil.right, pupil.total));
        print(column(printable(pupil.name), width) + "  " + column(score, 5) + "  " + column(total, totalWidth) + "  " +
              column(share, 3) + "  " + column(std::to_string(pupil.attempt), 7) + "  " + printable(pupil.band));
    }
}

void ResultsRun::printQuestions(const ClassResults& results) const
{
    for (const QuestionResult& question : results.questions) {
        const std::uint64_t pupils = question.asked; // a pool's question, over the pupils who got it
        std::string line = std::to_string(question.number) + ". " + printable(question.text) + ": ";
        if (!question.scored) {
            print(line + std::string(words().questionUnscored));
            continue;
        }
        line += fill(words().questionRight, {std::to_string(question.right), std::to_string(pupils),
                                             std::to_string(percent(question.right, pupils))});
        if (question.commonWrongCount > 0) {
            std::string answer = printable(question.commonWrong);
            if (!question.commonWrongLeftOut.empty()) {
                answer += (answer.empty() ? "" : "; ") +
                          fill(words().answersLeftOut, {printable(question.commonWrongLeftOut)});
            }
            line += fill(words().commonWrongAnswer, {answer, std::to_string(question.commonWrongCount)});
        }
        print(line);
    }
}

} // namespace

int runResultsCommand(const std::string& questionFile, const std::string& codesFile, const cli::Console& console,
                      FileSystem& fs)
{
    const ResultsRun run(console, codesFile);
    const Words& w = console.words;
    std::string failedFile = codesFile;
    try {
        if (fs.status(codesFile).kind == FileKind::Folder) {
            run.complain(codesFile + ": " + std::string(w.codesFolder));
            return cli::Unreadable;
        }
        if (isResultsFile(codesFile, questionFile, fs)) {
            run.complain(codesFile + ": " + std::string(w.codesAreResults));
            return cli::Unreadable;
        }
        const std::optional<ClassCodes> codes = readCodesFile(codesFile, fs);
        if (!codes) {
            run.complain(codesFile + ": " + std::string(w.codesFileTooBig));
            return cli::Unreadable;
        }
        run.reportLines(*codes);
        if (codes->pupils.empty()) {
            run.complain(fill(w.codesFileEmpty, {codesFile}));
            return cli::Failed;
        }

        failedFile = questionFile;
        ClassMarkingRun marking{.codes = &*codes, .language = console.language};
        const ResultsFiles files = writeClassResults(questionFile, marking, fs);
        run.reportRefused(codesFile, marking.marked.refused);
        if (!files.written()) {
            run.complain(fill(w.noCodeAccepted, {codesFile}));
            return cli::Failed;
        }
        const ClassUpdate& update = marking.update;
        run.reportRefused(files.codes, update.keptRefused);
        run.printTable(marking.marked.results);
        run.print("");
        run.printQuestions(marking.marked.results);
        run.print("");
        run.print(fill(w.codesAdded,
                       {std::to_string(update.added), std::to_string(update.replaced), std::to_string(update.unchanged),
                        std::to_string(update.whole.pupils.size()), files.codes}));
        if (marking.marked.results.markedWithNewKey > 0) {
            run.print(fill(w.codesWithNewKey, {std::to_string(marking.marked.results.markedWithNewKey)}));
        }
        run.print(files.table);
        run.print(files.report);
        if (!marking.marked.refused.empty()) {
            run.complain(codesFile + ": " + fill(w.codesRefused, {std::to_string(marking.marked.refused.size())}));
        }
        if (!update.keptRefused.empty()) {
            run.complain(fill(w.keptCodesRefused, {files.codes, std::to_string(update.keptRefused.size())}));
        }
        const bool anyBad = !codes->problems.empty() || !marking.marked.refused.empty();
        return anyBad ? cli::Failed : 0;
    } catch (const TextFileError& error) {
        run.complain(cli::failedPath(error, failedFile) + ": " + cli::failure(console, error.code()));
        // A results file that cannot be written fails the run as a page does; what cannot be read
        // is a file the run never had.
        const FileOp op = error.operation();
        const bool reading = op == FileOp::Open || op == FileOp::Read || op == FileOp::Status || op == FileOp::List;
        return reading ? cli::Unreadable : cli::Failed;
    } catch (const OutputLostError&) {
        console.err << "orbelin-convert: " << console.words.outputLost;
        return cli::OutputLost;
    }
}

} // namespace orbelin
