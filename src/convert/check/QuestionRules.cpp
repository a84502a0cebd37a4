#include "convert/check/QuestionRules.h"

#include "convert/read/PlatformText.h"

#include <algorithm>
#include <utility>

namespace orbelin::check {

void QuestionRules::title()
{
    m_line = 1;
    m_separator = false;
    m_reading = Reading::Title;
}

void QuestionRules::line(const QuestionLine& line)
{
    m_line = line.lineNumber;
    m_separator = line.kind == LineKind::Separator;
    m_textOnLine2 = m_textOnLine2 || (line.lineNumber == 2 && line.kind == LineKind::PlainAnswer);
    m_reading = Reading::Nothing;
    switch (line.kind) {
    case LineKind::Separator:
        checkSeparator(line);
        break;
    case LineKind::Question:
        closeQuestion();
        m_questionLine = line.lineNumber;
        m_report.questions = line.question;
        break;
    case LineKind::Score:
        ++m_scoreLines;
        m_band = ScoreBandReader();
        m_reading = Reading::Band;
        break;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        checkAnswer(line);
        break;
    }
    m_shape.line(line); // after the question before has been closed
    m_explainer.line(line);
    if (m_explainer.explains()) {
        checkExplanation(line);
    }
    m_sections.line(line);
    if (line.mark == LineMark::Section) {
        addClassicWarning(
            line.lineNumber,
            say("строки, которые начинаются с «*», делят вопросы на группы и пулы только на современной странице: на "
                "классической это ответ вопроса выше; включите современную страницу: в окне "
                "меню «Тест» → «Современная страница», в командной строке --page modern",
                "a line that begins with \"*\" makes groups and pools of questions on the modern page only: on the "
                "classic page it is an answer of the question above; turn the modern page on: in the window "
                "menu \"Test\" → \"Modern page\", on the command line --page modern"));
    }
}

void QuestionRules::text(std::string_view piece)
{
    m_shape.text(piece);
    m_explainer.text(piece);
    m_sections.text(piece);
    switch (m_reading) {
    case Reading::Title:
        m_titleEmpty = false;
        if (piece.front() == '?') {
            add(1, Severity::Warning,
                say("первая строка файла всегда становится названием теста, даже если начинается с «?», поэтому "
                    "этот вопрос в тест не попадёт; добавьте в начало файла строку с названием теста",
                    "the first line of a file is always the test's title, even when it begins with \"?\", so this "
                    "question is not in the test; add a line with the test's title at the start of the file"));
        }
        m_reading = Reading::Nothing;
        break;
    case Reading::Blanks:
        readBlanks(piece);
        break;
    case Reading::Band:
        m_band.feed(piece);
        break;
    case Reading::Nothing:
        break;
    }
}

void QuestionRules::lineEnd(const LineFacts& facts)
{
    m_shape.lineEnd();
    checkBlankExplanation();
    m_sections.lineEnd(facts);
    if (m_reading == Reading::Band) {
        readBand();
    }
    m_reading = Reading::Nothing;
    if (m_separator) {
        return; // a separator line hands on no text
    }
    if (!facts.highByte) {
        return; // plain ASCII agrees with any encoding
    }
    if (auto note = m_encoding.take(m_line, facts)) {
        m_report.add(*note);
    }
}

// A score line the pages light no band for although it begins with a number ("=1.5: ...",
// "=10 баллов: ...") is a band the teacher meant.
void QuestionRules::readBand()
{
    if (m_target == CheckTarget::Export && !m_sawBand) {
        m_sawBand = true;
        addExportLoss(m_line, say("в экспорте для платформы оценок не будет: в его вопросах нет итогов теста; "
                                  "задайте их на платформе, например как общий отзыв теста в Moodle",
                                  "the export for a learning platform leaves the score bands out: its questions have "
                                  "no place for them; set them up on the platform, for example as the quiz's overall "
                                  "feedback in Moodle"));
    }
    if (const std::optional<ScoreRange> range = m_band.range()) {
        m_bands.push_back({range->low, range->high, m_line});
        return;
    }
    if (!m_band.beginsWithDigit()) {
        m_bandsAreNumbers = false;
        return;
    }
    add(m_line, Severity::Warning,
        say("оценка начинается с числа, но страница не поймёт, какой счёт она называет, и никогда её не выделит; "
            "напишите число или два числа через дефис и двоеточие после них, например «=3:» или «=0-2:»",
            "the score band begins with a number, but the page cannot tell which score it names and never "
            "highlights it; write a number, or two numbers with a dash between them, and a colon, such as "
            "\"=3:\" or \"=0-2:\""));
}

void QuestionRules::checkSeparator(const QuestionLine& line)
{
    if (m_answers > 0 && m_separators++ < NamedSeparators) {
        m_firstSeparators.push_back(line.lineNumber);
    }
    if (line.marker.size() != 1 || isBlank(line.marker[0])) {
        return;
    }
    const char c = line.marker[0];
    const bool russian = m_language == Language::Russian;
    if (c == '?' || c == '+' || c == '=') {
        add(line.lineNumber, Severity::Warning,
            russian ? std::string("одиночный знак «") + c +
                          "» без текста считается пустой строкой и на страницу не попадёт; допишите после него "
                          "текст или удалите строку"
                    : std::string("a lone \"") + c +
                          "\" without text counts as an empty line and does not reach the page; write some text "
                          "after it or delete the line");
        return;
    }
    const bool printable = c > ' ' && c < 0x7F;
    add(line.lineNumber, Severity::Warning,
        russian ? std::string("строка из одного символа") + (printable ? std::string(" «") + c + "»" : "") +
                      " считается пустой: на странице её не будет, а нумерация ответов начнётся заново; если это "
                      "ответ, допишите его хотя бы до двух символов, иначе удалите строку"
                : std::string("a line of one character") + (printable ? std::string(" \"") + c + "\"" : "") +
                      " counts as empty: it is not on the page, and the answers are numbered from 1 again; if it "
                      "is an answer, make it at least two characters long, otherwise delete the line");
}

void QuestionRules::checkAnswer(const QuestionLine& line)
{
    ++m_report.answers;
    ++m_tally.answers;
    const Number place = m_answers++;
    if (place == 0 || line.lineNumber != m_lastAnswerLine + 1) {
        m_runs.push_back({line.lineNumber, place});
    }
    m_lastAnswerLine = line.lineNumber;
    if (line.kind == LineKind::CorrectAnswer) {
        m_hasCorrect = true;
        ++m_tally.correct;
        checkCorrectAnswer(line, place);
    } else {
        m_firstBlank = 0;
        m_reading = Reading::Blanks;
    }
}

// A plain answer that begins with blanks and then a marker: the marker counts for nothing there.
void QuestionRules::readBlanks(std::string_view piece)
{
    for (const char c : piece) {
        if (!isBlank(c)) {
            if (m_firstBlank != 0) {
                checkBlankBeforeMarker(c);
            }
            m_reading = Reading::Nothing;
            return;
        }
        if (m_firstBlank == 0) {
            m_firstBlank = c;
        }
    }
}

void QuestionRules::checkBlankBeforeMarker(char c)
{
    const bool russian = m_language == Language::Russian;
    const char* becomes = c == '+' ? say("неправильным ответом, а не правильным", "a wrong answer, not a correct one")
                          : c == '?' ? say("ответом, а не вопросом", "an answer, not a question")
                          : c == '=' ? say("ответом, а не оценкой", "an answer, not a score band")
                                     : nullptr;
    if (!becomes) {
        return;
    }
    const bool space = m_firstBlank == ' ';
    add(m_line, Severity::Warning,
        russian ? std::string("строка начинается с ") + (space ? "пробела" : "табуляции") + ", а знак «" + c +
                      "» действует, только когда стоит в строке первым, поэтому строка станет " + becomes +
                      "; уберите всё, что стоит перед «" + c + "»"
                : std::string("the line begins with ") + (space ? "a space" : "a tab") + ", but \"" + c +
                      "\" works only as the very first character of a line, so the line becomes " + becomes +
                      "; remove everything before \"" + c + "\"");
}

// The page scores a correct answer by the button at its answer number minus one among the question's
// buttons; that is the answer itself only when the numbering restarted just before the question and
// not again among its answers.
void QuestionRules::checkCorrectAnswer(const QuestionLine& line, Number place)
{
    const Number index = line.answer - 1;
    if (index > place) {
        m_pending.push_back({line.lineNumber, index});
    }
    if (index >= place) {
        return;
    }
    std::vector<std::string> named;
    for (Number separator : m_firstSeparators) {
        named.push_back(str(separator));
    }
    const bool russian = m_language == Language::Russian;
    if (m_separators > named.size()) {
        named.push_back(russian ? "ещё " + str(m_separators - named.size())
                                : str(m_separators - named.size()) + " more");
    }
    const bool one = m_separators == 1;
    const std::string lines = listOf(named, m_language);
    const std::string other = str(answerLine(index));
    addClassicError(
        line.lineNumber,
        russian ? "страница засчитает не этот ответ, а ответ в строке " + other + ": посреди ответов вопроса " +
                      (one ? "строка " : "строки ") + lines +
                      (one ? " считается пустой, и после неё" : " считаются пустыми, и после них") +
                      " нумерация ответов начинается заново; " + (one ? "удалите эту строку" : "удалите эти строки")
                : "the page counts not this answer but the one in line " + other + ": among the question's answers " +
                      (one ? "line " : "lines ") + lines +
                      (one ? " counts as empty, and after it" : " count as empty, and after them") +
                      " the answers are numbered from 1 again; " + (one ? "delete this line" : "delete these lines"));
}

void QuestionRules::closeQuestion()
{
    checkExplainedText();
    m_answerless.resize(m_report.questions + 1, false);
    m_answerless[m_report.questions] = m_shape.shape().tally.answers == 0;
    checkQuestionShape();
    settleCorrectAnswers();
    if (m_tally.scores()) {
        ++m_scored;
        const SectionMap& map = m_sections.map();
        if (const Section* section = map.sectionOf(m_report.questions); section && section->kind == SectionKind::Pool) {
            const std::size_t at = static_cast<std::size_t>(section - map.sections.data());
            m_poolScored.resize(std::max(m_poolScored.size(), at + 1), 0);
            ++m_poolScored[at];
        }
    }
    m_tally = {};
    m_answers = 0;
    m_hasCorrect = false;
    m_runs.clear();
    m_pending.clear();
    m_separators = 0;
    m_firstSeparators.clear();
}

void QuestionRules::checkQuestionShape()
{
    checkExportShape();
    checkModernKind();
    if (m_questionLine == 0) {
        // A "*" line above the first question is named on its own (and opens a section on the modern page).
        if (m_answers > 0 && m_shape.shape().tally.answers > 0) {
            add(m_runs.front().firstLine, Severity::Warning,
                say("ответ стоит до первого вопроса, и на странице он окажется без вопроса; поставьте над ним строку "
                    "вопроса, которая начинается с «?», или удалите его",
                    "the answer comes before the first question, so the page shows it without a question; put a "
                    "question line, which begins with \"?\", above it, or delete it"));
        }
    } else if (m_answers == 0) {
        add(m_questionLine, Severity::Warning,
            say("у вопроса нет ни одного ответа; напишите ответы в строках под ним",
                "the question has no answers; write its answers in the lines below it"));
    } else if (m_shape.shape().tally.answers == 0) {
        // Explanation lines alone: answers on the classic page only, which says so of each.
        addModern(m_questionLine, Severity::Warning,
                  say("у вопроса нет ни одного ответа, только пояснение; если это не текст для чтения, напишите "
                      "ответы в строках под ним",
                      "the question has no answers, only an explanation; unless it is a text to read, write its "
                      "answers in the lines below it"));
    } else if (!m_hasCorrect) {
        const bool all = m_shape.shape().allThatApply;
        add(m_questionLine, Severity::Warning,
            all ? say("у вопроса нет правильного ответа, и балла за него не получить; поставьте «+» в начале строки "
                      "каждого правильного ответа",
                      "the question has no correct answer, so it can earn no point; put \"+\" at the start of "
                      "each correct answer's line")
                : say("у вопроса нет правильного ответа, и балла за него не получить; поставьте «+» в начале строки "
                      "правильного ответа",
                      "the question has no correct answer, so it can earn no point; put \"+\" at the start of the "
                      "correct answer's line"));
    }
}

// The kind of question the modern page makes of the question's shape, said on its line, since the
// same lines mean something else on the classic page.
void QuestionRules::checkModernKind()
{
    const QuestionShape& shape = m_shape.shape();
    if (shape.tally.answers == 0) {
        return;
    }
    const Number line = m_questionLine > 0 ? m_questionLine : m_runs.front().firstLine;
    switch (shape.kind()) {
    case QuestionKind::Choice:
        break;
    case QuestionKind::AllThatApply:
        addClassicWarning(line, say("«??» понимает только современная страница, а на классической это вопрос с одним "
                                    "ответом, текст которого начинается с «?»; включите современную страницу: в окне "
                                    "меню «Тест» → «Современная страница», в командной строке --page modern",
                                    "only the modern page knows \"??\": on the classic page this is a question of one "
                                    "answer whose text begins with \"?\"; turn the modern page on: in the window "
                                    "menu \"Test\" → \"Modern page\", on the command line --page modern"));
        if (shape.tally.correct > 0) {
            addModern(line, Severity::Note,
                      say("на современной странице вопрос с «??» просит отметить все подходящие ответы: балл за него, "
                          "только если отмечены ровно ответы с «+»",
                          "on the modern page a question with \"??\" asks for every answer that applies: it earns "
                          "the point only when exactly the answers marked \"+\" are chosen"));
        }
        break;
    case QuestionKind::Typed:
        addModern(line, Severity::Note,
                  say("на современной странице у вопроса один ответ с «+», и ученик вписывает ответ сам: засчитывается "
                      "любой вариант через «|», без учёта заглавных букв, лишних пробелов и разницы между «ё» и «е»",
                      "on the modern page the question's one answer is marked \"+\", so the pupil types the answer: "
                      "any variant between \"|\" counts, whatever its capitals and extra spaces"));
        if (!shape.anyVariant) {
            addModern(m_runs.front().firstLine, Severity::Warning,
                      say("в ответе нечего вписать (только пробелы, «|», теги или рисунок): напишите правильный ответ "
                          "словами после «+»",
                          "the answer shows nothing a pupil could type (only blanks, \"|\", tags or a picture): write "
                          "the right answer as text after \"+\""));
        } else if (shape.emptyVariant) {
            addModern(m_runs.front().firstLine, Severity::Warning,
                      say("в ответе есть пустой вариант (между двумя «|» или у края строки), и вписать его нельзя; "
                          "уберите лишний «|»",
                          "the answer has an empty variant (between two \"|\" or at an end of the line), which "
                          "nobody can type; remove the extra \"|\""));
        }
        break;
    case QuestionKind::Number:
        checkNumberAnswer(line, *shape.number);
        break;
    }
}

void QuestionRules::checkNumberAnswer(Number line, const NumberAnswer& number)
{
    const std::string low = decimalText(number.low);
    const std::string high = decimalText(number.high);
    if (number.backwards) {
        const std::string range = low + ".." + high;
        addModern(m_runs.front().firstLine, Severity::Warning,
                  m_language == Language::Russian
                      ? "диапазон ответа записан наоборот; страница всё равно засчитает числа от " + low + " до " +
                            high + ", но лучше написать меньшее число первым: «" + range + "»"
                      : "the answer's range is written backwards; the page counts the numbers from " + low + " to " +
                            high + " all the same, but write the smaller number first: \"" + range + "\"");
    }
    const std::string accepted = number.exact() ? low : say("от ", "from ") + low + say(" до ", " to ") + high;
    addModern(line, Severity::Note,
              say("на современной странице у вопроса один ответ с «+», и это число: ученик вписывает число, и "
                  "засчитывается ",
                  "on the modern page the question's one answer is marked \"+\" and is a number: the pupil types a "
                  "number, and it counts when it is ") +
                  accepted + say(" (через запятую или точку)", " (with a comma or a dot)"));
}

// A "!" line: the classic page shows it as an answer, "!" and all; the modern page and the exports
// read it as an explanation, and change nothing else of the question.
void QuestionRules::checkExplanation(const QuestionLine& line)
{
    ++m_report.explanations;
    if (m_explainedLine == 0) {
        m_explainedLine = line.lineNumber;
    }
    const std::string number = str(line.answer);
    addClassicWarning(
        line.lineNumber,
        (m_language == Language::Russian
             ? "на классической странице эта строка — ответ " + number +
                   " вместе с «!»: пояснение, которое видно после подсчёта баллов, из неё делают только "
                   "современная страница и экспорт; включите современную страницу: в окне меню «Тест» → "
                   "«Современная страница», в командной строке --page modern"
             : "on the classic page this line is answer " + number +
                   ", \"!\" and all: only the modern page and the exports make it an explanation shown once the "
                   "score is counted; turn the modern page on: in the window menu \"Test\" → \"Modern page\", on "
                   "the command line --page modern"));
}

// An explanation line of blanks alone shows nothing.
void QuestionRules::checkBlankExplanation()
{
    if (!m_explainer.explains()) {
        return;
    }
    m_explainer.lineEnd();
    if (!m_explainer.blank()) {
        return;
    }
    const char* message = say("после «!» ничего нет, и пояснения из этой строки не получится; напишите его после «!» "
                              "или удалите строку",
                              "nothing follows the \"!\", so this line gives no explanation; write it after the "
                              "\"!\" or delete the line");
    addModern(m_line, Severity::Warning, message);
    if (m_target == CheckTarget::Export) {
        addExportLoss(m_line, message);
    }
}

// A question without answers is a text to read on the platforms, with no feedback to show.
void QuestionRules::checkExplainedText()
{
    const Number line = std::exchange(m_explainedLine, 0);
    if (line == 0 || m_target != CheckTarget::Export || m_shape.shape().tally.answers > 0) {
        return;
    }
    addExportLoss(line, say("у вопроса нет ответов, и на платформе он станет текстом без ответа, а у такого текста "
                            "нет места для пояснения: в экспорте его не будет; пояснение покажет только "
                            "современная страница",
                            "the question has no answers, so on the platform it is a text to read, which has no "
                            "place for an explanation: the export leaves it out; only the modern page shows it"));
}

// What a learning platform makes of a choice question that the pages take as it is: the answers as
// the platform gets them, explanation lines left out.
void QuestionRules::checkExportShape()
{
    const QuestionTally& tally = m_shape.shape().tally;
    if (m_target != CheckTarget::Export || tally.answers == 0) {
        return;
    }
    const Number line = m_questionLine > 0 ? m_questionLine : m_runs.front().firstLine;
    const QuestionKind kind = m_shape.shape().kind();
    if (kind == QuestionKind::Typed && !m_shape.shape().anyVariant) {
        addExportLoss(line, say("в ответе нет ничего, кроме пробелов и «|»: вписать его нельзя, и в экспорте вопрос "
                                "станет текстом без ответа; напишите правильный ответ после «+»",
                                "the answer holds nothing but blanks and \"|\": nobody can type it, so the export "
                                "makes the question a text without answers; write the right answer after \"+\""));
        return;
    }
    if (kind == QuestionKind::Typed || kind == QuestionKind::Number) {
        return; // the platforms have both kinds
    }
    if (!moodleTakes(m_shape.shape())) {
        m_report.add({line, Severity::Warning,
                      kind == QuestionKind::Choice || tally.answers == 1
                          ? say("у вопроса с выбором один ответ, а Moodle такой вопрос не импортирует и останавливает "
                                "на нём импорт, поэтому в GIFT и Moodle XML его не будет; добавьте ответ",
                                "the choice question has one answer, which Moodle does not import and stops the "
                                "import at, so GIFT and Moodle XML leave it out; add an answer")
                          : say("у вопроса с «??» больше десяти правильных ответов, а Moodle делит балл не больше чем "
                                "на десять долей, такой вопрос не импортирует и останавливает на нём импорт, поэтому "
                                "в GIFT и Moodle XML его не будет; оставьте не больше десяти ответов с «+»",
                                "the question with \"??\" has more than ten right answers, but Moodle shares a point "
                                "among ten at most, does not import it and stops the import at it, so GIFT and Moodle "
                                "XML leave it out; leave at most ten answers marked \"+\""),
                      FindingScope::MoodleBankLoss});
        if (kind == QuestionKind::Choice) {
            return;
        }
    } else if (kind == QuestionKind::AllThatApply && tally.correct > 0) {
        m_report.add({line, Severity::Warning,
                      say("в Moodle у вопроса с «??» нет правила «всё или ничего»: каждый отмеченный правильный ответ "
                          "даст свою долю балла, а отмеченный неправильный отнимет весь балл",
                          "Moodle has no all-or-nothing rule for a question with \"??\": each right answer ticked "
                          "earns its share of the point, and a wrong one ticked takes the whole point away"),
                      FindingScope::MoodleBankLoss});
    }
    if (kind == QuestionKind::AllThatApply && tally.correct > 0) {
        m_report.add({line, Severity::Warning,
                      say("в Canvas у вопроса с «??» нет правила «всё или ничего»: каждый отмеченный правильный ответ "
                          "даст свою долю балла, а каждый отмеченный неправильный отнимет одну такую долю (но не "
                          "ниже нуля)",
                          "Canvas has no all-or-nothing rule for a question with \"??\": each right answer ticked "
                          "earns its share of the point, and each wrong one ticked takes one such share away (never "
                          "below nothing)"),
                      FindingScope::CanvasLoss});
    }
    if (kind == QuestionKind::AllThatApply) {
        return;
    }
    if (tally.correct == 0) {
        addExportLoss(line, say("у вопроса с выбором нет правильного ответа: платформа примет его, но балла за него не "
                                "даст ни один ответ; поставьте «+» в начале строки правильного ответа",
                                "the choice question has no correct answer: the platform takes it, but no answer "
                                "earns its point; put \"+\" at the start of the correct answer's line"));
    } else if (tally.correct == tally.answers && kind == QuestionKind::Choice) {
        addExportLoss(line, say("все ответы вопроса отмечены как правильные: на платформе, как и на странице, балл "
                                "даст любой выбор; добавьте неправильный ответ",
                                "every answer of the question is marked correct: on the platform, as on the page, "
                                "any choice earns the point; add a wrong answer"));
    }
}

// A question's scoring lines that could not be judged before its last answer.
void QuestionRules::settleCorrectAnswers()
{
    if (m_answers == 1 && m_hasCorrect) {
        // One answer marked "+" is a typed or number question, which only the modern page asks.
        const bool number = m_shape.shape().kind() == QuestionKind::Number;
        const std::string kind =
            number ? say("это вопрос с ответом-числом", "this is a question with a number for its answer")
                   : say("это вопрос с вводом ответа", "this is a question with a typed answer");
        addClassicError(
            m_runs.front().firstLine,
            kind + say(", а такие вопросы задаёт только современная страница; на классической одна кнопка не образует "
                       "группу, и страница никогда не покажет счёт; включите современную страницу: в окне меню «Тест» "
                       "→ «Современная страница», в командной строке --page modern; или добавьте к вопросу ещё хотя бы "
                       "один ответ",
                       ", which only the modern page asks; on the classic page one button makes no group, so the page "
                       "never shows a score; turn the modern page on: in the window menu \"Test\" → \"Modern page\", "
                       "on the command line --page modern; or add at least one more answer to the question"));
        return;
    }
    if (m_pending.empty()) {
        return;
    }
    const bool russian = m_language == Language::Russian;
    const std::string question = str(m_questionLine);
    const std::string cause =
        russian ? "ответы вопроса в строке " + question +
                      " нумеруются дальше ответов над ним; вставьте пустую строку перед строкой " + question
                : "the answers of the question in line " + question +
                      " are numbered on from the answers above it; insert an empty line before line " + question;
    for (const Pending& answer : m_pending) {
        if (answer.index >= m_answers) {
            addClassicError(
                answer.line,
                say("этот правильный ответ указывает на кнопку, которой на странице нет, и страница никогда не "
                    "покажет счёт: ",
                    "this correct answer points at a button that is not on the page, so the page never shows a "
                    "score: ") +
                    cause);
        } else {
            const std::string other = str(answerLine(answer.index));
            addClassicError(answer.line,
                            (russian ? "страница засчитает не этот ответ, а ответ в строке " + other + ": "
                                     : "the page counts not this answer but the one in line " + other + ": ") +
                                cause);
        }
    }
}

Number QuestionRules::answerLine(Number place) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), place,
                                        [](Number p, const Run& run) { return p < run.firstPlace; });
    const Run& run = *std::prev(after);
    return run.firstLine + (place - run.firstPlace);
}

