#include "convert/results/ClassCodes.h"

#include "convert/text/ByteSearch.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <map>

namespace orbelin {

namespace {

// Calls `each(number, line)` for every line of the text, its end left out.
template <typename Each> void forEachLine(std::string_view text, Each each)
{
    std::uint64_t number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", at);
        const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
        each(++number, text.substr(at, lineEnd - at));
        at = lineEnd;
        if (at < text.size() && text[at] == '\r') {
            ++at;
            if (at < text.size() && text[at] == '\n') {
                ++at;
            }
        } else if (at < text.size()) {
            ++at;
        }
    }
}

bool isAscii(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether an 8-bit file is UTF-8: a Windows editor may have saved it in the ANSI code page, where
// hardly a line of Cyrillic is valid UTF-8, while a line damaged in a UTF-8 file is one among many.
bool readsAsUtf8(std::string_view text)
{
    std::uint64_t valid = 0;
    std::uint64_t invalid = 0;
    forEachLine(text, [&](std::uint64_t, std::string_view line) {
        if (!isAscii(line)) {
            ++(isValidUtf8(line) ? valid : invalid);
        }
    });
    return valid >= invalid;
}

// A line's name and code: split at the last tab, or else the last colon, since a code holds
// neither and a name may hold a colon.
void readLine(std::uint64_t number, std::string_view line, ClassCodes& codes,
              std::map<std::string, std::size_t, std::less<>>& seen)
{
    if (trimBlanks(line).empty()) {
        return;
    }
    std::size_t split = line.rfind('\t');
    if (split == std::string_view::npos) {
        split = line.rfind(':');
    }
    const std::string_view code =
        split == std::string_view::npos ? std::string_view{} : trimBlanks(line.substr(split + 1));
    if (code.empty()) {
        codes.problems.push_back({number, CodesLineProblem::Kind::NoCode, 0});
        return;
    }
    const std::string_view name = trimBlanks(line.substr(0, split));
    if (name.empty()) {
        codes.problems.push_back({number, CodesLineProblem::Kind::NoName, 0});
        return;
    }
    const auto earlier = seen.find(name);
    if (earlier != seen.end()) {
        PupilCode& pupil = codes.pupils[earlier->second];
        codes.problems.push_back({number, CodesLineProblem::Kind::SameNameAgain, pupil.line});
        pupil = {number, std::string(name), std::string(code)};
        return;
    }
    seen.emplace(std::string(name), codes.pupils.size());
    codes.pupils.push_back({number, std::string(name), std::string(code)});
}

} // namespace

ClassCodes readClassCodes(std::string_view text)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    std::string wide;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        wide = utf16ToUtf8(utf16Units(text.substr(2), text[0] == '\xFE'));
        text = wide;
    } else if (const Utf16Order order = unmarkedUtf16Order(text); order != Utf16Order::None) {
        wide = utf16ToUtf8(utf16Units(text, order == Utf16Order::BigEndian));
        text = wide;
    } else if (text.starts_with(Bom)) {
        text.remove_prefix(Bom.size());
    }
    const bool utf8 = readsAsUtf8(text);
    ClassCodes codes;
    std::map<std::string, std::size_t, std::less<>> seen;
    std::string converted;
    forEachLine(text, [&](std::uint64_t number, std::string_view line) {
        if (isAscii(line)) {
            readLine(number, line, codes, seen);
        } else if (!utf8) {
            converted.clear();
            appendWindows1251AsUtf8(line, converted);
            readLine(number, converted, codes, seen);
        } else if (isValidUtf8(line)) {
            readLine(number, line, codes, seen);
        } else {
            codes.problems.push_back({number, CodesLineProblem::Kind::NotText, 0});
        }
    });
    return codes;
}

} // namespace orbelin
