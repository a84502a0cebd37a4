#pragma once

// What every output that writes a question file's text as UTF-8 shares: the text converted on the
// way into a page, from the facts of the whole file its first pass learns (read/FileFacts.h).

#include "convert/files/TextFile.h"
#include "convert/output/PageOut.h"
#include "convert/output/PictureData.h"
#include "convert/read/FileFacts.h"
#include "convert/read/QuestionKind.h"
#include "convert/read/QuestionPass.h"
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

} // namespace orbelin
