#include "Checker.h"

#include "QuestionFile.h"
#include "TextFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace orbelin {

namespace {

using Number = std::uint64_t;

std::string str(Number n)
{
    return std::to_string(n);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool hasHighByte(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// "5", "5 и 8", "5, 8 и 11".
std::string listOf(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += i + 1 == items.size() ? " и " : ", ";
        }
        text += items[i];
    }
    return text;
}

// A score band written as a number or a range before a colon: "3:", "0-2:", "0 – 2:".
struct Band
{
    Number low = 0;
    Number high = 0;
    Number line = 0;
};

std::optional<Number> takeNumber(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    Number value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) {
        value = value * 10 + static_cast<Number>(text[i] - '0');
        ++i;
    }
    return i == start ? std::nullopt : std::optional<Number>(value);
}

void skipBlanks(std::string_view text, std::size_t& i)
{
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
}

bool takeDash(std::string_view text, std::size_t& i)
{
    // ASCII, then the en and em dashes in UTF-8 and in Windows-1251.
    for (std::string_view dash : {"-", "\xE2\x80\x93", "\xE2\x80\x94", "\x96", "\x97"}) {
        if (text.substr(i).starts_with(dash)) {
            i += dash.size();
            return true;
        }
    }
    return false;
}

std::optional<Band> parseBand(std::string_view text)
{
    std::size_t i = 0;
    skipBlanks(text, i);
    const std::optional<Number> low = takeNumber(text, i);
    if (!low) {
        return std::nullopt;
    }
    std::optional<Number> high = low;
    skipBlanks(text, i);
    if (takeDash(text, i)) {
        skipBlanks(text, i);
        high = takeNumber(text, i);
        if (!high) {
            return std::nullopt;
        }
        skipBlanks(text, i);
    }
    if (i == text.size() || text[i] != ':') {
        return std::nullopt;
    }
    return Band{std::min(*low, *high), std::max(*low, *high), 0};
}

// Notices a file whose non-ASCII lines are partly UTF-8 and partly something else.
class EncodingMix
{
public:
    // The first line that disagrees with the first non-ASCII line, with a note on it; once per file.
    std::optional<Finding> feed(Number line, std::string_view text)
    {
        if (m_reported || !hasHighByte(text)) {
            return std::nullopt;
        }
        Utf8Detector detector;
        detector.feed(text);
        const bool utf8 = detector.isUtf8();
        if (m_firstLine == 0) {
            m_firstLine = line;
            m_firstIsUtf8 = utf8;
            return std::nullopt;
        }
        if (utf8 == m_firstIsUtf8) {
            return std::nullopt;
        }
        m_reported = true;
        const std::string first = str(m_firstLine);
        const std::string what =
            utf8 ? "эта строка записана в UTF-8, а строка " + first + " — в другой кодировке (вероятно, Windows-1251)"
                 : "эта строка записана не в UTF-8, а строка " + first + " — в UTF-8";
        return Finding{line, Severity::Note,
                       what + ": в одном файле смешаны две кодировки, и на странице часть текста будет искажена; "
                              "сохраните весь файл в одной кодировке"};
    }

private:
    Number m_firstLine = 0;
    bool m_firstIsUtf8 = false;
    bool m_reported = false;
};

} // namespace

// Follows the classified lines of one reading pass, a question at a time.
class LineChecker
{
public:
    explicit LineChecker(CheckReport& report) : m_report(report) {}

    void title(std::string_view title);
    void take(const QuestionLine& line, std::string_view whole);
    void finish();

private:
    // Answers on consecutive lines: a question of any length, or a whole file of answers, takes a few runs.
    struct Run
    {
        Number firstLine = 0;
        Number firstPlace = 0; // 0 for the question's first answer
    };
    // A correct answer whose scoring line points past it, settled once the question's length is known.
    struct Pending
    {
        Number line = 0;
        Number index = 0;
    };
    static constexpr std::size_t NamedSeparators = 5;

    void add(Number line, Severity severity, std::string message)
    {
        m_report.add({line, severity, std::move(message)});
    }

