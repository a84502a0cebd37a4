#pragma once

// The codes a class sent in: one pupil a line, "Name: CODE" as typed or sent in a chat, or
// "Name<TAB>CODE" as pasted from a spreadsheet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

struct PupilCode
{
    std::uint64_t line = 0;
    std::string name; // UTF-8, blanks at the ends dropped
    std::string code;
};

struct CodesLineProblem
{
    enum class Kind {
        NoCode,        // no colon or tab, or nothing after it
        NoName,        // nothing before it
        SameNameAgain, // the name came before: the later code counts, `earlierLine` is dropped
        NotText,       // a byte of the line is no UTF-8 in a UTF-8 file: damaged on the way
    };
    std::uint64_t line = 0;
    Kind kind = Kind::NoCode;
    std::uint64_t earlierLine = 0;
};

struct ClassCodes
{
    std::vector<PupilCode> pupils; // in the file's order, each name once
    std::vector<CodesLineProblem> problems;
};

// A class of 5,000 pupils on a long test with typed answers comes to some 10 MiB; a file many
// times that is the wrong file, and reading it whole would only cost memory.
inline constexpr std::size_t MaxCodesFile = 64 * 1024 * 1024;

// Reads a codes file's text: UTF-8 with or without a BOM, UTF-16 with or without one, or
// Windows-1251 (as a Russian Windows editor saves it); line ends CR LF, LF or CR. Blank lines are
// skipped without a word. The file is UTF-8 unless most of its lines with letters beyond ASCII are
// not, so one line damaged on the way is that line's problem only.
ClassCodes readClassCodes(std::string_view text);

} // namespace orbelin
