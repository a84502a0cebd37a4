#pragma once

// Which questions belong together, decided here once for every output: a "*" line between questions
// opens a group ("*Text 1": kept together and in order when the questions are shuffled) or a pool
// ("*5" or "*5 text": each pupil gets 5 of its questions), up to the next "*" line, the score bands
// or the end of the file; "**" closes the open one and opens none. The classic page shows these
// lines as answers all the same.

#include "convert/read/QuestionPass.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

enum class SectionKind { Group, Pool };

struct Section
{
    SectionKind kind = SectionKind::Group;
    std::uint64_t draw = 0;       // a pool's N: the questions each pupil gets
    bool drawTooLong = false;     // N has more digits than a count can hold
    std::uint64_t lineNumber = 0; // of its "*" line
    std::uint64_t first = 0;      // its first question's number; 0 when it has none
    std::uint64_t count = 0;      // its questions, from `first` on
    std::uint32_t pool = 0;       // a pool's place among the pools, from 1; 0 for a group
    std::string text;             // the line after "*" and a pool's number, blanks trimmed, in the file's bytes

    bool holds(std::uint64_t question) const { return count > 0 && question >= first && question < first + count; }
    // How many questions each pupil gets of it.
    std::uint64_t drawn() const { return kind == SectionKind::Pool ? draw : count; }
};

// What a "*" line says, from its text as the pass hands it (the "*" included).
enum class SectionLine { Group, Pool, Close };
SectionLine sectionLineOf(std::string_view text);

// Held by section, never by question: a section's questions follow one another, so a file of any
// number of questions costs only its "*" lines.
struct SectionMap
{
    std::vector<Section> sections;     // in the file's order
    std::vector<std::uint32_t> placed; // the sections that hold questions, by index: their questions in order
    std::uint64_t questions = 0;       // the last question's number

    // The section a question is in, or none; during a pass, of the questions read so far.
    const Section* sectionOf(std::uint64_t question) const;
    bool hasPools() const;
    // The pool a question is drawn from, from 1 in the file's order; 0 outside any pool (the result
    // code's layout).
    std::uint32_t poolOf(std::uint64_t question) const
    {
        const Section* section = sectionOf(question);
        return section ? section->pool : 0;
    }
};

// Follows a pass's lines and places every question: a "*" line opens its section at the next
// question, a score band closes the open one.
class SectionList : public LineConsumer
{
public:
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void fileEnd(const ByteFacts& facts) override;
    // Complete after the pass.
    const SectionMap& map() const { return m_map; }

private:
    static constexpr std::size_t MaxText = 200; // a name, cut where it gets longer

    SectionMap m_map;
    bool m_reading = false; // within a "*" line
    bool m_long = false;
    std::string m_text;
    std::uint64_t m_lineNumber = 0;
    std::uint32_t m_open = 0; // the open section's index + 1
    std::uint32_t m_pools = 0;
    std::uint64_t m_question = 0;
};

} // namespace orbelin