    void checkSeparator(const QuestionLine& line, std::string_view whole);
    void checkAnswer(const QuestionLine& line, std::string_view whole);
    void checkBlankBeforeMarker(const QuestionLine& line, std::string_view whole);
    void checkCorrectAnswer(const QuestionLine& line, Number place);
    void checkScore(const QuestionLine& line);
    void closeQuestion();
    void checkQuestionShape();
    void settleCorrectAnswers();
    void checkBands();
    Number answerLine(Number place) const;

    CheckReport& m_report;
    EncodingMix m_encoding;
    // The current question; while m_questionLine is 0, the answers before the first question.
    Number m_questionLine = 0;
    Number m_answers = 0;
    bool m_hasCorrect = false;
    std::vector<Run> m_runs;
    std::vector<Pending> m_pending;
    Number m_separators = 0;               // separator lines after the question's first answer
    std::vector<Number> m_firstSeparators; // the first NamedSeparators of them
    // The score bands.
    Number m_scoreLines = 0;
    bool m_bandsAreNumbers = true;
    bool m_zeroScores = false; // an answer before the first question is marked correct
    std::vector<Band> m_bands;
};

void LineChecker::title(std::string_view title)
{
    if (auto note = m_encoding.feed(1, title)) {
        m_report.add(*note);
    }
    if (title.starts_with('?')) {
        add(1, Severity::Warning,
            "первая строка файла всегда становится названием теста, даже если начинается с «?», поэтому этот "
            "вопрос в тест не попадёт; добавьте в начало файла строку с названием теста");
    }
}

void LineChecker::take(const QuestionLine& line, std::string_view whole)
{
    if (auto note = m_encoding.feed(line.lineNumber, line.text)) {
        m_report.add(*note);
    }
    switch (line.kind) {
    case LineKind::Separator:
        checkSeparator(line, whole);
        break;
    case LineKind::Question:
        closeQuestion();
        m_questionLine = line.lineNumber;
        m_report.questions = line.question;
        break;
    case LineKind::Score:
        checkScore(line);
        break;
    case LineKind::CorrectAnswer:
    case LineKind::PlainAnswer:
        checkAnswer(line, whole);
        break;
    }
}

void LineChecker::checkSeparator(const QuestionLine& line, std::string_view whole)
{
    if (m_answers > 0 && m_separators++ < NamedSeparators) {
        m_firstSeparators.push_back(line.lineNumber);
    }
    if (whole.size() != 1 || isBlank(whole[0])) {
        return;
    }
    const char c = whole[0];
    if (c == '?' || c == '+' || c == '=') {
        add(line.lineNumber, Severity::Warning,
            std::string("одиночный знак «") + c +
                "» без текста считается пустой строкой и на страницу не попадёт; допишите после него текст или "
                "удалите строку");
        return;
    }
    const bool printable = c > ' ' && c < 0x7F;
    add(line.lineNumber, Severity::Warning,
        std::string("строка из одного символа") + (printable ? std::string(" «") + c + "»" : "") +
            " считается пустой: на странице её не будет, а нумерация ответов начнётся заново; если это ответ, "
            "допишите его хотя бы до двух символов, иначе удалите строку");
}

void LineChecker::checkAnswer(const QuestionLine& line, std::string_view whole)
{
    ++m_report.answers;
    const Number place = m_answers++;
    if (place == 0 || line.lineNumber != answerLine(place - 1) + 1) {
        m_runs.push_back({line.lineNumber, place});
    }
    if (line.kind == LineKind::CorrectAnswer) {
        m_hasCorrect = true;
        checkCorrectAnswer(line, place);
    } else {
        checkBlankBeforeMarker(line, whole);
    }
}

void LineChecker::checkBlankBeforeMarker(const QuestionLine& line, std::string_view whole)
{
    const std::size_t marker = whole.find_first_not_of(" \t");
    if (marker == 0 || marker == std::string_view::npos) {
        return;
    }
    const char c = whole[marker];
    const char* becomes = c == '+'   ? "неправильным ответом, а не правильным"
                          : c == '?' ? "ответом, а не вопросом"
                          : c == '=' ? "ответом, а не оценкой"
                                     : nullptr;
    if (!becomes) {
        return;
    }
    add(line.lineNumber, Severity::Warning,
        std::string("строка начинается с ") + (whole[0] == ' ' ? "пробела" : "табуляции") + ", а знак «" + c +
            "» действует, только когда стоит в строке первым, поэтому строка станет " + becomes +
            "; уберите всё, что стоит перед «" + c + "»");
}

