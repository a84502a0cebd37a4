#pragma once

// Escaping of text for the markup languages the program writes.

#include <string>
#include <string_view>

namespace orbelin {

// Appends text as XML character data: "&", "<" and ">" escaped, and the control characters XML
// does not allow (everything below a blank but the tab) as U+FFFD, the usual stand-in.
inline void appendXml(std::string_view text, std::string& out)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;"; // for attributes too
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                out += "\xEF\xBF\xBD";
            } else {
                out += c;
            }
        }
    }
}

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
