#include "convert/read/SvgContent.h"

#include <array>
#include <string>

namespace orbelin {

namespace {

constexpr std::size_t None = std::string_view::npos;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = lower(c);
    }
    return out;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != None;
}

// The name after its namespace prefix: "xlink:href" is an href, "svg:script" a script.
std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == None ? name : name.substr(colon + 1);
}

// A character reference's character, ASCII only ('?' for any other): only schemes and names matter.
char referenced(std::string_view reference)
{
    static constexpr std::array<std::pair<std::string_view, char>, 5> Named{
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [name, c] : Named) {
        if (reference == name) {
            return c;
        }
    }
    if (reference.size() < 2 || reference[0] != '#') {
        return '?';
    }
    const bool hex = reference[1] == 'x';
    unsigned long code = 0;
    for (const char c : reference.substr(hex ? 2 : 1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0 || code > 0x10FFFF) {
            return '?';
        }
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    return code < 128 ? lower(static_cast<char>(code)) : '?';
}

// A value as a URL or style reads it: references replaced, blanks and controls dropped (a browser
// ignores a tab inside "java\tscript:").
std::string plainValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '&') {
            const std::size_t semicolon = value.find(';', i);
            if (semicolon != None) {
                c = referenced(value.substr(i + 1, semicolon - i - 1));
                i = semicolon;
            }
        }
        if (static_cast<unsigned char>(c) > ' ') {
            out += c;
        }
    }
    return out;
}

// Style text that fetches nothing: every url() names a part of the picture, no @import, and no
// escapes that could spell either.
bool styleIsInert(std::string_view style)
{
    if (contains(style, "@import") || contains(style, "\\") || contains(style, "expression(")) {
        return false;
    }
    for (std::size_t at = style.find("url("); at != None; at = style.find("url(", at + 4)) {
        std::size_t i = at + 4;
        while (i < style.size() && (style[i] == '"' || style[i] == '\'')) {
            ++i;
        }
        if (i >= style.size() || style[i] != '#') {
            return false;
        }
    }
    return true;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || c == '/' || c == '!' || c == '?';
}

// Text that an HTML reader would not take for markup either (a server may hand the file out as HTML).
bool holdsNoTag(std::string_view text)
{
    for (std::size_t at = text.find('<'); at != None; at = text.find('<', at + 1)) {
        if (at + 1 < text.size() && isLetter(text[at + 1])) {
            return false;
        }
    }
    return true;
}

// The XML declaration's encoding, when it names one, must keep ASCII where ASCII is.
bool readableEncoding(std::string_view declaration)
{
    const std::size_t at = declaration.find("encoding");
    if (at == None) {
        return true;
    }
    const std::string value = plainValue(declaration.substr(at + 8));
    static constexpr std::array<std::string_view, 8> Known{"=\"utf-8\"",      "='utf-8'",          "=\"us-ascii\"",
                                                           "=\"iso-8859-1\"", "=\"windows-1251\"", "=\"windows-1252\"",
                                                           "=\"koi8-r\"",     "=\"cp1251\""};
    for (const std::string_view known : Known) {
        if (value.starts_with(known)) {
            return true;
        }
    }
    return false;
}

bool attributeIsInert(std::string_view name, std::string_view rawValue)
{
    const std::string_view local = localName(name);
    if (local.starts_with("on")) {
        return false;
    }
    const std::string value = plainValue(rawValue);
    if (contains(value, "javascript:") || contains(value, "vbscript:") || !styleIsInert(value)) {
        return false;
    }
    if ((local == "href" || local == "src") && !value.empty() && value[0] != '#') {
        return false;
    }
    // An animation may set an href or a handler later: <set attributeName="href" to="...">.
    if (local == "attributename" && (localName(value) == "href" || localName(value).starts_with("on"))) {
        return false;
    }
    return true;
}

