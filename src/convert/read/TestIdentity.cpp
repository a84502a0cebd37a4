/*
 * Reduces a test's questions to a shape hash and a short sketch of their wording, and compares
 * sketches. WordingHash makes each question's wording value, IdentityBuilder takes the questions
 * in order through add(), and identity() reads the hashes gathered so far.
 */
#include "convert/read/TestIdentity.h"

#include "convert/text/Encoding.h"
#include "convert/text/PageHash.h"

namespace orbelin {

namespace {

// Letters and digits: ASCII's, and every character from Latin-1's letters up that is no punctuation,
// symbol or space of Unicode's general blocks.
bool isWordCharacter(char32_t c)
{
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) &&
           c != 0xFEFF;
}

char shapeLetter(QuestionKind kind)
{
    switch (kind) {
    case QuestionKind::AllThatApply:
        return 'a';
    case QuestionKind::Typed:
        return 't';
    case QuestionKind::Number:
        return 'n';
    case QuestionKind::Choice:
        break;
    }
    return 'c';
}

std::string hex8(std::uint32_t value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = Digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

} // namespace

void WordingHash::folded(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const DecodedCharacter c = decodeUtf8(bytes, at);
        // Skipped characters leave no trace, so "re-do" and "redo" hash alike.
        if (c.codePoint != DecodedCharacter::Malformed && isWordCharacter(c.codePoint)) {
            m_hash.feed(bytes.substr(at, c.length));
        }
        at += c.length;
    }
}

std::uint32_t WordingHash::value()
{
    // The folder must end before the hash is read, so that anything it passes to folded() at its
    // end still counts.
    m_folder.end();
    return m_hash.value();
}

std::string TestIdentity::shapeText() const
{
    return hex8(shape);
}

bool TestIdentity::sketchFits(std::uint32_t codeSketch) const
{
    unsigned differ = 0;
    for (unsigned g = 0; g < SketchGroups; ++g) {
        const unsigned shift = g * SketchGroupBits;
        const std::uint32_t mask = (1u << SketchGroupBits) - 1;
        differ += ((sketch >> shift) & mask) != ((codeSketch >> shift) & mask) ? 1 : 0;
    }
    // With fewer than four worded questions some group is empty, and then no difference is
    // forgiven. With four or more, 0x1234 fits 0x1934 but not 0x1935.
    return differ == 0 || (differ == 1 && worded >= SketchGroups);
}

void IdentityBuilder::add(const QuestionPrint& q)
{
    // A choice question with 4 answers in pool 2 adds "c4p2," to the shape, one with nothing to
    // answer "-,".
    m_shape.feed(q.answers == 0 ? std::string("-") : shapeLetter(q.kind) + std::to_string(q.answers));
    if (q.pool > 0) {
        m_shape.feed("p" + std::to_string(q.pool)); // a code's pool bits follow the pools
    }
    m_shape.feed(",");
    // The first question counts in the shape but not in the sketch; the second goes to group 0,
    // the sixth there again.
    if (m_questions > 0) {
        m_groups[(m_questions - 1) % SketchGroups].feed(hex8(q.wording) + ",");
    }
    ++m_questions;
}

TestIdentity IdentityBuilder::identity() const
{
    TestIdentity identity;
    identity.shape = m_shape.value();
    identity.worded = m_questions > 0 ? m_questions - 1 : 0;
    for (unsigned g = 0; g < SketchGroups; ++g) {
        // The low four bits of each group's hash, shifted in from the right: groups giving 1, 2, 3
        // and 4 make 0x1234.
        identity.sketch = (identity.sketch << SketchGroupBits) | (m_groups[g].value() & ((1u << SketchGroupBits) - 1));
    }
    return identity;
}

TestIdentity identityOf(const std::vector<QuestionPrint>& questions)
{
    IdentityBuilder builder;
    for (const QuestionPrint& q : questions) {
        builder.add(q);
    }
    return builder.identity();
}

} // namespace orbelin