// The page scores a correct answer by the button at its answer number minus one among the question's
// buttons; that is the answer itself only when the numbering restarted just before the question and
// not again among its answers.
void LineChecker::checkCorrectAnswer(const QuestionLine& line, Number place)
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
    if (m_separators > named.size()) {
        named.push_back("ещё " + str(m_separators - named.size()));
    }
    const bool one = m_separators == 1;
    add(line.lineNumber, Severity::Error,
        "страница засчитает не этот ответ, а ответ в строке " + str(answerLine(index)) + ": посреди ответов вопроса " +
            (one ? "строка " : "строки ") + listOf(named) +
            (one ? " считается пустой, и после неё" : " считаются пустыми, и после них") +
            " нумерация ответов начинается заново; " + (one ? "удалите эту строку" : "удалите эти строки"));
}

void LineChecker::checkScore(const QuestionLine& line)
{
    ++m_scoreLines;
    if (std::optional<Band> band = parseBand(line.text)) {
        band->line = line.lineNumber;
        m_bands.push_back(*band);
    } else {
        m_bandsAreNumbers = false;
    }
}

void LineChecker::closeQuestion()
{
    checkQuestionShape();
    settleCorrectAnswers();
    m_answers = 0;
    m_hasCorrect = false;
    m_runs.clear();
    m_pending.clear();
    m_separators = 0;
    m_firstSeparators.clear();
}

void LineChecker::checkQuestionShape()
{
    if (m_questionLine == 0) {
        m_zeroScores = m_hasCorrect;
        if (m_answers > 0) {
            add(m_runs.front().firstLine, Severity::Warning,
                "ответ стоит до первого вопроса, и на странице он окажется без вопроса; поставьте над ним строку "
                "вопроса, которая начинается с «?», или удалите его");
        }
    } else if (m_answers == 0) {
        add(m_questionLine, Severity::Warning, "у вопроса нет ни одного ответа; напишите ответы в строках под ним");
    } else if (!m_hasCorrect) {
        add(m_questionLine, Severity::Warning,
            "у вопроса нет правильного ответа, и балла за него не получить; поставьте «+» в начале строки "
            "правильного ответа");
    }
}

// A question's scoring lines that could not be judged before its last answer.
void LineChecker::settleCorrectAnswers()
{
    if (m_answers == 1 && m_hasCorrect) {
        add(m_runs.front().firstLine, Severity::Error,
            "это единственный ответ вопроса, а одна кнопка на странице не образует группу, и страница никогда не "
            "покажет счёт; добавьте к вопросу ещё хотя бы один ответ");
        return;
    }
    if (m_pending.empty()) {
        return;
    }
    const std::string question = str(m_questionLine);
    const std::string cause = "ответы вопроса в строке " + question +
                              " нумеруются дальше ответов над ним; вставьте пустую строку перед строкой " + question;
    for (const Pending& answer : m_pending) {
        if (answer.index >= m_answers) {
            add(answer.line, Severity::Error,
                "этот правильный ответ указывает на кнопку, которой на странице нет, и страница никогда не покажет "
                "счёт: " +
                    cause);
        } else {
            add(answer.line, Severity::Error,
                "страница засчитает не этот ответ, а ответ в строке " + str(answerLine(answer.index)) + ": " + cause);
        }
    }
}

Number LineChecker::answerLine(Number place) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), place,
                                        [](Number p, const Run& run) { return p < run.firstPlace; });
    const Run& run = *std::prev(after);
    return run.firstLine + (place - run.firstPlace);
}

void LineChecker::finish()
{
    closeQuestion();
    if (m_report.questions == 0) {
        add(1, Severity::Warning, "в файле нет ни одного вопроса; вопрос — это строка, которая начинается с «?»");
    } else if (m_scoreLines == 0) {
        add(1, Severity::Warning,
            "в файле нет оценок, и под тестом не будет итогов; добавьте строки, которые начинаются с «=», например "
            "«=0-1: попробуйте ещё раз»");
    } else if (m_bandsAreNumbers) {
        checkBands();
    }
}

