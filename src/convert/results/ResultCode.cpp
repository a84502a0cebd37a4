#include "convert/results/ResultCode.h"

#include "convert/read/QuestionKind.h"
#include "convert/text/Encoding.h"
#include "convert/text/PageHash.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace orbelin {

namespace {

constexpr std::uint64_t Version = 2;
constexpr unsigned VersionBits = 3;
constexpr unsigned SketchBits = SketchGroups * SketchGroupBits;
constexpr unsigned KeyBits = 4;
constexpr unsigned CheckBits = 27;
constexpr unsigned RightHashBits = 6;
constexpr unsigned WrongHashBits = 8;
constexpr unsigned KeptCountBits = 3;
constexpr std::string_view NumberSymbols = "0123456789.-";
constexpr unsigned GroupSize = 4;
constexpr std::string_view Alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The bits of a code, most significant first, one character each ('0' or '1'): the check value is
// made over this text, which the page's script builds the same way.
class BitWriter
{
public:
    void put(std::uint64_t value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;) {
            m_bits += ((value >> i) & 1) ? '1' : '0';
        }
    }
    void putCount(std::uint64_t value)
    {
        do {
            const std::uint64_t group = value & 7;
            value >>= 3;
            put(value ? 1 : 0, 1);
            put(group, 3);
        } while (value);
    }
    const std::string& bits() const { return m_bits; }

private:
    std::string m_bits;
};

class BitReader
{
public:
    explicit BitReader(std::string_view bits) : m_bits(bits) {}

