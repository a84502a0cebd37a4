// Times the marking of a class: a test of 40 questions (choices, all-that-apply, typed and number
// answers) and the codes of 35 pupils, marked by orbelin-convert's results run into the table and
// the report. Prints the best and the median of the runs.
//   orbelin-results-bench [RUNS]
#include "TestSupport.h"
#include "convert/Conversion.h"
#include "convert/files/FileSystem.h"
#include "convert/files/TextFile.h"
#include "convert/output/SourceText.h"
#include "convert/read/QuestionFile.h"
#include "convert/results/ClassCodes.h"
#include "convert/results/ResultCode.h"
#include "convert/results/ResultsOutput.h"
#include "convert/results/TestKey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace orbelin;

namespace {

std::string questionFile()
{
    std::string text = "Итоговый тест\r\n";
    for (int q = 1; q <= 40; ++q) {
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
    return text + "=0-20: повторите\r\n=21-40: хорошо\r\n";
}

std::string codesFile(const TestKey& key)
{
    std::string text;
    for (int pupil = 1; pupil <= 35; ++pupil) {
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

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbelin-results-bench";
    std::filesystem::create_directories(dir);
    const std::string quiz = (dir / "quiz.txt").string();
    write(quiz, questionFile());
    const ClassCodes codes = readClassCodes(codesFile(test::keyOf(quiz)));

    std::vector<double> seconds;
    std::size_t marked = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ClassMarkingRun run{&codes, Language::Russian, {}};
        ConvertOptions options;
        options.results = &run;
        options.style = PageStyle::ResultsTable;
        Txt2Htm(quiz, options);
        options.style = PageStyle::ResultsReport;
        Txt2Htm(quiz, options);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        marked = run.marked.results.pupils.size();
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("results: %zu pupils, 40 questions, table and report: best %.2f ms, median %.2f ms (%d runs)\n", marked,
                seconds.front() * 1000, seconds[seconds.size() / 2] * 1000, runs);
    std::filesystem::remove_all(dir);
    return marked == 35 ? 0 : 1;
}
