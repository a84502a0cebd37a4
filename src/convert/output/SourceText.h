#pragma once

// What every output that writes a question file's text as UTF-8 shares: the facts of the whole file
// its first pass learns (read/FileFacts.h), and the text converted on the way into a page.

#include "convert/files/TextFile.h"
#include "convert/output/PageOut.h"
#include "convert/output/PictureData.h"
#include "convert/read/FileFacts.h"
#include "convert/read/QuestionFile.h"
#include "convert/read/QuestionKind.h"
#include "convert/read/Sections.h"
#include "convert/text/ByteSearch.h"
#include "convert/text/Encoding.h"
#include "convert/text/Escaping.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

inline std::string decimal(std::uint64_t n)
{
    char digits[20];
    return {digits, std::to_chars(digits, digits + sizeof digits, n).ptr};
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

// A block of fixed lines, each ending with CR LF like every other line of the page.
inline void writeLines(PageOut page, std::string_view block)
{
    while (!block.empty()) {
        const std::size_t end = block.find('\n');
        page.writeLine(block.substr(0, end));
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    }
}

// A question file's text as UTF-8 written to a page as it comes (see Utf8Text).
class TextOut
{
public:
    TextOut(PageOut page, const FileFacts& facts) : m_page(page), m_text(facts) {}
    // Converts only, for append(): the caller writes.
    explicit TextOut(const FileFacts& facts) : m_text(facts) {}

    // A title from its first byte on; `plain` leaves the tags out.
    void beginTitle(bool plain) { m_text.beginTitle(plain); }
    void endTitle() { m_text.endTitle(); }

    void write(std::string_view raw) { m_page->write(m_text.converted(raw)); }
    // Appends what write() would write.
    void append(std::string_view raw, std::string& out) { m_text.append(raw, out); }

private:
    std::optional<PageOut> m_page; // none: converts only
    Utf8Text m_text;
};

// A Moodle category path takes "/" between levels; a slash of the title's own is doubled.
inline void appendCategory(std::string_view text, std::string& out)
{
    for (const char c : text) {
        out += c;
        if (c == '/') {
            out += '/';
        }
    }
}

} // namespace orbelin