// What would give a pupil another test than the teacher meant: a pool that cannot give its number,
// a section that holds no question, a text to read drawn like a question.
void QuestionRules::checkSections()
{
    m_sections.fileEnd({});
    for (const Section& section : m_sections.map().sections) {
        const std::string count = std::to_string(section.count);
        if (section.count == 0) {
            addModern(section.lineNumber, Severity::Warning,
                      say("под этой строкой нет ни одного вопроса до следующей строки «*», оценок или конца файла, "
                          "так что она ничего не делает; уберите её или поставьте перед вопросами",
                          "no question follows this line before the next \"*\" line, the score bands or the end of "
                          "the file, so it does nothing; remove it or put it before the questions"));
            continue;
        }
        if (section.kind != SectionKind::Pool) {
            continue;
        }
        if (section.draw == 0 || section.drawTooLong || section.draw > section.count) {
            addModern(section.lineNumber, Severity::Error,
                      section.draw == 0
                          ? say("пул из 0 вопросов: ученик не получит ни одного из них; напишите после «*», сколько "
                                "вопросов пула давать каждому, например «*2»",
                                "a pool of 0 questions: no pupil gets any of them; write after \"*\" how many of the "
                                "pool's questions each pupil gets, such as \"*2\"")
                          : say("пул просит больше вопросов, чем в нём есть: каждый ученик получит все вопросы "
                                "пула, а не столько, сколько написано; вопросов в пуле: ",
                                "the pool asks for more questions than it holds: each pupil gets all of them, not "
                                "the number written; questions in the pool: ") +
                                count);
        } else if (section.draw == section.count) {
            addModern(section.lineNumber, Severity::Note,
                      say("пул отдаёт каждому ученику все свои вопросы; чтобы вопросы шли в разном порядке, "
                          "включите «Перемешивать вопросы» (--shuffle-questions)",
                          "the pool gives each pupil all of its questions; for them to come in another order, turn on "
                          "\"Shuffle questions\" (--shuffle-questions)"));
        }
        for (std::uint64_t q = section.first; q < section.first + section.count; ++q) {
            if (q < m_answerless.size() && m_answerless[q]) {
                addModern(section.lineNumber, Severity::Warning,
                          say("в пуле есть вопрос без ответов: его вытянут как любой другой, и ученик может "
                              "получить текст без вопросов к нему; текст и его вопросы держите вместе в группе "
                              "(«*Текст 1»), а не в пуле; вопрос ",
                              "the pool holds a question without answers: it is drawn like any other, so a pupil "
                              "may get a text without its questions; keep a text and its questions together in a "
                              "group (\"*Text 1\"), not a pool; question ") +
                              std::to_string(q));
                break;
            }
        }
    }
}

