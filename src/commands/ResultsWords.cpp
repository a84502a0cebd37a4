#include "commands/ResultsWords.h"

namespace orbelin {

namespace {

constexpr ResultsWords Russian{
    .resultsItem = "Результаты класса…",
    .codesQuestion = "Откуда взять коды результатов учеников?\n\n"
                     "Файл: по строке на ученика, «Имя: КОД» (или имя и код через табуляцию).\n"
                     "Вставить: скопируйте такие строки из чата, письма или таблицы.",
    .codesFileAnswer = "Файл с кодами…",
    .pasteCodesAnswer = "Вставить коды…",
    .pasteCodesPrompt = "Вставьте коды учеников, по строке на ученика: «Имя: КОД».",
    .noFileNotice = "Сначала откройте файл вопросов, из которого сделаны страницы учеников (кнопка «Открыть»), "
                    "затем выберите «Результаты класса…».",
    .noCodesNotice = "Кодов нет: ни одной строки «Имя: КОД». Файлы результатов не записаны.",
    .codesTooLarge = "{}: это не файл кодов: больше 4 МиБ. Файлы результатов не записаны.",
    .pastedCodes = "Вставленные коды",
    .writtenNotice = "Результаты класса записаны в файлы\n{}\n{}",
    .acceptedCodes = "Принято кодов: {}.",
    .linesHeading = "Проверьте эти строки:",
    .fileLine = "{}:{}: {}",
    .pastedLine = "строка {}: {}",
    .moreLines = "… и ещё строк: {}",
    .noCode = "нет кода после имени (пишите: Имя: КОД)",
    .noName = "нет имени перед кодом",
    .sameNameAgain = "это имя уже было в строке {}; засчитан код этой строки",
    .unreadableCode = "это не код результата: в нём есть лишние знаки, или он не полный",
    .anotherTest = "код от другого теста или от другой версии этого файла вопросов",
    .mistypedCode = "код не подходит к имени: ошибка в знаке, или это код другого ученика",
};

constexpr ResultsWords English{
    .resultsItem = "Class results…",
    .codesQuestion = "Where do the pupils' result codes come from?\n\n"
                     "File: one pupil a line, \"Name: CODE\" (or the name and the code with a tab between).\n"
                     "Paste: copy such lines from a chat, an e-mail or a spreadsheet.",
    .codesFileAnswer = "Codes file…",
    .pasteCodesAnswer = "Paste codes…",
    .pasteCodesPrompt = "Paste the pupils' codes, one pupil a line: \"Name: CODE\".",
    .noFileNotice = "First open the question file the pupils' pages were made from (the Open button), then "
                    "choose \"Class results…\".",
    .noCodesNotice = "No codes: not one line \"Name: CODE\". No results were written.",
    .codesTooLarge = "{}: not a codes file: over 4 MiB. No results were written.",
    .pastedCodes = "The pasted codes",
    .writtenNotice = "The class's results were written to\n{}\n{}",
    .acceptedCodes = "Codes accepted: {}.",
    .linesHeading = "Look at these lines:",
    .fileLine = "{}:{}: {}",
    .pastedLine = "line {}: {}",
    .moreLines = "… and {} more lines",
    .noCode = "no code after the name (write: Name: CODE)",
    .noName = "no name before the code",
    .sameNameAgain = "the name came before, on line {}; the code of this line counts",
    .unreadableCode = "not a result code: it holds characters no code has, or is cut short",
    .anotherTest = "the code is from another test, or another version of this question file",
    .mistypedCode = "the code does not fit the name: a character is mistyped, or it is another pupil's code",
};

} // namespace

const ResultsWords& resultsWords(Language language)
{
    return language == Language::Russian ? Russian : English;
}

std::string fillWords(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    const std::string_view* next = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "{}") == 0 && next != values.end()) {
            filled += *next++;
            ++i;
        } else if (text[i] == '\n') {
            filled += "\r\n";
        } else {
            filled += text[i];
        }
    }
    return filled;
}

} // namespace orbelin
