/*
 * Builds a SectionMap from the lines of one pass. SectionList gathers the text of a "*" line
 * between line() and lineEnd(), which adds the section; line() then counts each later question
 * into the open one. Finding a question's section is a binary search, so it relies on questions
 * arriving in ascending order.
 */
#include "convert/read/Sections.h"

#include "convert/text/ByteSearch.h"

#include <algorithm>

namespace orbelin {

namespace {

constexpr std::size_t MaxDrawDigits = 9;

} // namespace

SectionLine sectionLineOf(std::string_view text)
{
    const std::string_view rest = text.substr(text.empty() ? 0 : 1);
    // Empty text also ends here as Close, so front() below has a character to read. A pool needs
    // its digit right after the "*": "*5" is a pool, "* 5" a group.
    if (std::all_of(rest.begin(), rest.end(), [](char c) { return c == '*' || isBlank(c); })) {
        return SectionLine::Close;
    }
    return rest.front() >= '0' && rest.front() <= '9' ? SectionLine::Pool : SectionLine::Group;
}

bool SectionMap::hasPools() const
{
    return std::any_of(sections.begin(), sections.end(), [](const Section& s) { return s.kind == SectionKind::Pool; });
}

const Section* SectionMap::sectionOf(std::uint64_t question) const
{
    // The last placed section that starts at or before the question.
    const auto after = std::upper_bound(placed.begin(), placed.end(), question,
                                        [this](std::uint64_t q, std::uint32_t at) { return q < sections[at].first; });
    if (after == placed.begin()) {
        return nullptr;
    }
    const Section& section = sections[*(after - 1)];
    return section.holds(question) ? &section : nullptr;
}

void SectionList::line(const QuestionLine& line)
{
    m_reading = false;
    if (line.kind == LineKind::Question) {
        m_question = line.question;
        m_map.questions = m_question;
        if (m_open != 0) {
            Section& section = m_map.sections[m_open - 1];
            // A section enters `placed` only with its first question: one without questions keeps
            // `first` at 0 and would break the order sectionOf() searches by.
            if (section.count++ == 0) {
                section.first = m_question;
                m_map.placed.push_back(m_open - 1);
            }
        }
    } else if (line.kind == LineKind::Score) {
        m_open = 0;
    } else if (line.mark == LineMark::Section) {
        m_reading = true;
        m_long = false;
        m_text.clear();
        m_lineNumber = line.lineNumber;
    }
}

void SectionList::text(std::string_view piece)
{
    if (!m_reading || m_long) {
        return;
    }
    // Room for the "*", nine digits, a blank and the name, 211 bytes in all. m_text never exceeds
    // that, so the subtraction cannot wrap.
    const std::size_t room = MaxText + MaxDrawDigits + 2 - m_text.size();
    m_long = piece.size() > room;
    m_text += piece.substr(0, room);
}

void SectionList::lineEnd(const LineFacts&)
{
    if (!m_reading) {
        return;
    }
    m_reading = false;
    const SectionLine kind = sectionLineOf(m_text);
    if (kind == SectionLine::Close) {
        m_open = 0;
        return;
    }
    Section section;
    section.lineNumber = m_lineNumber;
    std::string_view rest = std::string_view(m_text).substr(1);
    if (kind == SectionLine::Pool) {
        section.kind = SectionKind::Pool;
        section.pool = ++m_pools;
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
            ++digits;
        }
        // "*1234567890" gives a draw of 123456789 with drawTooLong set; the tenth digit is still
        // removed from the text.
        section.drawTooLong = digits > MaxDrawDigits;
        for (std::size_t i = 0; i < std::min(digits, MaxDrawDigits); ++i) {
            section.draw = section.draw * 10 + static_cast<std::uint64_t>(rest[i] - '0');
        }
        rest.remove_prefix(digits);
    }
    section.text = std::string(trimBlanks(rest).substr(0, MaxText));
    m_map.sections.push_back(std::move(section));
    // This also ends the section that was open before.
    m_open = static_cast<std::uint32_t>(m_map.sections.size());
}

void SectionList::fileEnd(const ByteFacts&)
{
    m_map.questions = m_question;
}

} // namespace orbelin
