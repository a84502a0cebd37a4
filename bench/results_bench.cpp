// Times the marking of a class: a test of 40 questions (choices, all-that-apply, typed and number
// answers) and the codes of 35 pupils, marked by orbelin-convert's results run into the kept codes,
// the table and the report; then a school's year, 5,000 pupils on 200 questions, read from its codes
// file as --results reads it. Prints the best and the median of the runs, the codes file's size and
// the peak memory.
//   orbelin-results-bench [RUNS]
#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFile.h"
#include "convert/output/TextOut.h"
#include "convert/read/QuestionPass.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/KeptCodes.h"
#include "convert/results/ResultCode.h"
#include "convert/results/ResultsRun.h"
#include "convert/results/TestKey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace orbelin;

namespace {

std::string questionFile(int questions)
{
    std::string text = "Итоговый тест\r\n";
    for (int q = 1; q <= questions; ++q) {
        switch (q % 4) {
        case 0:
            text += "?Вопрос " + std::to_string(q) + "\r\nПервый\r\n+Второй\r\nТретий\r\nЧетвёртый\r\n\r\n";
            break;
        case 1:
            text += "??Вопрос " + std::to_string(q) + "\r\n+Первый\r\nВторой\r\n+Третий\r\n\r\n";
            break;
        case 2:
            text += "?Вопрос " + std::to_string(q) + "\r\n+Москва|Moscow\r\n\r\n";
            break;
        default:
            text += "?Вопрос " + std::to_string(q) + "\r\n+3,14 ± 0,01\r\n\r\n";
        }
    }
    return text + "=0-" + std::to_string(questions / 2) + ": повторите\r\n=" + std::to_string(questions / 2 + 1) + "-" +
           std::to_string(questions) + ": хорошо\r\n";
}

std::string codesFile(const TestKey& key, int pupils)
{
    std::string text;
    for (int pupil = 1; pupil <= pupils; ++pupil) {
        CodedResult result{static_cast<std::uint64_t>(1 + pupil % 3), {}};
        for (const AnswerSlot& slot : key.slots()) {
            const std::uint64_t choice = slot.answers > 0 ? 1 + static_cast<std::uint64_t>(pupil) % slot.answers : 0;
            CodedAnswer answer{choice, slot.kind == AnswerSlot::Kind::Typed ? "москва" : ""};
            if (slot.kind == AnswerSlot::Kind::AllThatApply) {
                answer.ticks.assign(slot.answers, false);
                answer.ticks[choice - 1] = true;
            }
            if (slot.kind == AnswerSlot::Kind::Number) {
                answer.typed = "1820";
            }
            result.answers.push_back(answer);
        }
        const std::string name = "Ученик " + std::to_string(pupil);
        text += name + ": " + resultCode(key.test, name, key.slots(), result) + "\r\n";
    }
    return text;
}

void write(const std::string& path, const std::string& bytes)
{
    TextFile file = TextFile::create(path);
    file.write(bytes);
    file.close();
}

struct Figures
{
    double best = 0;
    double median = 0;
    std::size_t marked = 0;
    std::size_t codesBytes = 0;
};

Figures measure(const std::filesystem::path& dir, int questions, int pupils, int runs)
{
    const std::string quiz = (dir / "quiz.txt").string();
    const std::string codesPath = (dir / "codes.txt").string();
    write(quiz, questionFile(questions));
    const std::string codesText = codesFile(test::keyOf(quiz), pupils);
    write(codesPath, codesText);

    std::vector<double> seconds;
    Figures figures;
    figures.codesBytes = codesText.size();
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(dir / "quiz-codes.txt");
        const auto start = std::chrono::steady_clock::now();
        const std::optional<ClassCodes> codes = readCodesFile(codesPath, FileSystem::system());
        const ClassResultsRun run = writeClassResults(quiz, *codes, Language::Russian, FileSystem::system());
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        figures.marked = run.marking.marked.results.pupils.size();
    }
    std::sort(seconds.begin(), seconds.end());
    figures.best = seconds.front();
    figures.median = seconds[seconds.size() / 2];
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbelin-results-bench";
    std::filesystem::create_directories(dir);
    const Figures lesson = measure(dir, 40, 35, runs);
    std::printf("results: %zu pupils, 40 questions, codes, table and report: best %.2f ms, median %.2f ms (%d runs)\n",
                lesson.marked, lesson.best * 1000, lesson.median * 1000, runs);
    const int schoolRuns = std::max(1, runs / 10);
    const Figures school = measure(dir, 200, 5000, schoolRuns);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("results: %zu pupils, 200 questions, a codes file of %.1f MB: best %.2f s, median %.2f s (%d runs); "
                "peak memory %.0f MiB\n",
                school.marked, static_cast<double>(school.codesBytes) / 1e6, school.best, school.median, schoolRuns,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::filesystem::remove_all(dir);
    return lesson.marked == 35 && school.marked == 5000 ? 0 : 1;
}