// Bands written as numbers should name every score from 0 to the number of questions, and nothing beyond.
void LineChecker::checkBands()
{
    // Answers before the first question form a group of their own, which scores like a question.
    const Number most = m_report.questions + (m_zeroScores ? 1 : 0);
    std::vector<Band> bands = m_bands;
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.low < b.low; });
    std::vector<std::string> missing;
    Number next = 0; // the lowest score not yet named
    for (const Band& band : bands) {
        if (band.low > next && next <= most) {
            const Number last = std::min(band.low - 1, most);
            missing.push_back(last == next ? str(next) : str(next) + "-" + str(last));
        }
        next = std::max(next, band.high + 1);
    }
    if (next <= most) {
        missing.push_back(next == most ? str(next) : str(next) + "-" + str(most));
    }
    if (!missing.empty()) {
        const bool one = missing.size() == 1 && missing.front().find('-') == std::string::npos;
        add(m_bands.front().line, Severity::Warning,
            "ни одна оценка не называет счёт " + listOf(missing) + ", а счёт бывает от 0 до " + str(most) +
                " (по баллу за вопрос); допишите " + (one ? "его" : "их") + " в строки с «=»");
    }
    for (const Band& band : m_bands) {
        if (band.high > most) {
            add(band.line, Severity::Warning,
                "оценка называет счёт " + str(band.high) + ", а наибольший счёт — " + str(most) +
                    " (по баллу за вопрос); исправьте числа");
        }
    }
}

namespace {

// What the bytes of the file hold beyond its lines: line ends, Ctrl-Z, NUL, a UTF-16 byte-order mark.
class ByteScan
{
public:
    void feed(std::string_view bytes);
    void report(CheckReport& report);

private:
    static constexpr char CR = '\r';
    static constexpr char LF = '\n';
    static constexpr char CtrlZ = '\x1a';

    void loneCrEnded()
    {
        if (m_loneCr++ == 0) {
            m_firstLoneCrLine = m_line - 1;
        }
    }

