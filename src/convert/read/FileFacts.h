#pragma once

// What a first pass learns of a whole question file before anything is written (its encoding, its
// language, the salt of its hashes, the title's shape), and its text as UTF-8 on the way: shared by
// the outputs and the class's results.

#include "convert/read/QuestionPass.h"
#include "convert/read/Sections.h"
#include "convert/text/ByteSearch.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin {

inline std::string hex(std::uint64_t value, int digits)
{
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    }
    return text;
}

// A title as the browser's tab shows it, the teacher's tags left out, fed a byte at a time.
class TagSkipper
{
public:
    // Whether the byte shows: it stands outside every tag and is no tag's bracket.
    bool shows(char c)
    {
        if (c == '<') {
            m_inTag = true;
            return false;
        }
        if (c == '>' && m_inTag) {
            m_inTag = false;
            return false;
        }
        return !m_inTag;
    }

private:
    bool m_inTag = false;
};

// Whether a title shows nothing, on the page and in the browser's tab, fed a byte at a time.
class TitleShape
{
public:
    void feed(char c)
    {
        const bool blank = c == ' ' || c == '\t';
        m_blank = m_blank && blank;
        if (m_tags.shows(c)) {
            m_tabBlank = m_tabBlank && blank;
        }
    }
    bool blank() const { return m_blank; }
    bool tabBlank() const { return m_tabBlank; }

private:
    bool m_blank = true;
    bool m_tabBlank = true;
    TagSkipper m_tags;
};

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// What the first pass learns about the whole file before the page's first byte is written.
struct FileFacts
{
    bool utf8 = false;
    bool cyrillic = false;
    std::string salt;
    // A byte-order mark the editor put in front of a UTF-8 file, which the page leaves out.
    bool skipMark = false;
    bool titleBlank = false;
    bool tabTitleBlank = false;
    // A "!" line: the page brings what shows explanations.
    bool explained = false;
};

// The first pass: the encoding, the language, the salt and the title's shape, from every byte.
class FactsReader : public LineConsumer
{
public:
    void title() override { m_inTitle = true; }
    void line(const QuestionLine& line) override
    {
        m_inTitle = false;
        m_explained = m_explained || line.mark == LineMark::Explanation;
        feed(line.marker);
    }
    void text(std::string_view piece) override
    {
        feed(piece);
        if (!m_inTitle) {
            return;
        }
        // Both shapes are kept, with and without the first three bytes: whether those are a mark
        // to leave out is known only once the whole file is known to be UTF-8.
        for (const char c : piece) {
            m_whole.feed(c);
            if (m_titleBytes++ >= Utf8Mark.size()) {
                m_afterMark.feed(c);
            }
        }
    }
    void lineEnd(const LineFacts&) override { m_digest.feed("\n"); }
    void fileEnd(const ByteFacts& facts) override { m_bytes = facts; }

    FileFacts facts() const
    {
        FileFacts facts;
        facts.utf8 = m_bytes.utf8;
        facts.cyrillic = facts.utf8 ? m_cyrillicUtf8 : m_cyrillic1251;
        facts.salt = hex(m_digest.value(), 16);
        facts.skipMark = facts.utf8 && m_bytes.byteOrderMark == ByteOrderMark::Utf8;
        const TitleShape& shape = facts.skipMark ? m_afterMark : m_whole;
        facts.titleBlank = shape.blank();
        facts.tabTitleBlank = shape.tabBlank();
        facts.explained = m_explained;
        return facts;
    }

private:
    void feed(std::string_view bytes)
    {
        m_digest.feed(bytes);
        const char* const last = bytes.data() + bytes.size();
        for (const char* p = findHighByte(bytes.data(), last); p != last; p = findHighByte(p + 1, last)) {
            const auto byte = static_cast<unsigned char>(*p);
            m_cyrillic1251 = m_cyrillic1251 || isWindows1251Cyrillic(byte);
            m_cyrillicUtf8 = m_cyrillicUtf8 || (byte >= 0xD0 && byte <= 0xD3); // leads of U+0400..U+04FF
        }
    }

    PassDigest m_digest; // every byte of the question file: the salt changes with the test
    bool m_cyrillic1251 = false;
    bool m_cyrillicUtf8 = false;
    bool m_inTitle = false;
    bool m_explained = false;
    std::uint64_t m_titleBytes = 0;
    TitleShape m_whole;
    TitleShape m_afterMark;
    ByteFacts m_bytes;
};

// A question file's text as UTF-8, a piece at a time: Windows-1251 files are converted, UTF-8 ones
// pass as they are. The byte-order mark of a UTF-8 file is left out, and so are the teacher's tags
// where asked (the browser's tab shows the title as plain text).
class Utf8Text
{
public:
    explicit Utf8Text(const FileFacts& facts) : m_utf8(facts.utf8), m_skipMark(facts.skipMark) {}

    // A title from its first byte on; `plain` leaves the tags out.
    void beginTitle(bool plain)
    {
        m_titleBytes = 0;
        m_plain = plain;
        m_tags = {};
        m_inTitle = true;
    }
    void endTitle()
    {
        m_inTitle = false;
        m_plain = false;
    }

    // The piece converted; valid until the next call.
    std::string_view converted(std::string_view raw);
    void append(std::string_view raw, std::string& out) { out += converted(raw); }

private:
    bool m_utf8;
    bool m_skipMark;
    bool m_inTitle = false;
    bool m_plain = false;
    TagSkipper m_tags;
    std::uint64_t m_titleBytes = 0;
    std::string m_converted;
    std::string m_untagged;
};

inline std::string_view Utf8Text::converted(std::string_view raw)
{
    if (m_inTitle && m_skipMark && m_titleBytes < Utf8Mark.size()) {
        const std::size_t skipped = std::min(raw.size(), static_cast<std::size_t>(Utf8Mark.size() - m_titleBytes));
        m_titleBytes += skipped;
        raw.remove_prefix(skipped);
    }
    if (m_plain) {
        m_untagged.clear();
        for (const char c : raw) {
            if (m_tags.shows(c)) {
                m_untagged += c;
            }
        }
        raw = m_untagged;
    }
    if (m_utf8) {
        return raw;
    }
    m_converted.clear();
    appendWindows1251AsUtf8(raw, m_converted);
    return m_converted;
}

// The first pass of the outputs that write each question by its kind: the facts, and which questions
// form a group or a pool (each question's shape comes from the pass kept one question ahead).
class FactsAndSectionsReader : public FactsReader
{
public:
    void line(const QuestionLine& line) override
    {
        FactsReader::line(line);
        m_sections.line(line);
    }
    void text(std::string_view piece) override
    {
        FactsReader::text(piece);
        m_sections.text(piece);
    }
    void lineEnd(const LineFacts& facts) override
    {
        FactsReader::lineEnd(facts);
        m_sections.lineEnd(facts);
    }
    void fileEnd(const ByteFacts& facts) override
    {
        FactsReader::fileEnd(facts);
        m_sections.fileEnd(facts);
    }
    // Which questions form a group or a pool.
    const SectionMap& sections() const { return m_sections.map(); }

private:
    SectionList m_sections;
};

} // namespace orbelin