    std::optional<std::uint64_t> take(unsigned bits)
    {
        if (bits > 64 || m_bits.size() - m_at < bits) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (unsigned i = 0; i < bits; ++i) {
            value = (value << 1) | (m_bits[m_at++] == '1' ? 1 : 0);
        }
        return value;
    }
    std::optional<std::uint64_t> takeCount()
    {
        std::uint64_t value = 0;
        for (unsigned shift = 0; shift < 63; shift += 3) {
            const auto more = take(1);
            const auto group = take(3);
            if (!more || !group) {
                return std::nullopt;
            }
            value |= *group << shift;
            if (*more == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
    std::size_t at() const { return m_at; }
    std::string_view rest() const { return m_bits.substr(m_at); }

private:
    std::string_view m_bits;
    std::size_t m_at = 0;
};

unsigned bitsToHold(std::uint64_t largest)
{
    unsigned bits = 0;
    while (bits < 64 && (largest >> bits) != 0) {
        ++bits;
    }
    return bits;
}

std::uint64_t checkValue(const CodeTest& test, std::string_view pupil, std::string_view bits)
{
    std::string text = test.identity.shapeText();
    text += '/';
    text += pupilKey(pupil);
    text += '/';
    text += bits;
    return pageHash(text) >> (32 - CheckBits);
}

std::uint32_t low(std::uint32_t value, unsigned bits)
{
    return value & ((1u << bits) - 1);
}

// A kept character of a wrong typed answer, 6 bits: a Cyrillic or Latin small letter, a blank, "-",
// ".", "," or "'"; -1 for any other, where the kept text ends.
int keptIndex(char32_t c)
{
    if (c >= 0x430 && c <= 0x44F) {
        return static_cast<int>(c - 0x430);
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<int>(32 + c - 'a');
    }
    const std::u32string_view more = U" -.,'";
    const std::size_t at = more.find(c);
    return at == std::u32string_view::npos ? -1 : static_cast<int>(58 + at);
}

char32_t keptCharacter(std::uint64_t index)
{
    return index < 32   ? static_cast<char32_t>(0x430 + index)
           : index < 58 ? static_cast<char32_t>('a' + index - 32)
                        : U" -.,'"[index - 58];
}

void writeTyped(BitWriter& out, const CodedAnswer& answer)
{
    const bool given = answer.given || !answer.typed.empty();
    out.put(given ? 1 : 0, 1);
    if (!given) {
        return;
    }
    out.put(answer.typedRight ? 1 : 0, 1);
    // A cut text as read is folded already and may end in a blank, which folding again would drop.
    const std::string folded = answer.typedCut ? answer.typed : foldedAnswer(answer.typed);
    if (answer.typedRight) {
        out.put(answer.typed.empty() ? answer.typedHash : typedAnswerHash(folded, true), RightHashBits);
        return;
    }
    std::vector<int> kept;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < folded.size(); ++characters) {
        const DecodedCharacter c = decodeUtf8(folded, at);
        const int index = keptIndex(c.codePoint);
        if (index >= 0 && kept.size() == characters && kept.size() < KeptTypedCharacters) {
            kept.push_back(index);
        }
        at += c.length;
    }
    // A cut text has lost what its hash was made of: the hash it came with stands.
    const bool cut = answer.typedCut || kept.size() < characters;
    out.put(cut ? 1 : 0, 1);
    out.put(kept.size(), KeptCountBits);
    for (const int index : kept) {
        out.put(static_cast<std::uint64_t>(index), 6);
    }
    if (cut) {
        out.put(answer.typedCut ? answer.typedHash : typedAnswerHash(folded, false), WrongHashBits);
    }
}

void writeNumber(BitWriter& out, const CodedAnswer& answer)
{
    std::string symbols;
    for (const char c : answer.typed) {
        if (NumberSymbols.find(c) != std::string_view::npos) {
            symbols += c;
        }
    }
    out.putCount(symbols.size());
    for (const char c : symbols) {
        out.put(NumberSymbols.find(c), 4);
    }
}

void writeAnswer(BitWriter& out, const AnswerSlot& slot, const CodedAnswer& answer)
{
    switch (slot.kind) {
    case AnswerSlot::Kind::Choice:
        out.put(answer.choice <= slot.answers ? answer.choice : 0, bitsToHold(slot.answers));
        break;
    case AnswerSlot::Kind::AllThatApply:
        for (std::uint64_t a = slot.answers; a-- > 0;) {
            out.put(a < answer.ticks.size() && answer.ticks[a] ? 1 : 0, 1);
        }
        break;
    case AnswerSlot::Kind::Typed:
        writeTyped(out, answer);
        break;
    case AnswerSlot::Kind::Number:
        writeNumber(out, answer);
        break;
    case AnswerSlot::Kind::None:
        break;
    }
}

std::optional<CodedAnswer> readTyped(BitReader& in)
{
    CodedAnswer answer;
    const auto given = in.take(1);
    if (!given) {
        return std::nullopt;
    }
    answer.given = *given == 1;
    if (!answer.given) {
        return answer;
    }
    const auto right = in.take(1);
    if (!right) {
        return std::nullopt;
    }
    answer.typedRight = *right == 1;
    if (answer.typedRight) {
        const auto hash = in.take(RightHashBits);
        if (!hash) {
            return std::nullopt;
        }
        answer.typedHash = static_cast<std::uint32_t>(*hash);
        return answer;
    }
    const auto cut = in.take(1);
    const auto size = in.take(KeptCountBits);
    if (!cut || !size || *size * 6 > in.rest().size()) {
        return std::nullopt;
    }
    answer.typedCut = *cut == 1;
    for (std::uint64_t i = 0; i < *size; ++i) {
        const std::uint64_t index = *in.take(6);
        if (index > 62) {
            return std::nullopt;
        }
        appendUtf8(keptCharacter(index), answer.typed);
    }
    if (answer.typedCut) {
        const auto hash = in.take(WrongHashBits);
        if (!hash) {
            return std::nullopt;
        }
        answer.typedHash = static_cast<std::uint32_t>(*hash);
    }
    return answer;
}

std::optional<CodedAnswer> readNumber(BitReader& in)
{
    CodedAnswer answer;
    const auto size = in.takeCount();
    if (!size || *size > in.rest().size() / 4) {
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < *size; ++i) {
        const auto symbol = in.take(4);
        if (*symbol >= NumberSymbols.size()) {
            return std::nullopt;
        }
        answer.typed += NumberSymbols[*symbol];
    }
    answer.given = *size > 0;
    return answer;
}

std::optional<CodedAnswer> readAnswer(BitReader& in, const AnswerSlot& slot)
{
    CodedAnswer answer;
    switch (slot.kind) {
    case AnswerSlot::Kind::Choice: {
        const auto choice = in.take(bitsToHold(slot.answers));
        if (!choice || *choice > slot.answers) {
            return std::nullopt;
        }
        answer.choice = *choice;
        break;
    }
    case AnswerSlot::Kind::AllThatApply: {
        if (in.rest().size() < slot.answers) {
            return std::nullopt;
        }
        answer.ticks.assign(slot.answers, false);
        for (std::uint64_t a = slot.answers; a-- > 0;) {
            answer.ticks[a] = *in.take(1) == 1;
        }
        break;
    }
    case AnswerSlot::Kind::Typed:
        return readTyped(in);
    case AnswerSlot::Kind::Number:
        return readNumber(in);
    case AnswerSlot::Kind::None:
        break;
    }
    return answer;
}

std::uint32_t poolCount(const std::vector<AnswerSlot>& slots)
{
    std::uint32_t pools = 0;
    for (const AnswerSlot& slot : slots) {
        pools = std::max(pools, slot.pool);
    }
    return pools;
}

std::string characters(std::string bits)
{
    bits.append((5 - bits.size() % 5) % 5, '0');
    std::string code;
    for (std::size_t at = 0; at < bits.size(); at += 5) {
        if (at > 0 && (at / 5) % GroupSize == 0) {
            code += '-';
        }
        code += Alphabet[std::stoul(bits.substr(at, 5), nullptr, 2)];
    }
    return code;
}

// The code's bits, or none when it holds a character no code has.
std::optional<std::string> bitsOf(std::string_view code)
{
    std::string bits;
    for (char c : code) {
        if (c == '-' || c == ' ' || c == '\t') {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
        c = c == 'O' ? '0' : c == 'I' || c == 'L' ? '1' : c;
        const std::size_t value = Alphabet.find(c);
        if (value == std::string_view::npos) {
            return std::nullopt;
        }
        for (int i = 4; i >= 0; --i) {
            bits += ((value >> i) & 1) ? '1' : '0';
        }
    }
    return bits;
}

} // namespace

std::string pupilKey(std::string_view name)
{
    std::string key;
    bool blank = false;
    for (const char c : name) {
        if (c == ' ' || c == '\t') {
            blank = !key.empty();
            continue;
        }
        if (blank) {
            key += ' ';
            blank = false;
        }
        key += c;
    }
    return key;
}

std::uint32_t typedAnswerHash(std::string_view folded, bool right)
{
    return pageHash(folded) >> (32 - (right ? RightHashBits : WrongHashBits));
}

std::string resultCode(const CodeTest& test, std::string_view pupil, const std::vector<AnswerSlot>& slots,
                       const CodedResult& result)
{
    BitWriter out;
    out.put(Version, VersionBits);
    out.put(low(test.identity.shape, ShapeBits), ShapeBits);
    out.put(test.identity.sketch, SketchBits);
    out.put(low(test.key, KeyBits), KeyBits);
    out.putCount(result.attempt);
    const std::uint32_t pools = poolCount(slots);
    for (std::uint32_t pool = 1; pool <= pools; ++pool) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].pool == pool) {
                out.put(i >= result.drawn.size() || result.drawn[i] ? 1 : 0, 1);
            }
        }
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (pools == 0 || i >= result.drawn.size() || result.drawn[i]) {
            writeAnswer(out, slots[i], i < result.answers.size() ? result.answers[i] : CodedAnswer{});
        }
    }
    const std::uint64_t check = checkValue(test, pupil, out.bits());
    out.put(check, CheckBits);
    return characters(out.bits());
}

