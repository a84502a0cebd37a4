#pragma once

// A file whose non-ASCII lines are partly UTF-8 and partly something else.

#include "convert/check/CheckSupport.h"
#include "convert/read/QuestionPass.h"

#include <optional>

namespace orbelin::check {

class EncodingMix
{
public:
    explicit EncodingMix(Language language) : m_language(language) {}

    // Takes the facts of one line's text. The first line that disagrees with the first non-ASCII
    // line gets a note; once per file.
    std::optional<Finding> take(Number line, const LineFacts& facts);

private:
    Language m_language;
    Number m_firstLine = 0;
    bool m_firstIsUtf8 = false;
    bool m_reported = false;
};

} // namespace orbelin::check
