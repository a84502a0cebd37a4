#pragma once

// Text as a reader sees it: the teacher's HTML with its tags left out and its character references
// decoded, and Unicode's composed form (NFC), so that "е" followed by a combining diaeresis is the
// "ё" a keyboard types. Both work a character at a time, for text that comes in pieces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

class CodePointSink
{
public:
    virtual ~CodePointSink() = default;
    virtual void codePoint(char32_t c) = 0;
};

// HTML text to the characters it shows: a tag ("<" then a letter, "/", "!" or "?", up to ">") is
// left out; "&amp;", "&laquo;", "&#171;" and "&#xAB;" become their characters; anything else
// stands as written, as a browser shows a "<" or "&" that starts nothing.
class HtmlTextDecoder
{
public:
    explicit HtmlTextDecoder(CodePointSink& out) : m_out(out) {}
    void feed(char32_t c);
    // Ends the text: a "<" or a reference left open stands as written.
    void end();

private:
    enum class State { Text, AfterLess, InTag, Reference };
    void endReference(bool semicolon);

    CodePointSink& m_out;
    State m_state = State::Text;
    std::u32string m_reference; // after the "&"
};

// Characters to their composed form (NFC), passed on once nothing that follows can change them.
class Composer
{
public:
    explicit Composer(CodePointSink& out) : m_out(out) {}
    void feed(char32_t c);
    // Passes on what is held.
    void end();

private:
    void take(char32_t c);
    void flush();

    CodePointSink& m_out;
    std::vector<char32_t> m_held; // since the last character that nothing before it can join
};

// The canonical combining class of a character, 0 for a starter.
int combiningClass(char32_t c);

} // namespace orbelin