    Number m_offset = 0;
    std::array<unsigned char, 2> m_start{}; // the first two bytes, for a UTF-16 byte-order mark
    Number m_line = 1;
    bool m_afterCr = false;
    Number m_loneCr = 0;
    Number m_firstLoneCrLine = 0;
    Number m_loneLf = 0;
    Number m_firstLoneLfLine = 0;
    Number m_nuls = 0;
    Number m_firstNulLine = 0;
    Number m_ctrlZLine = 0;
    bool m_bytesAfterCtrlZ = false;
};

// The first byte below 0x1B from `p` on, or `last`: every byte the scan counts is one of them, and
// text has few, so eight bytes without one are passed over at once.
const char* nextControl(const char* p, const char* last)
{
    constexpr std::uint64_t Ones = 0x0101010101010101;
    for (;;) {
        while (last - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (((word - Ones * 0x1B) & ~word & (Ones * 0x80)) != 0) {
                break;
            }
            p += 8;
        }
        const char* stop = last - p >= 8 ? p + 8 : last;
        for (; p != stop; ++p) {
            if (static_cast<unsigned char>(*p) < 0x1B) {
                return p;
            }
        }
        if (p == last) {
            return p;
        }
    }
}

void ByteScan::feed(std::string_view bytes)
{
    if (bytes.empty()) {
        return;
    }
    if (m_ctrlZLine != 0) {
        m_bytesAfterCtrlZ = true;
    }
    for (std::size_t i = 0; i < bytes.size() && m_offset + i < 2; ++i) {
        m_start[m_offset + i] = static_cast<unsigned char>(bytes[i]);
    }
    m_offset += bytes.size();

    const char* p = bytes.data();
    const char* last = p + bytes.size();
    if (m_afterCr) {
        m_afterCr = false;
        if (*p == LF) {
            ++p;
        } else {
            loneCrEnded();
        }
    }
    while ((p = nextControl(p, last)) != last) {
        const char c = *p++;
        if (c == CR) {
            ++m_line;
            if (p == last) {
                m_afterCr = true; // the next buffer tells whether LF follows
            } else if (*p == LF) {
                ++p;
            } else {
                loneCrEnded();
            }
        } else if (c == LF) {
            if (m_loneLf++ == 0) {
                m_firstLoneLfLine = m_line;
            }
            ++m_line;
        } else if (c == '\0') {
            if (m_nuls++ == 0) {
                m_firstNulLine = m_line;
            }
        } else if (c == CtrlZ && m_ctrlZLine == 0) {
            m_ctrlZLine = m_line;
            m_bytesAfterCtrlZ = p != last;
        }
    }
}

void ByteScan::report(CheckReport& report)
{
    if (m_afterCr) {
        loneCrEnded();
    }
    auto add = [&](Number line, std::string message) { report.add({line, Severity::Note, std::move(message)}); };
    const bool utf16 =
        m_offset >= 2 && ((m_start[0] == 0xFF && m_start[1] == 0xFE) || (m_start[0] == 0xFE && m_start[1] == 0xFF));
    if (utf16) {
        // Every other byte is NUL, and the window's reading stops at the first of them.
        add(1, "файл сохранён в UTF-16 («Юникод»): окно Orbelin прочтёт из него лишь начало первой строки; сохраните "
               "файл в UTF-8 или в ANSI (Windows-1251)");
        return;
    }
    if (m_loneLf > 0) {
        add(m_firstLoneLfLine,
            "строка кончается одиночным LF, а не CR LF, как принято в Windows (таких строк в файле: " + str(m_loneLf) +
                "): Orbelin прочтёт файл верно, но программа, которая читает его как есть, увидит вместо этих строк "
                "одну длинную строку; сохраните файл с концами строк Windows (CR LF)");
    }
    if (m_loneCr > 0) {
        add(m_firstLoneCrLine,
            "строка кончается одиночным CR, а не CR LF, как принято в Windows (таких строк в файле: " + str(m_loneCr) +
                "): Orbelin прочтёт файл верно, но другие программы могут показать его одной строкой; сохраните "
                "файл с концами строк Windows (CR LF)");
    }
    if (m_nuls > 0) {
        add(m_firstNulLine, "в строке есть байт NUL (0x00; всего в файле: " + str(m_nuls) +
                                "): окно Orbelin обрывает текст на первом из них, и всё, что стоит дальше, в тест не "
                                "попадёт; удалите эти байты");
    }
    if (m_bytesAfterCtrlZ) {
        add(m_ctrlZLine, "символ Ctrl-Z (0x1A) обрывает текст: всё, что стоит после него, в тест не попадёт; "
                         "удалите этот символ");
    }
}

// The bytes of a file, a buffer at a time.
void scanBytes(FileSystem& fs, const std::string& path, ByteScan& scan)
{
    TextFile file = TextFile::openRead(path, fs);
    while (true) {
        const std::string_view bytes = file.readRaw();
        if (bytes.empty()) {
            break;
        }
        scan.feed(bytes);
    }
    file.close();
}

} // namespace

std::string_view severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    return "note";
}

void CheckReport::add(Finding finding)
{
    const auto severity = static_cast<std::size_t>(finding.severity);
    ++m_counts[severity];
    if (finding.severity == Severity::Error || m_shown[1] + m_shown[2] < MaxShown) {
        ++m_shown[severity];
        findings.push_back(std::move(finding));
    }
}

std::string formatFinding(std::string_view file, const Finding& finding)
{
    std::string text(file);
    text += ':';
    text += std::to_string(finding.line);
    text += ": ";
    text += severityName(finding.severity);
    text += ": ";
    text += finding.message;
    return text;
}

void sortFindings(CheckReport& report)
{
    std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.severity < b.severity;
    });
}

LineCheck::LineCheck() : m_checker(std::make_unique<LineChecker>(m_report)) {}

LineCheck::~LineCheck() = default;

void LineCheck::title(std::string_view title)
{
    m_checker->title(title);
}

void LineCheck::line(const QuestionLine& line, std::string_view whole)
{
    m_checker->take(line, whole);
}

CheckReport LineCheck::finish()
{
    m_checker->finish();
    sortFindings(m_report);
    return std::move(m_report);
}

CheckReport Checker::check(const std::string& path)
{
    LineCheck lines;
    QuestionPass pass(path, m_fs, LineEnds::AsLoaded);
    lines.title(pass.title());
    QuestionLine line;
    while (pass.next(line)) {
        lines.line(line, pass.line());
    }
    pass.close();
    CheckReport report = lines.finish();

    ByteScan bytes;
    scanBytes(m_fs, path, bytes);
    bytes.report(report);
    sortFindings(report);
    return report;
}

} // namespace orbelin
