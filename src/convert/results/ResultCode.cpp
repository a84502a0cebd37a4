#include "convert/results/ResultCode.h"

#include "convert/text/Encoding.h"
#include "convert/text/PageHash.h"

#include <charconv>
#include <optional>

namespace orbelin {

namespace {

constexpr std::uint64_t Version = 1;
constexpr unsigned VersionBits = 3;
constexpr unsigned FingerprintBits = 20;
constexpr unsigned CheckBits = 30;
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

std::uint64_t checkValue(std::string_view salt, std::string_view pupil, std::string_view bits)
{
    std::string text(salt);
    text += '/';
    text += pupilKey(pupil);
    text += '/';
    text += bits;
    return pageHash(text) >> (32 - CheckBits);
}

// The salt's first hexadecimal digits: the test a code belongs to.
std::uint64_t fingerprint(std::string_view salt)
{
    const std::string_view digits = salt.substr(0, FingerprintBits / 4);
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

void writeAnswer(BitWriter& out, const AnswerSlot& slot, const CodedAnswer& answer)
{
    switch (slot.kind) {
    case AnswerSlot::Kind::Choice:
        out.put(answer.choice <= slot.answers ? answer.choice : 0, bitsToHold(slot.answers));
        break;
    case AnswerSlot::Kind::AllThatApply:
        out.put(answer.choice, static_cast<unsigned>(slot.answers));
        break;
    case AnswerSlot::Kind::Typed:
        out.putCount(answer.typed.size());
        for (const char c : answer.typed) {
            out.put(static_cast<unsigned char>(c), 8);
        }
        break;
    case AnswerSlot::Kind::None:
        break;
    }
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
        const auto chosen = in.take(static_cast<unsigned>(slot.answers));
        if (!chosen) {
            return std::nullopt;
        }
        answer.choice = *chosen;
        break;
    }
    case AnswerSlot::Kind::Typed: {
        const auto size = in.takeCount();
        if (!size || *size > in.rest().size() / 8) {
            return std::nullopt;
        }
        for (std::uint64_t i = 0; i < *size; ++i) {
            answer.typed += static_cast<char>(*in.take(8));
        }
        if (!isValidUtf8(answer.typed)) {
            return std::nullopt;
        }
        break;
    }
    case AnswerSlot::Kind::None:
        break;
    }
    return answer;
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

std::string resultCode(std::string_view salt, std::string_view pupil, const std::vector<AnswerSlot>& slots,
                       const CodedResult& result)
{
    BitWriter out;
    out.put(Version, VersionBits);
    out.put(fingerprint(salt), FingerprintBits);
    out.putCount(result.attempt);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        writeAnswer(out, slots[i], i < result.answers.size() ? result.answers[i] : CodedAnswer{});
    }
    const std::uint64_t check = checkValue(salt, pupil, out.bits());
    out.put(check, CheckBits);
    return characters(out.bits());
}

ReadCode readResultCode(std::string_view code, std::string_view salt, std::string_view pupil,
                        const std::vector<AnswerSlot>& slots)
{
    const std::optional<std::string> bits = bitsOf(code);
    if (!bits) {
        return {CodeProblem::Unreadable, {}};
    }
    BitReader in(*bits);
    const auto version = in.take(VersionBits);
    const auto test = in.take(FingerprintBits);
    if (!version || !test) {
        return {CodeProblem::Unreadable, {}};
    }
    if (*version != Version || *test != fingerprint(salt)) {
        return {CodeProblem::AnotherTest, {}};
    }
    ReadCode read;
    const auto attempt = in.takeCount();
    if (!attempt) {
        return {CodeProblem::Unreadable, {}};
    }
    read.result.attempt = *attempt;
    for (const AnswerSlot& slot : slots) {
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
    if (*check != checkValue(salt, pupil, std::string_view(*bits).substr(0, payload))) {
        return {CodeProblem::Mistyped, {}};
    }
    return read;
}

} // namespace orbelin
