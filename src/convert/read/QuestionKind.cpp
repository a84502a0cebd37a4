/*
 * Derives a question's kind from its lines and brings typed answers into comparable form. For each
 * line the shape reader needs line(), then text(), then lineEnd(): it counts the answers, gathers
 * the first one's text, and tries it as a number when the line ends. The shape list saves that
 * shape whenever the next question begins, and once more at the file's end. Folding is a separate
 * path, which decodes UTF-8 byte by byte, splits at "|" and passes each variant on piece by piece.
 */
#include "convert/read/QuestionKind.h"

#include "convert/text/Encoding.h"

namespace orbelin {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void skipBlanks(std::string_view text, std::size_t& i)
{
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
}

// A number at `i` in billionths: digits, then a comma or a dot and digits, at most nine on either side.
std::optional<std::int64_t> readNumber(std::string_view text, std::size_t& i, bool signed_)
{
    // A tolerance is read with signed_ false, so "3 ± -1" is no number answer.
    const bool negative = signed_ && i < text.size() && text[i] == '-';
    i += negative ? 1 : 0;
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // Leading zeros count as digits too, so ten digits fail whatever their value.
        if (++wholeDigits > 9) {
            return std::nullopt;
        }
        whole = whole * 10 + (text[i] - '0');
    }
    if (wholeDigits == 0) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    // The separator is taken only with a digit behind it. In "1820..1825" the first dot therefore
    // stays unread, and the caller can find the "..".
    if (i + 1 < text.size() && (text[i] == ',' || text[i] == '.') && isDigit(text[i + 1])) {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            if (++fractionDigits > 9) {
                return std::nullopt;
            }
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Scales the fraction to nine places: for "3,14", 14 has two digits and gains seven zeros,
    // making 140000000 and a value of 3140000000.
    for (int k = fractionDigits; k < 9; ++k) {
        fraction *= 10;
    }
    const std::int64_t value = whole * Billion + fraction;
    // The sign goes on after the sum, so "-3,5" gives -3500000000 and not -3 plus a half.
    return negative ? -value : value;
}

// The plus-minus sign's length at the start of `rest`, 0 for none.
std::size_t plusMinus(std::string_view rest)
{
    // In UTF-8 the sign takes two bytes, in Windows-1251 one; the caller skips as many as are
    // returned.
    if (rest.starts_with("\xC2\xB1") || rest.starts_with("+-")) {
        return 2;
    }
    return rest.starts_with("\xB1") ? 1 : 0;
}

// What a second number needs to follow: blanks, the number, blanks, the end.
std::optional<std::int64_t> lastNumber(std::string_view text, std::size_t i, bool signed_)
{
    skipBlanks(text, i);
    const std::optional<std::int64_t> value = readNumber(text, i, signed_);
    skipBlanks(text, i);
    // Anything left over rejects the whole answer, so "1..2 kg" is not a range.
    return i == text.size() ? value : std::nullopt;
}

bool isTypedBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0;
}

// The ranges leave out 0xD7, the multiplication sign, and 0x3A2, which is no letter. "Ё" (0x401)
// first becomes 0x451 and then 0x435, so the last step must follow the shift for both cases to
// meet in "е".
char32_t foldCase(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        c += 0x20;
    } else if (c >= 0x400 && c <= 0x40F) {
        c += 0x50;
    }
    return c == 0x451 ? 0x435 : c; // ё as е
}

std::size_t sequenceLength(unsigned char lead)
{
    return lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF8 ? 4 : 1;
}

char32_t decodeSequence(std::string_view bytes)
{
    if (bytes.size() == 1) {
        return static_cast<unsigned char>(bytes[0]);
    }
    // The mask drops the lead byte's length bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // D0 81 gives 0x10, then 0x10 << 6 | 0x01 = 0x401.
    char32_t c = static_cast<unsigned char>(bytes[0]) & (0x7F >> bytes.size());
    for (std::size_t k = 1; k < bytes.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
    }
    return c;
}

// Larger than anything decodeSequence() can return, so it cannot be mistaken for a character.
constexpr char32_t NoCodePoint = 0xFFFFFFFF;

} // namespace

std::optional<NumberAnswer> readNumberAnswer(std::string_view text)
{
    std::size_t i = 0;
    skipBlanks(text, i);
    const std::optional<std::int64_t> value = readNumber(text, i, true);
    if (!value) {
        return std::nullopt;
    }
    skipBlanks(text, i);
    if (i == text.size()) {
        return NumberAnswer{*value, *value};
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("..")) {
        const std::optional<std::int64_t> high = lastNumber(text, i + 2, true);
        if (!high) {
            return std::nullopt;
        }
        // The bounds are swapped when written backwards, so low <= high holds for every range.
        return *high < *value ? NumberAnswer{*high, *value, true} : NumberAnswer{*value, *high};
    }
    const std::size_t sign = plusMinus(rest);
    const std::optional<std::int64_t> tolerance = sign > 0 ? lastNumber(text, i + sign, false) : std::nullopt;
    // "3,14 ± 0,01" gives 3130000000 to 3150000000. The tolerance has no sign, so low stays at or
    // below high.
    return tolerance ? std::optional(NumberAnswer{*value - *tolerance, *value + *tolerance, false, true})
                     : std::nullopt;
}