std::optional<std::uint32_t> codeShapeBits(std::string_view code)
{
    const std::optional<std::string> bits = bitsOf(code);
    if (!bits) {
        return std::nullopt;
    }
    BitReader in(*bits);
    const auto version = in.take(VersionBits);
    const auto shape = in.take(ShapeBits);
    if (!version || *version != Version || !shape) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*shape);
}

ReadCode readResultCode(std::string_view code, const CodeTest& test, std::string_view pupil,
                        const std::vector<AnswerSlot>& slots)
{
    const std::optional<std::string> bits = bitsOf(code);
    if (!bits) {
        return {CodeProblem::Unreadable, {}};
    }
    BitReader in(*bits);
    const auto version = in.take(VersionBits);
    const auto shape = in.take(ShapeBits);
    const auto sketch = in.take(SketchBits);
    const auto key = in.take(KeyBits);
    if (!version || !shape || !sketch || !key) {
        return {CodeProblem::Unreadable, {}};
    }
    if (*version != Version || !test.identity.sketchFits(static_cast<std::uint32_t>(*sketch))) {
        return {CodeProblem::AnotherTest, {}};
    }
    if (*shape != low(test.identity.shape, ShapeBits)) {
        return {CodeProblem::ShapeChanged, {}};
    }
    ReadCode read;
    read.keyChanged = *key != low(test.key, KeyBits);
    const auto attempt = in.takeCount();
    if (!attempt) {
        return {CodeProblem::Unreadable, {}};
    }
    read.result.attempt = *attempt;
    const std::uint32_t pools = poolCount(slots);
    if (pools > 0) {
        read.result.drawn.assign(slots.size(), true);
    }
    for (std::uint32_t pool = 1; pool <= pools; ++pool) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].pool != pool) {
                continue;
            }
            const auto drawn = in.take(1);
            if (!drawn) {
                return {CodeProblem::Unreadable, {}};
            }
            read.result.drawn[i] = *drawn == 1;
        }
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const AnswerSlot& slot = slots[i];
        if (!read.result.asked(i)) {
            read.result.answers.emplace_back();
            continue;
        }
        const auto answer = readAnswer(in, slot);
        if (!answer) {
            return {CodeProblem::Mistyped, {}};
        }
        read.result.answers.push_back(*answer);
    }
    const std::size_t payload = in.at();
    const auto check = in.take(CheckBits);
    // What is left is the padding to a whole character: fewer than five zero bits.
    if (!check || in.rest().size() >= 5 || in.rest().find('1') != std::string_view::npos) {
        return {CodeProblem::Mistyped, {}};
    }
    if (*check != checkValue(test, pupil, std::string_view(*bits).substr(0, payload))) {
        return {CodeProblem::Mistyped, {}};
    }
    return read;
}

} // namespace orbelin
