#pragma once

// What the learning platforms make of the text of a question file's lines, for a check of an export:
// the characters XML cannot carry, a title Moodle names otherwise in GIFT, and the variants of a
// typed answer that a platform compares otherwise than the page or that GIFT cannot carry. The
// exports write by the same rules (read/PlatformText.h).

#include "convert/check/CheckSupport.h"
#include "convert/read/PlatformText.h"
#include "convert/read/QuestionKind.h"

#include <string>

namespace orbelin::check {

class PlatformRules : public LineConsumer
{
public:
    PlatformRules(CheckReport& report, Language language) : m_report(report), m_language(language) {}

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    // After the last line.
    void finish() { closeQuestion(); }

private:
    // A typed answer is a few words: a longer one is not looked into.
    static constexpr std::size_t MaxTypedAnswer = 64 * 1024;

    const char* say(const char* russian, const char* english) const
    {
        return orbelin::say(m_language, russian, english);
    }
    void closeQuestion();
    void checkVariants();

    CheckReport& m_report;
    Language m_language;
    Number m_line = 0;
    bool m_exported = false; // the line's text goes into the exports (no score line)
    bool m_inTitle = false;
    std::string m_titleTail;     // the title's last bytes, which may begin a stand-in
    bool m_titleStandIn = false; // the title holds Moodle's stand-in for a backslash
    XmlCharacters m_xml;
    std::size_t m_unsafe = 0;
    QuestionShapeReader m_shape;
    // The current question's first answer, in UTF-8, while it may be a typed answer.
    Number m_answerLine = 0;
    std::string m_answer;
    bool m_readingAnswer = false;
    bool m_answerLong = false;
};

} // namespace orbelin::check