// One start tag from its "<" on, its element and attributes; `at` is moved past its ">".
bool tagIsInert(std::string_view text, std::size_t& at, bool& opensStyle)
{
    std::size_t i = at + 1;
    while (i < text.size() && !isSpace(text[i]) && text[i] != '>' && text[i] != '/') {
        ++i;
    }
    const std::string_view element = localName(text.substr(at + 1, i - at - 1));
    static constexpr std::array<std::string_view, 7> Active{"script", "foreignobject", "iframe",  "embed",
                                                            "object", "handler",       "listener"};
    for (const std::string_view active : Active) {
        if (element == active) {
            return false;
        }
    }
    bool selfClosed = false;
    while (true) {
        while (i < text.size() && (isSpace(text[i]) || text[i] == '/')) {
            selfClosed = text[i] == '/';
            ++i;
        }
        if (i >= text.size()) {
            return false; // cut off inside a tag: no reader agrees on what it means
        }
        if (text[i] == '>') {
            break;
        }
        selfClosed = false;
        const std::size_t nameBegin = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/') {
            ++i;
        }
        const std::string_view name = text.substr(nameBegin, i - nameBegin);
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        std::string_view value;
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && isSpace(text[i])) {
                ++i;
            }
            std::size_t end = i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                end = text.find(text[i], i + 1);
                if (end == None) {
                    return false;
                }
                value = text.substr(i + 1, end - i - 1);
                ++end;
            } else {
                while (end < text.size() && !isSpace(text[end]) && text[end] != '>') {
                    ++end;
                }
                value = text.substr(i, end - i);
            }
            i = end;
        }
        if (!attributeIsInert(name, value)) {
            return false;
        }
    }
    opensStyle = element == "style" && !selfClosed;
    at = i + 1;
    return true;
}

// A comment, CDATA section, processing instruction or declaration from its "<" on.
bool markupIsInert(std::string_view text, std::size_t& at, bool inStyle)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> Kinds{
        {{"<!--", "-->"}, {"<![cdata[", "]]>"}, {"<?", "?>"}, {"<!", ">"}}};
    for (const auto& [open, close] : Kinds) {
        if (!text.substr(at).starts_with(open)) {
            continue;
        }
        const std::size_t end = text.find(close, at + open.size());
        if (end == None) {
            return false;
        }
        const std::string_view inside = text.substr(at + open.size(), end - at - open.size());
        at = end + close.size();
        if (open == "<?") {
            return !inside.starts_with("xml-stylesheet") && (!inside.starts_with("xml") || readableEncoding(inside));
        }
        if (open == "<!") {
            return !contains(inside, "["); // a document type with declarations of its own
        }
        return holdsNoTag(inside) && (!inStyle || styleIsInert(plainValue(inside)));
    }
    return false;
}

} // namespace

bool svgIsInert(std::string_view svg)
{
    const std::string text = lowered(svg);
    // Refused wherever they stand, comments included: a reader that takes the file as HTML sees
    // comments and CDATA end elsewhere than an XML reader does.
    for (const std::string_view word : {"<script", "foreignobject", "javascript:", "<!entity"}) {
        if (contains(text, word)) {
            return false;
        }
    }
    if (contains(text, std::string_view("\0", 1))) {
        return false;
    }
    bool inStyle = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = text.find('<', at);
        if (inStyle && !styleIsInert(plainValue(text.substr(at, next == None ? None : next - at)))) {
            return false;
        }
        if (next == None) {
            return true;
        }
        at = next;
        if (text.compare(at, 2, "</") == 0) {
            const std::size_t end = text.find('>', at);
            if (end == None) {
                return false;
            }
            inStyle = false;
            at = end + 1;
        } else if (text.compare(at, 2, "<!") == 0 || text.compare(at, 2, "<?") == 0) {
            if (!markupIsInert(text, at, inStyle)) {
                return false;
            }
        } else if (!tagIsInert(text, at, inStyle)) {
            return false;
        }
    }
    return true;
}

} // namespace orbelin
