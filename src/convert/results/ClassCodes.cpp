#include "convert/results/ClassCodes.h"

#include "convert/text/Encoding.h"

#include <map>

namespace orbelin {

namespace {

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The file's text as UTF-8: a Windows editor may have saved it in the ANSI code page.
std::string asUtf8(std::string_view text)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (text.starts_with(Bom)) {
        text.remove_prefix(Bom.size());
    }
    return isValidUtf8(text) ? std::string(text) : windows1251ToUtf8(text);
}

// A line's name and code: split at the last tab, or else the last colon, since a code holds
// neither and a name may hold a colon.
void readLine(std::uint64_t number, std::string_view line, ClassCodes& codes,
              std::map<std::string, std::size_t, std::less<>>& seen)
{
    if (trimmed(line).empty()) {
        return;
    }
    std::size_t split = line.rfind('\t');
    if (split == std::string_view::npos) {
        split = line.rfind(':');
    }
    const std::string_view code =
        split == std::string_view::npos ? std::string_view{} : trimmed(line.substr(split + 1));
    if (code.empty()) {
        codes.problems.push_back({number, CodesLineProblem::Kind::NoCode, 0});
        return;
    }
    const std::string_view name = trimmed(line.substr(0, split));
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
    const std::string utf8 = asUtf8(text);
    ClassCodes codes;
    std::map<std::string, std::size_t, std::less<>> seen;
    std::uint64_t number = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t end = utf8.find_first_of("\r\n", at);
        const std::size_t lineEnd = end == std::string::npos ? utf8.size() : end;
        readLine(++number, std::string_view(utf8).substr(at, lineEnd - at), codes, seen);
        at = lineEnd;
        if (at < utf8.size() && utf8[at] == '\r') {
            ++at;
            if (at < utf8.size() && utf8[at] == '\n') {
                ++at;
            }
        } else if (at < utf8.size()) {
            ++at;
        }
    }
    return codes;
}

} // namespace orbelin
