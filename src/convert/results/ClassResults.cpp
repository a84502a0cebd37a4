#include "convert/results/ClassResults.h"

#include "convert/output/SourceText.h"

#include <string_view>

namespace orbelin {

namespace {

struct ResultsPhrases
{
    std::string_view lang;
    std::string_view heading; // before the test's title
    std::string_view pupils;  // the class table's caption
    std::string_view name;
    std::string_view score;
    std::string_view outOf;
    std::string_view percent;
    std::string_view band;
    std::string_view attempt;
    std::string_view questions; // the question table's caption
    std::string_view number;
    std::string_view question;
    std::string_view right; // the share of the class that answered right
    std::string_view commonWrong;
    std::string_view leftOut;  // before the right answers a wrong combination leaves unticked
    std::string_view of;       // "12 of 20"
    std::string_view unscored; // a question without a correct answer
    std::string_view refused;  // before the count of codes that gave no result
    std::string_view nobody;   // a class table without a pupil
    std::string_view newKey;   // before the count of codes made while other answers were right
    std::string_view newKeyMarked;
};

const ResultsPhrases& phrases(Language language)
{
    static const ResultsPhrases russian{"ru",
                                        "Результаты класса:",
                                        "Ученики",
                                        "Имя",
                                        "Баллы",
                                        "Из",
                                        "%",
                                        "Оценка",
                                        "Попытка",
                                        "Вопросы",
                                        "№",
                                        "Вопрос",
                                        "Ответили верно",
                                        "Частый неверный ответ",
                                        "не отмечены:",
                                        "из",
                                        "не оценивается",
                                        "Кодов не принято:",
                                        "Ни одного принятого кода.",
                                        "Кодов, сделанных с другим ключом (правильными были другие ответы):",
                                        "они оценены по ключу, который сейчас в файле вопросов."};
    static const ResultsPhrases english{"en",
                                        "Class results:",
                                        "Pupils",
                                        "Name",
                                        "Score",
                                        "Out of",
                                        "%",
                                        "Band",
                                        "Attempt",
                                        "Questions",
                                        "No.",
                                        "Question",
                                        "Answered right",
                                        "Most common wrong answer",
                                        "left unticked:",
                                        "of",
                                        "not scored",
                                        "Codes not accepted:",
                                        "No code was accepted.",
                                        "Codes made with another key (other answers were right):",
                                        "they are marked with the key the question file holds now."};
    return language == Language::Russian ? russian : english;
}

std::string number(std::uint64_t n)
{
    return std::to_string(n);
}

// A field of the table: quoted, quotes doubled. A text a spreadsheet program would run as a
// formula (a pupil may type one as a name) gets an apostrophe in front, which those programs take
// for "this is text".
std::string field(std::string_view text)
{
    std::string quoted = "\"";
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        quoted += '\'';
    }
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

// Text as the report shows it, escaped as the exports escape XML.
std::string html(std::string_view text)
{
    std::string escaped;
    appendXml(text, escaped);
    return escaped;
}

constexpr std::string_view Style = R"(<style>
body { font-family: system-ui, sans-serif; margin: 1.5rem auto; max-width: 60rem; padding: 0 1rem; color: #1a1a1a; }
table { border-collapse: collapse; width: 100%; margin: 1rem 0 2rem; }
caption { text-align: left; font-weight: bold; font-size: 1.15rem; padding-bottom: .5rem; }
th, td { border-bottom: 1px solid #bbb; padding: .35rem .5rem; text-align: left; vertical-align: top; overflow-wrap: anywhere; word-break: break-word; }
.n { text-align: right; font-variant-numeric: tabular-nums; }
td.share { white-space: nowrap; }
meter { width: 8rem; height: 1.1rem; vertical-align: middle; }
@media (max-width: 40rem) { body { margin: 1rem auto; padding: 0 .5rem; } th, td { padding: .3rem .25rem; } td.share { white-space: normal; } meter { width: 4rem; } }
@media print { meter { -webkit-print-color-adjust: exact; print-color-adjust: exact; } }
</style>)";

void writePupils(TextFile& out, const ClassResults& results, const ResultsPhrases& words)
{
    out.writeLine("<table>");
    out.writeLine("<caption>" + std::string(words.pupils) + "</caption>");
    out.writeLine("<thead><tr><th scope=\"col\">" + std::string(words.name) + "</th><th scope=\"col\" class=\"n\">" +
                  std::string(words.score) + "</th><th scope=\"col\" class=\"n\">" + std::string(words.outOf) +
                  "</th><th scope=\"col\" class=\"n\">" + std::string(words.percent) + "</th><th scope=\"col\">" +
                  std::string(words.band) + "</th><th scope=\"col\" class=\"n\">" + std::string(words.attempt) +
                  "</th></tr></thead>");
    out.writeLine("<tbody>");
    for (const PupilResult& pupil : results.pupils) {
        out.writeLine("<tr><th scope=\"row\">" + html(pupil.name) + "</th><td class=\"n\">" + number(pupil.right) +
                      "</td><td class=\"n\">" + number(pupil.total) + "</td><td class=\"n\">" +
                      number(percent(pupil.right, pupil.total)) + "</td><td>" + html(pupil.band) +
                      "</td><td class=\"n\">" + number(pupil.attempt) + "</td></tr>");
    }
    out.writeLine("</tbody>");
    out.writeLine("</table>");
}

void writeQuestions(TextFile& out, const ClassResults& results, const ResultsPhrases& words)
{
    out.writeLine("<table>");
    out.writeLine("<caption>" + std::string(words.questions) + "</caption>");
    out.writeLine("<thead><tr><th scope=\"col\">" + std::string(words.number) + "</th><th scope=\"col\">" +
                  std::string(words.question) + "</th><th scope=\"col\">" + std::string(words.right) +
                  "</th><th scope=\"col\">" + std::string(words.commonWrong) + "</th></tr></thead>");
    out.writeLine("<tbody>");
    for (const QuestionResult& question : results.questions) {
        std::string share = std::string(words.unscored);
        const std::uint64_t pupils = question.asked; // a pool's question, over the pupils who got it
        if (question.scored) {
            const std::uint64_t p = percent(question.right, pupils);
            share = "<meter min=\"0\" max=\"" + number(pupils) + "\" value=\"" + number(question.right) +
                    "\" aria-hidden=\"true\"></meter> " + number(question.right) + " " + std::string(words.of) + " " +
                    number(pupils) + " (" + number(p) + " %)";
        }
        std::string wrong = html(question.commonWrong);
        if (!question.commonWrongLeftOut.empty()) {
            wrong += wrong.empty() ? "" : "; ";
            wrong += std::string(words.leftOut) + " " + html(question.commonWrongLeftOut);
        }
        if (question.commonWrongCount > 0) {
            wrong += " (" + number(question.commonWrongCount) + ")";
        }
        out.writeLine("<tr><td class=\"n\">" + number(question.number) + "</td><td>" + html(question.text) +
                      "</td><td class=\"share\">" + share + "</td><td>" + wrong + "</td></tr>");
    }
    out.writeLine("</tbody>");
    out.writeLine("</table>");
}

} // namespace

std::uint64_t percent(std::uint64_t right, std::uint64_t total)
{
    return total == 0 ? 0 : (200 * right + total) / (2 * total);
}

void writeResultsTable(TextFile& out, const ClassResults& results, Language language)
{
    const ResultsPhrases& words = phrases(language);
    out.write("\xEF\xBB\xBF");
    out.writeLine(field(words.name) + "," + field(words.score) + "," + field(words.outOf) + "," + field(words.percent) +
                  "," + field(words.band) + "," + field(words.attempt));
    for (const PupilResult& pupil : results.pupils) {
        out.writeLine(field(pupil.name) + "," + number(pupil.right) + "," + number(pupil.total) + "," +
                      number(percent(pupil.right, pupil.total)) + "," + field(pupil.band) + "," +
                      number(pupil.attempt));
    }
}

void writeResultsReport(TextFile& out, const ClassResults& results, Language language)
{
    const ResultsPhrases& words = phrases(language);
    const std::string heading = std::string(words.heading) + " " + html(results.title);
    out.writeLine("<!DOCTYPE html>");
    out.writeLine("<html lang=\"" + std::string(words.lang) + "\">");
    out.writeLine("<head>");
    out.writeLine("<meta charset=\"utf-8\">");
    out.writeLine("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    out.writeLine("<title>" + heading + "</title>");
    writeLines(out, Style);
    out.writeLine("</head>");
    out.writeLine("<body>");
    out.writeLine("<main>");
    out.writeLine("<h1>" + heading + "</h1>");
    // Said before the scores, which it explains.
    if (results.markedWithNewKey > 0) {
        out.writeLine("<p>" + std::string(words.newKey) + " " + number(results.markedWithNewKey) + "; " +
                      std::string(words.newKeyMarked) + "</p>");
    }
    if (results.pupils.empty()) {
        out.writeLine("<p>" + std::string(words.nobody) + "</p>");
    } else {
        writePupils(out, results, words);
        writeQuestions(out, results, words);
    }
    if (results.refused > 0) {
        out.writeLine("<p>" + std::string(words.refused) + " " + number(results.refused) + "</p>");
    }
    out.writeLine("</main>");
    out.writeLine("</body>");
    out.writeLine("</html>");
}

} // namespace orbelin
