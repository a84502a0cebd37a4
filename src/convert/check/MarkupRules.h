#pragma once

// The teacher's markup: a title, question or answer is passed to the page as HTML, so a "<" meant
// as text, a tag left open or an element that hides the rest of the page spoils every line below
// it. Scanned a byte at a time with a small state of bounded size, since a line may be of any length.

#include "convert/check/CheckSupport.h"
#include "convert/read/QuestionPass.h"

#include <array>
#include <string>
#include <vector>

namespace orbelin::check {

class MarkupRules : public LineConsumer
{
public:
    MarkupRules(CheckReport& report, Language language) : m_report(report), m_language(language) {}

    void title() override { begin(1); }
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;

private:
    enum class State { Text, Open, CloseOpen, Name, Attributes, Value, Quoted, Declaration, Comment };
    // A tag's name, cut to a length no element name reaches.
    using Name = std::string;
    static constexpr std::size_t MaxName = 12;
    static constexpr std::size_t MaxOpen = 8;  // tags open at once that are followed
    static constexpr std::size_t MaxNamed = 3; // tags a finding names

    void begin(Number line);
    void take(char c);
    void name(char c);
    void attribute(char c);
    void endAttribute();
    void endTag();
    void close(const Name& tag);
    void report();
    void warn(std::string message) { m_report.add({m_line, Severity::Warning, std::move(message)}); }

    CheckReport& m_report;
    Language m_language;
    bool m_active = false;
    Number m_line = 0;
    State m_state = State::Text;
    // The tag being read.
    Name m_name;
    bool m_closing = false;
    Name m_attribute;
    bool m_hasAlt = false;
    char m_quote = 0;
    unsigned m_dashes = 0; // of "<!--", then of the "--" before a comment's ">"
    // The line so far.
    std::vector<Name> m_open;
    std::vector<Name> m_unopened;
    std::vector<Name> m_unclosed;
    Name m_hiding; // the first element that hides the rest of the page or the form
    bool m_imageWithoutAlt = false;
};

} // namespace orbelin::check
