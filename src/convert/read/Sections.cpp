#include "convert/read/Sections.h"

#include <algorithm>

namespace orbelin {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr std::size_t MaxDrawDigits = 9;

} // namespace

SectionLine sectionLineOf(std::string_view text)
{
    const std::string_view rest = text.substr(text.empty() ? 0 : 1);
    if (std::all_of(rest.begin(), rest.end(), [](char c) { return c == '*' || blank(c); })) {
        return SectionLine::Close;
    }
    return rest.front() >= '0' && rest.front() <= '9' ? SectionLine::Pool : SectionLine::Group;
}

bool SectionMap::hasPools() const
{
    return std::any_of(sections.begin(), sections.end(), [](const Section& s) { return s.kind == SectionKind::Pool; });
}

std::vector<std::uint32_t> SectionMap::poolOfQuestion() const
{
    std::vector<std::uint32_t> pools(ofQuestion.size(), 0);
    std::uint32_t pool = 0;
    for (const Section& section : sections) {
        if (section.kind != SectionKind::Pool) {
            continue;
        }
        ++pool;
        for (std::uint64_t q = section.first; q < section.first + section.count && q < pools.size(); ++q) {
            pools[q] = pool;
        }
    }
    return pools;
}

void SectionList::line(const QuestionLine& line)
{
    m_reading = false;
    if (line.kind == LineKind::Question) {
        m_question = line.question;
        m_map.ofQuestion.resize(m_question + 1, 0);
        if (m_open != 0) {
            Section& section = m_map.sections[m_open - 1];
            if (section.count++ == 0) {
                section.first = m_question;
            }
            m_map.ofQuestion[m_question] = m_open;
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
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
            ++digits;
        }
        section.drawTooLong = digits > MaxDrawDigits;
        for (std::size_t i = 0; i < std::min(digits, MaxDrawDigits); ++i) {
            section.draw = section.draw * 10 + static_cast<std::uint64_t>(rest[i] - '0');
        }
        rest.remove_prefix(digits);
    }
    section.text = std::string(trimmed(rest).substr(0, MaxText));
    m_map.sections.push_back(std::move(section));
    m_open = static_cast<std::uint32_t>(m_map.sections.size());
}

void SectionList::fileEnd(const ByteFacts&)
{
    m_map.ofQuestion.resize(m_question + 1, 0);
}

} // namespace orbelin