std::string decimalText(std::int64_t billionths)
{
    // Negating as unsigned is defined even for the smallest int64, whose magnitude does not fit
    // the signed type.
    const std::uint64_t magnitude =
        billionths < 0 ? 0 - static_cast<std::uint64_t>(billionths) : static_cast<std::uint64_t>(billionths);
    std::string text = billionths < 0 ? "-" : "";
    text += std::to_string(magnitude / Billion);
    if (const std::uint64_t fraction = magnitude % Billion) {
        std::string digits = std::to_string(fraction);
        // Puts back the zeros to_string() drops: a fraction of 50000000 becomes "050000000", then
        // "05" once the trailing zeros go.
        digits.insert(0, 9 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.' + digits;
    }
    return text;
}

QuestionKind QuestionShape::kind() const
{
    if (allThatApply) {
        return QuestionKind::AllThatApply;
    }
    if (tally.answers == 1 && tally.correct == 1) {
        return number ? QuestionKind::Number : QuestionKind::Typed;
    }
    return QuestionKind::Choice;
}

void QuestionShapeReader::line(const QuestionLine& line)
{
    // Score and separator lines leave it so, and text() then ignores what they hand on.
    m_reading = Reading::Nothing;
    if (line.kind == LineKind::Question) {
        // Wipes the previous question's shape, so whoever wants it must copy it before passing
        // this line in.
        m_shape = {};
        m_reading = Reading::QuestionStart;
        return;
    }
    if (!isAnswer(line.kind)) {
        return;
    }
    ++m_shape.tally.answers;
    m_shape.tally.correct += line.kind == LineKind::CorrectAnswer ? 1 : 0;
    if (m_shape.tally.answers == 1) {
        m_reading = Reading::FirstAnswer;
        m_text.clear();
        m_long = false;
        m_variantHasText = false;
    }
}

void QuestionShapeReader::text(std::string_view piece)
{
    if (m_reading == Reading::QuestionStart) {
        m_shape.allThatApply = piece.front() == '?';
        m_reading = Reading::Nothing;
    }
    if (m_reading != Reading::FirstAnswer) {
        return;
    }
    for (const char c : piece) {
        if (c == '|') {
            // m_variantHasText lasts across pieces, as a variant may be split between them. In "a|
            // |b" the second "|" finds it false.
            m_shape.emptyVariant = m_shape.emptyVariant || !m_variantHasText;
            m_variantHasText = false;
        } else if (!isBlank(c) && c != '\n') {
            m_variantHasText = true;
            m_shape.anyVariant = true;
        }
    }
    // Once set it stays set, or a short piece could be appended after a dropped one and the gap be
    // read as a number.
    m_long = m_long || m_text.size() + piece.size() > MaxNumberText;
    if (!m_long) {
        m_text += piece;
    }
}

void QuestionShapeReader::lineEnd()
{
    if (m_reading == Reading::FirstAnswer) {
        // No "|" follows the last variant, so its check waits for the line's end.
        m_shape.emptyVariant = m_shape.emptyVariant || !m_variantHasText;
        m_shape.number = m_long ? std::nullopt : readNumberAnswer(m_text);
    }
    m_reading = Reading::Nothing;
}

void QuestionShapeList::line(const QuestionLine& line)
{
    if (line.kind == LineKind::Question) {
        // Saved before the reader resets. The first question saves the answers above it as entry
        // 0, so question n lands at index n, and three questions give four shapes.
        m_shapes.push_back(m_reader.shape());
    }
    m_reader.line(line);
}

void TypedAnswerFolder::feed(std::string_view utf8)
{
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        // A byte that cannot continue the open sequence ends it early; the byte itself is then
        // handled below as the start of something new.
        if (!m_sequence.empty() && (b & 0xC0) != 0x80) {
            take(NoCodePoint, m_sequence); // a broken sequence passes as it came
            m_sequence.clear();
        }
        if (m_sequence.empty()) {
            if (byte == '|') {
                m_out.variantEnd();
                m_started = false;
                m_space = false;
                continue;
            }
            m_sequenceLength = sequenceLength(b);
        }
        m_sequence += byte;
        // An ASCII byte completes at once; a longer sequence may wait in m_sequence for the next
        // feed() call.
        if (m_sequence.size() == m_sequenceLength) {
            take(decodeSequence(m_sequence), m_sequence);
            m_sequence.clear();
        }
    }
}

// The last variant ends here, so a text with two "|" reports three variants. The reset leaves the
// folder ready for another text.
void TypedAnswerFolder::end()
{
    if (!m_sequence.empty()) {
        take(NoCodePoint, m_sequence);
        m_sequence.clear();
    }
    m_out.variantEnd();
    m_started = false;
    m_space = false;
}

void TypedAnswerFolder::take(char32_t c, std::string_view bytes)
{
    if (isTypedBlank(c)) {
        // A blank is only remembered, and only after some text: leading ones vanish, runs become
        // one space, and trailing ones are never written. "  a   B " comes out as "a" and " b".
        m_space = m_started;
        return;
    }
    std::string out = m_space ? " " : "";
    m_space = false;
    m_started = true;
    if (c == NoCodePoint) {
        out += bytes;
    } else {
        appendUtf8(m_letters ? foldCase(c) : c, out);
    }
    m_out.folded(out);
}

std::vector<std::string> foldedVariants(std::string_view utf8, Folding folding)
{
    struct Collect : FoldedVariants
    {
        std::vector<std::string> variants{""};
        void folded(std::string_view bytes) override { variants.back() += bytes; }
        void variantEnd() override { variants.emplace_back(); }
    } collect;
    TypedAnswerFolder folder(collect, folding);
    folder.feed(utf8);
    folder.end();
    // variantEnd() opens a new string each time, so one too many is left after end(): "a|b"
    // collects "a", "b" and "". An empty text still gives one empty variant.
    collect.variants.pop_back();
    return collect.variants;
}

} // namespace orbelin
