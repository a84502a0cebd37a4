/*
 * Answers small questions about what Moodle and XML can carry, each from the text or shape it is
 * given. All but XmlCharacters keep nothing between calls; that one may hold the last bytes of a
 * piece, so end has to follow the last append or they are lost.
 */
#include "convert/read/PlatformText.h"

#include <utility>

namespace orbelin {

bool moodleTakes(const QuestionShape& shape)
{
    switch (shape.kind()) {
    case QuestionKind::Choice:
        // A choice with one answer is one whose single answer is wrong, since kind() calls a
        // single right one typed or a number. A question with no answers passes.
        return shape.tally.answers != 1;
    case QuestionKind::AllThatApply:
        return shape.tally.answers != 1 && shape.tally.correct <= MoodleShares;
    case QuestionKind::Typed:
    case QuestionKind::Number:
        break;
    }
    return true;
}

std::string moodleLiteral(std::string_view variant)
{
    std::string literal;
    for (const char c : variant) {
        if (c == '*') {
            literal += '\\';
        }
        literal += c;
    }
    return literal;
}

bool holdsGiftStandIn(std::string_view text)
{
    static constexpr std::string_view standIns[] = {"&&058;", "&&035;", "&&061;", "&&123;",
                                                    "&&125;", "&&126;", "&&010",  GiftBackslashStandIn};
    if (text.find("&&") == std::string_view::npos) {
        return false;
    }
    for (const std::string_view standIn : standIns) {
        if (text.find(standIn) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::size_t> giftVariants(const std::vector<std::string>& variants)
{
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (!holdsGiftStandIn(variants[i])) {
            candidates.push_back(i);
        }
    }
    std::vector<std::size_t> carried;
    for (const std::size_t i : candidates) {
        if (candidates.size() == 1 || variants[i].find("->") == std::string::npos) {
            carried.push_back(i);
        }
    }
    if (carried.empty() && !candidates.empty()) {
        carried.push_back(candidates.front());
    }
    return carried;
}

bool holdsYo(std::string_view utf8)
{
    return utf8.find("\xD1\x91") != std::string_view::npos || utf8.find("\xD0\x81") != std::string_view::npos;
}

std::size_t XmlCharacters::append(std::string_view utf8, std::string* out)
{
    std::string joined;
    if (!m_held.empty()) {
        joined = std::exchange(m_held, {});
        joined += utf8;
        utf8 = joined;
    }
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Either byte pattern is held only at the end of a piece; with a third byte at hand the
        // character is judged at once.
        if (c == 0xEF && i + 2 >= utf8.size() && (i + 1 == utf8.size() || utf8[i + 1] == '\xBF')) {
            m_held = utf8.substr(i); // U+FFFE and U+FFFF begin so: the next piece says
            return replaced;
        }
        const bool nonCharacter = c == 0xEF && i + 2 < utf8.size() && utf8[i + 1] == '\xBF' &&
                                  (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF');
        if ((c < 0x20 && c != '\t') || nonCharacter) {
            ++replaced;
            if (out) {
                *out += "\xEF\xBF\xBD";
            }
            // The replacement stands for all three bytes, so the other two are skipped.
            i += nonCharacter ? 2 : 0;
        } else if (out) {
            *out += utf8[i];
        }
    }
    return replaced;
}

void XmlCharacters::end(std::string* out)
{
    if (out) {
        *out += m_held;
    }
    m_held.clear();
}

} // namespace orbelin