void QuestionRules::finish()
{
    closeQuestion();
    checkSections();
    if (m_titleEmpty && m_textOnLine2 && m_report.questions > 0) {
        add(1, Severity::Error,
            say("первая строка пуста, а название теста стоит во второй: первая строка файла всегда становится "
                "названием, так что у теста не будет названия, а вторая строка станет лишним ответом; удалите "
                "пустую первую строку",
                "line 1 is empty and the test's title is on line 2: the first line of a file is always the title, "
                "so the test has none and line 2 becomes a stray answer; delete the empty first line"));
    }
    if (m_report.questions == 0) {
        add(1, Severity::Warning,
            say("в файле нет ни одного вопроса; вопрос — это строка, которая начинается с «?»",
                "the file has no question; a question is a line that begins with \"?\""));
    } else if (m_scoreLines == 0) {
        add(1, Severity::Warning,
            say("в файле нет оценок, и под тестом не будет итогов; добавьте строки, которые начинаются с «=», "
                "например «=0-1: попробуйте ещё раз»",
                "the file has no score bands, so nothing is shown under the test; add lines that begin with \"=\", "
                "such as \"=0-1: try again\""));
    } else if (m_bandsAreNumbers && !m_bands.empty()) {
        // A pupil's highest score counts of a pool only the questions drawn, so with pools the classic
        // page, which shows every question, and the modern one have bands of their own to fill.
        Number drawnMost = m_scored;
        const std::vector<Section>& sections = m_sections.map().sections;
        for (std::size_t at = 0; at < m_poolScored.size(); ++at) {
            drawnMost -= m_poolScored[at] - std::min<Number>(sections[at].draw, m_poolScored[at]);
        }
        if (drawnMost == m_scored) {
            checkBands(m_bands, m_scored, m_language, m_report);
        } else {
            checkBands(m_bands, m_scored, m_language, m_report, FindingScope::ClassicNumbering);
            checkBands(m_bands, drawnMost, m_language, m_report, FindingScope::ModernPage);
        }
    }
}

} // namespace orbelin::check
