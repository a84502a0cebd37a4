/*
 * Tells what kind of question a run of lines makes, reads a typed answer as a number or range, and
 * folds typed answers to one form for comparing. QuestionShapeReader gathers a shape through line,
 * then text for its pieces, then lineEnd, which closes the first answer and tries it as a number;
 * QuestionShapesAhead keeps the last two complete shapes. Numbers are whole billionths throughout,
 * so no rounding comes in. TypedAnswerFolder takes UTF-8 in pieces split anywhere, sends each
 * character through its decoder or composer, and needs end to close the last variant.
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

// The length of a minus sign at the start of `rest`: "-", the Unicode minus or a dash (U+2010 to U+2015,
// in UTF-8 or Windows-1251's en and em dash), as people type a negative number; 0 for none.
std::size_t minusSign(std::string_view rest)
{
    if (rest.starts_with('-')) {
        return 1;
    }
    // The byte and both limits are plain char, so the range holds whether char is signed or not.
    if (rest.starts_with("\xE2\x88\x92") ||
        (rest.size() >= 3 && rest.starts_with("\xE2\x80") && rest[2] >= '\x90' && rest[2] <= '\x95')) {
        return 3;
    }
    return rest.starts_with('\x96') || rest.starts_with('\x97') ? 1 : 0;
}

// The length of a blank between digit groups at the start of `rest` ("12 500"): a space, a no-break
// space (UTF-8 or Windows-1251), a thin or a narrow no-break space; 0 for none.
std::size_t groupBlank(std::string_view rest)
{
    if (rest.starts_with(' ') || rest.starts_with('\xA0')) {
        return 1;
    }
    if (rest.starts_with("\xC2\xA0")) {
        return 2;
    }
    return rest.starts_with("\xE2\x80\x89") || rest.starts_with("\xE2\x80\xAF") ? 3 : 0;
}

// Whether three digits, and no fourth, follow at `i`.
bool threeDigits(std::string_view text, std::size_t i)
{
    // "12 500" has a group after the blank; "12 5000" has none, so its blank and digits are left
    // over and the text is no number.
    return i + 3 <= text.size() && isDigit(text[i]) && isDigit(text[i + 1]) && isDigit(text[i + 2]) &&
           (i + 3 == text.size() || !isDigit(text[i + 3]));
}

// The whole digits at `i` with the blanks of their groups left out ("1 000 000": one to three digits,
// then groups of three after a blank); `i` moves past them.
std::string wholeDigits(std::string_view text, std::size_t& i)
{
    std::string digits;
    while (i < text.size() && isDigit(text[i])) {
        digits += text[i++];
    }
    // Grouping starts from one to three digits: in "1234 567" reading stops after 1234.
    if (digits.empty() || digits.size() > 3) {
        return digits;
    }
    for (;;) {
        const std::size_t blank = groupBlank(text.substr(i));
        // The blank is not consumed here, so in "5 ..7" it is left for skipBlanks.
        if (blank == 0 || !threeDigits(text, i + blank)) {
            return digits;
        }
        digits += text.substr(i + blank, 3);
        i += blank + 3;
    }
}

// A number at `i` in billionths: whole digits (in groups or not), then a comma or a dot and digits,
// at most nine on either side.
std::optional<std::int64_t> readNumber(std::string_view text, std::size_t& i, bool signed_)
{
    const std::size_t sign = signed_ ? minusSign(text.substr(i)) : 0;
    const bool negative = sign > 0;
    i += sign;
    const std::string digits = wholeDigits(text, i);
    // Nine digits on either side keep the value under 10^18, so neither it nor a sum with a
    // tolerance can overflow 64 bits.
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    std::int64_t whole = 0;
    for (const char d : digits) {
        whole = whole * 10 + (d - '0');
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    // The separator counts only with a digit behind it. That leaves the ".." of "1..5" for the
    // range, and makes "5." no number.
    if (i + 1 < text.size() && (text[i] == ',' || text[i] == '.') && isDigit(text[i + 1])) {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            if (++fractionDigits > 9) {
                return std::nullopt;
            }
            fraction = fraction * 10 + (text[i] - '0');
        }
    }
    // Fills the fraction up to nine places: in "2,5" the 5 becomes 500000000, and the value is
    // 2500000000.
    for (int k = fractionDigits; k < 9; ++k) {
        fraction *= 10;
    }
    const std::int64_t value = whole * Billion + fraction;
    return negative ? -value : value;
}

// The plus-minus sign's length at the start of `rest`, 0 for none.
std::size_t plusMinus(std::string_view rest)
{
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
    // Anything left over refuses the number, so "5 ± 1 cm" is not read as a range.
    return i == text.size() ? value : std::nullopt;
}

bool isTypedBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that show nothing: a soft hyphen, zero-width spaces, a byte-order mark.
bool isInvisible(char32_t c)
{
    return c == 0xAD || c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

char32_t foldCase(char32_t c)
{
    // In these blocks the small letter stands 0x20 after the capital. The two exceptions are the
    // multiplication sign and an unassigned code point.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        c += 0x20;
    } else if (c >= 0x400 && c <= 0x40F) {
        // U+0401 becomes U+0451 here, which the last line then turns into U+0435, so capital and
        // small letters end up the same.
        c += 0x50;
    }
    return c == 0x451 ? 0x435 : c; // ё as е
}

std::size_t sequenceLength(unsigned char lead)
{
    // A byte that cannot lead a sequence has length 1, so feed does not wait for bytes that would
    // not belong to it.
    return lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF8 ? 4 : 1;
}

char32_t decodeSequence(std::string_view bytes)
{
    if (bytes.size() == 1) {
        return static_cast<unsigned char>(bytes[0]);
    }
    // The shift leaves the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. D1 91 gives 0x11, then 0x11 * 64 + 0x11 = 0x451.
    char32_t c = static_cast<unsigned char>(bytes[0]) & (0x7F >> bytes.size());
    for (std::size_t k = 1; k < bytes.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
    }
    return c;
}

// Four bytes decode to 0x1FFFFF at most, so no sequence can give this value.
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
        // A plain number is a range whose two ends are equal.
        return NumberAnswer{*value, *value};
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("..")) {
        const std::optional<std::int64_t> high = lastNumber(text, i + 2, true);
        if (!high) {
            return std::nullopt;
        }
        // "5..1" is taken as 1 to 5, with the third member set to tell that the ends were swapped.
        return *high < *value ? NumberAnswer{*high, *value, true} : NumberAnswer{*value, *high};
    }
    const std::size_t sign = plusMinus(rest);
    // The tolerance is read without a sign, so it cannot turn the range round. "5±0,1" gives
    // 4900000000 to 5100000000. With no plus-minus sign the text, such as "12 kg", is no number.
    const std::optional<std::int64_t> tolerance = sign > 0 ? lastNumber(text, i + sign, false) : std::nullopt;
    return tolerance ? std::optional(NumberAnswer{*value - *tolerance, *value + *tolerance, false, true})
                     : std::nullopt;
}

std::string decimalText(std::int64_t billionths)
{
    const std::uint64_t magnitude =
        billionths < 0 ? 0 - static_cast<std::uint64_t>(billionths) : static_cast<std::uint64_t>(billionths);
    std::string text = billionths < 0 ? "-" : "";
    text += std::to_string(magnitude / Billion);
    if (const std::uint64_t fraction = magnitude % Billion) {
        std::string digits = std::to_string(fraction);
        // Zeros in front must be put back before those at the end are cut: for 1050000000 the
        // fraction 50000000 becomes "050000000", then "05", and the text is "1.05".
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
    // A single answer that is marked wrong does not get here and stays a choice.
    if (tally.answers == 1 && tally.correct == 1) {
        return number ? QuestionKind::Number : QuestionKind::Typed;
    }
    return QuestionKind::Choice;
}

void QuestionShapeReader::line(const QuestionLine& line)
{
    // Text after a line that is neither a question nor a first answer is passed over.
    m_reading = Reading::Nothing;
    if (line.kind == LineKind::Question) {
        m_shape = {};
        m_reading = Reading::QuestionStart;
        return;
    }
    if (!countsAsAnswer(line)) {
        return;
    }
    ++m_shape.tally.answers;
    m_shape.tally.correct += line.kind == LineKind::CorrectAnswer ? 1 : 0;
    // Only the first answer's text is looked into, since it matters only when it is the sole one.
    // The shape itself was reset at the question line.
    if (m_shape.tally.answers == 1) {
        m_reading = Reading::FirstAnswer;
        m_text.clear();
        m_long = false;
        m_variantHasText = false;
        m_inTag = false;
        m_afterLess = false;
    }
}

void QuestionShapeReader::text(std::string_view piece)
{
    if (m_reading == Reading::QuestionStart) {
        // The first piece of a question has to hold at least one character; later pieces are not
        // asked.
        m_shape.allThatApply = piece.front() == '?';
        m_reading = Reading::Nothing;
    }
    if (m_reading != Reading::FirstAnswer) {
        return;
    }
    // What a variant shows: its tags show nothing (a picture in a typed answer cannot be typed).
    for (const char c : piece) {
        if (m_inTag) {
            m_inTag = c != '>';
            continue;
        }
        // Whether "<" opens a tag depends on the next character, which may come in the next piece,
        // so the question is kept in a member.
        if (m_afterLess) {
            m_afterLess = false;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' || c == '?') {
                m_inTag = true;
                continue;
            }
            // The character itself is still handled below, so in "<|" the bar ends a variant that
            // has text.
            m_variantHasText = true; // a "<" that starts no tag shows
            m_shape.anyVariant = true;
        }
        if (c == '<') {
            m_afterLess = true;
        } else if (c == '|') {
            // "a||b" has an empty variant between its bars. A "|" inside a tag never gets here and
            // separates nothing.
            m_shape.emptyVariant = m_shape.emptyVariant || !m_variantHasText;
            m_variantHasText = false;
        } else if (!isBlank(c) && c != '\n') {
            m_variantHasText = true;
            m_shape.anyVariant = true;
        }
    }
    // Past this length the text is no longer collected, so a long answer costs no memory and is
    // not tried as a number.
    m_long = m_long || m_text.size() + piece.size() > MaxNumberText;
    if (!m_long) {
        m_text += piece;
    }
}

void QuestionShapeReader::lineEnd()
{
    if (m_reading == Reading::FirstAnswer) {
        // A "<" as the last character starts no tag and so shows.
        m_variantHasText = m_variantHasText || m_afterLess;
        m_shape.anyVariant = m_shape.anyVariant || m_afterLess;
        // The last variant has no "|" behind it and is judged here.
        m_shape.emptyVariant = m_shape.emptyVariant || !m_variantHasText;
        m_shape.number = m_long ? std::nullopt : readNumberAnswer(m_text);
    }
    m_reading = Reading::Nothing;
}

void QuestionShapesAhead::line(const QuestionLine& line)
{
    if (line.kind == LineKind::Question) {
        // Must come before the reader sees the line, which resets the shape. The first question
        // line also stores one, of whatever came before it.
        completeOne();
    }
    m_reader.line(line);
}

void QuestionShapesAhead::completeOne()
{
    // The slots take turns, so the new shape overwrites the older of the two.
    m_kept[m_complete % 2] = m_reader.shape();
    ++m_complete;
}

const QuestionShape& QuestionShapesAhead::shape(std::uint64_t number) const
{
    static const QuestionShape none;
    // With five complete, numbers 3 and 4 are held, in slots 1 and 0; any other number gets an
    // empty shape. A reference into a slot shows another question once two more are complete.
    return number < m_complete && number + 2 >= m_complete ? m_kept[number % 2] : none;
}

TypedAnswerFolder::TypedAnswerFolder(FoldedVariants& out, Folding folding, Written written)
    : m_out(out), m_letters(folding == Folding::BlanksAndLetters), m_html(written == Written::Html)
{}

void TypedAnswerFolder::feed(std::string_view utf8)
{
    for (const char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        // A byte that does not continue the sequence breaks it; what was gathered goes out, and
        // this byte starts anew.
        if (!m_sequence.empty() && (b & 0xC0) != 0x80) {
            take(NoCodePoint, m_sequence); // a broken sequence passes as it came
            m_sequence.clear();
        }
        if (m_sequence.empty()) {
            // Tested on the byte as written, before the decoder, so just a literal bar separates
            // variants.
            if (byte == '|' && m_html) {
                endVariant();
                continue;
            }
            m_sequenceLength = sequenceLength(b);
        }
        m_sequence += byte;
        if (m_sequence.size() == m_sequenceLength) {
            character(decodeSequence(m_sequence));
            m_sequence.clear();
        }
    }
}

void TypedAnswerFolder::end()
{
    if (!m_sequence.empty()) {
        take(NoCodePoint, m_sequence);
        m_sequence.clear();
    }
    endVariant();
}

void TypedAnswerFolder::character(char32_t c)
{
    if (m_html) {
        m_decoder.feed(c);
    } else {
        m_composer.feed(c);
    }
}

void TypedAnswerFolder::endVariant()
{
    m_decoder.end();
    m_composer.end();
    m_out.variantEnd();
    // Reset after both ends, because a character they still bring out belongs to the variant being
    // closed.
    m_started = false;
    m_space = false;
}

void TypedAnswerFolder::take(char32_t c, std::string_view bytes)
{
    if (c == NoCodePoint) {
        m_composer.end(); // what came before the broken bytes stays before them
    }
    if (isTypedBlank(c)) {
        // A blank is only noted, and written before the next character that shows: "  a  b "
        // becomes "a b", with nothing before the first or after the last.
        m_space = m_started;
        return;
    }
    if (isInvisible(c)) {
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
        // Starts with one string because folded appends to the last. Each variant end opens
        // another, so after end() one too many is there, and it is dropped below.
        std::vector<std::string> variants{""};
        void folded(std::string_view bytes) override { variants.back() += bytes; }
        void variantEnd() override { variants.emplace_back(); }
    } collect;
    TypedAnswerFolder folder(collect, folding);
    folder.feed(utf8);
    folder.end();
    collect.variants.pop_back();
    return collect.variants;
}

std::string foldedAnswer(std::string_view utf8)
{
    struct Collect : FoldedVariants
    {
        std::string text;
        void folded(std::string_view bytes) override { text += bytes; }
        void variantEnd() override {}
    } collect;
    // In plain text "|" is a character like others, so the whole input is one variant and its end
    // needs no action.
    TypedAnswerFolder folder(collect, Folding::BlanksAndLetters, Written::Plain);
    folder.feed(utf8);
    folder.end();
    return collect.text;
}

} // namespace orbelin
