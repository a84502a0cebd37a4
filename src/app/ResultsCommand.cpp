#include "ResultsCommand.h"

#include "convert/Conversion.h"
#include "convert/files/TextFile.h"
#include "convert/files/TextFileError.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ResultsOutput.h"

#include <ostream>

namespace orbelin {

namespace {

struct OutputLostError
{
};

class ResultsRun
{
public:
    ResultsRun(const ResultsConsole& console, const std::string& codesFile) : m_console(console), m_codesFile(codesFile)
    {}

    const char* say(const char* russian, const char* english) const
    {
        return orbelin::say(m_console.language, russian, english);
    }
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
    const ResultsConsole& m_console;
    const std::string& m_codesFile;
};

void ResultsRun::reportLines(const ClassCodes& codes) const
{
    for (const CodesLineProblem& problem : codes.problems) {
        switch (problem.kind) {
        case CodesLineProblem::Kind::NoCode:
            complain(problem.line,
                     say("нет кода после имени (пишите: Имя: КОД)", "no code after the name (write: Name: CODE)"));
            break;
        case CodesLineProblem::Kind::NoName:
            complain(problem.line, say("нет имени перед кодом", "no name before the code"));
            break;
        case CodesLineProblem::Kind::SameNameAgain:
            complain(problem.line, say("это имя уже было в строке ", "the name came before, on line ") +
                                       std::to_string(problem.earlierLine) +
                                       say("; засчитан код этой строки", "; the code of this line counts"));
            break;
        }
    }
}

void ResultsRun::reportRefused(const MarkedClass& marked) const
{
    for (const RefusedCode& refused : marked.refused) {
        switch (refused.problem) {
        case CodeProblem::Unreadable:
            complain(refused.line, say("это не код результата: в нём есть лишние знаки, или он не полный",
                                       "not a result code: it holds characters no code has, or is cut short"));
            break;
        case CodeProblem::AnotherTest:
            complain(refused.line, say("код от другого теста или от другой версии этого файла вопросов",
                                       "the code is from another test, or another version of this question file"));
            break;
        case CodeProblem::Mistyped:
            complain(refused.line, say("код не подходит к имени: ошибка в знаке, или это код другого ученика",
                                       "the code does not fit the name: a character is mistyped, or it is another "
                                       "pupil's code"));
            break;
        case CodeProblem::None:
            break;
        }
    }
}

std::string column(std::string text, std::size_t width)
{
    std::size_t characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    if (characters < width) {
        text.append(width - characters, ' ');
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
    print(column(say("Имя", "Name"), width) + "  " +
          say("Баллы  Из    %  Попытка  Оценка", "Score  Out of  %  Attempt  Band"));
    for (const PupilResult& pupil : results.pupils) {
        const std::string score = std::to_string(pupil.right);
        const std::string total = std::to_string(pupil.total);
        const std::string share = std::to_string(percent(pupil.right, pupil.total));
        print(column(pupil.name, width) + "  " + column(score, 5) + "  " +
              column(total, m_console.language == Language::Russian ? 3 : 6) + "  " + column(share, 3) + "  " +
              column(std::to_string(pupil.attempt), 7) + "  " + pupil.band);
    }
}

void ResultsRun::printQuestions(const ClassResults& results) const
{
    const std::uint64_t pupils = results.pupils.size();
    for (const QuestionResult& question : results.questions) {
        std::string line = std::to_string(question.number) + ". " + question.text + ": ";
        if (!question.scored) {
            print(line + say("не оценивается", "not scored"));
            continue;
        }
        line += say("верно ", "right ") + std::to_string(question.right) + say(" из ", " of ") +
                std::to_string(pupils) + " (" + std::to_string(percent(question.right, pupils)) + " %)";
        if (question.commonWrongCount > 0) {
            line += say("; частый неверный ответ: ", "; most common wrong answer: ") + question.commonWrong + " (" +
                    std::to_string(question.commonWrongCount) + ")";
        }
        print(line);
    }
}

} // namespace

int runResultsCommand(const std::string& questionFile, const std::string& codesFile, const ResultsConsole& console,
                      FileSystem& fs)
{
    const ResultsRun run(console, codesFile);
    std::string bytes;
    std::string failedFile = codesFile;
    try {
        TextFile codes = TextFile::openRead(codesFile, fs);
        if (!codes.readAll(bytes, MaxCodesFile)) {
            console.err << codesFile << ": "
                        << run.say("это не файл кодов: больше 4 МиБ", "not a codes file: over 4 MiB") << '\n';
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
            console.err << codesFile << ": " << run.say("кодов не принято: ", "codes not accepted: ")
                        << marking.marked.refused.size() << '\n';
        }
        return anyBad ? 1 : 0;
    } catch (const TextFileError& error) {
        console.err << (error.path().empty() ? failedFile : error.path()) << ": " << console.fileFailure(error.code())
                    << '\n';
        return 2;
    } catch (const OutputLostError&) {
        console.err << "orbelin-convert: "
                    << run.say("не удалось вывести результат; работа прервана", "cannot write the output; stopped")
                    << '\n';
        return 3;
    }
}

} // namespace orbelin
