#include "ResultsCommand.h"

#include "commands/CodeRefusal.h"
#include "convert/Conversion.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ResultsOutput.h"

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
    void complain(std::uint64_t line, const std::string& message) const
    {
        m_console.err << m_codesFile << ':' << line << ": " << message << '\n';
        m_console.err.flush();
    }

    void reportLines(const ClassCodes& codes) const;
    void reportRefused(const MarkedClass& marked) const;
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
        }
    }
}

void ResultsRun::reportRefused(const MarkedClass& marked) const
{
    for (const RefusedCode& refused : marked.refused) {
        switch (refused.problem) {
        case CodeProblem::Unreadable:
            complain(refused.line, std::string(words().codeUnreadable));
            break;
        case CodeProblem::AnotherTest:
            complain(refused.line, std::string(words().codeAnotherTest));
            break;
        case CodeProblem::Mistyped:
            complain(refused.line, std::string(words().codeMistyped));
            break;
        case CodeProblem::ShapeChanged:
            complain(refused.line, shapeChangeText(words(), refused.change));
            break;
        case CodeProblem::None:
            break;
        }
    }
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
        width = std::max(width, column(pupil.name, 0).size());
    }
    width = std::min<std::size_t>(width, 40);
    print(column(std::string(words().resultsName), width) + "  " + std::string(words().resultsHeading));
    // The total's column is as wide as its heading.
    const std::size_t totalWidth = std::max<std::size_t>(3, characters(words().resultsOutOf));
    for (const PupilResult& pupil : results.pupils) {
        const std::string score = std::to_string(pupil.right);
        const std::string total = std::to_string(pupil.total);
        const std::string share = std::to_string(percent(pupil.right, pupil.total));
        print(column(pupil.name, width) + "  " + column(score, 5) + "  " + column(total, totalWidth) + "  " +
              column(share, 3) + "  " + column(std::to_string(pupil.attempt), 7) + "  " + pupil.band);
    }
}

void ResultsRun::printQuestions(const ClassResults& results) const
{
    const std::uint64_t pupils = results.pupils.size();
    for (const QuestionResult& question : results.questions) {
        std::string line = std::to_string(question.number) + ". " + question.text + ": ";
        if (!question.scored) {
            print(line + std::string(words().questionUnscored));
            continue;
        }
        line += fill(words().questionRight, {std::to_string(question.right), std::to_string(pupils),
                                             std::to_string(percent(question.right, pupils))});
        if (question.commonWrongCount > 0) {
            line += fill(words().commonWrongAnswer, {question.commonWrong, std::to_string(question.commonWrongCount)});
        }
        print(line);
    }
}

} // namespace

int runResultsCommand(const std::string& questionFile, const std::string& codesFile, const cli::Console& console,
                      FileSystem& fs)
{
    const ResultsRun run(console, codesFile);
    std::string bytes;
    std::string failedFile = codesFile;
    try {
        TextFile codes = TextFile::openRead(codesFile, fs);
        if (!codes.readAll(bytes, MaxCodesFile)) {
            console.err << codesFile << ": " << console.words.codesFileTooBig << '\n';
            return 2;
        }
        codes.close();
        const ClassCodes classCodes = readClassCodes(bytes);
        run.reportLines(classCodes);

        failedFile = questionFile;
        ClassMarkingRun marking{&classCodes, console.language, {}};
        ConvertOptions options;
        options.fileSystem = &fs;
        options.results = &marking;
        options.style = PageStyle::ResultsTable;
        const std::string table = Txt2Htm(questionFile, options);
        options.style = PageStyle::ResultsReport;
        const std::string report = Txt2Htm(questionFile, options);

        run.reportRefused(marking.marked);
        run.printTable(marking.marked.results);
        run.print("");
        run.printQuestions(marking.marked.results);
        run.print("");
        run.print(table);
        run.print(report);
        const bool anyBad = !classCodes.problems.empty() || !marking.marked.refused.empty();
        if (!marking.marked.refused.empty()) {
            console.err << codesFile << ": "
                        << fill(console.words.codesRefused, {std::to_string(marking.marked.refused.size())}) << '\n';
        }
        return anyBad ? 1 : 0;
    } catch (const TextFileError& error) {
        console.err << (error.path().empty() ? failedFile : error.path()) << ": " << cli::failure(console, error.code())
                    << '\n';
        return 2;
    } catch (const OutputLostError&) {
        console.err << "orbelin-convert: " << console.words.outputLost;
        return 3;
    }
}

} // namespace orbelin
