#pragma once

#include "commands/Words.h"
#include "convert/Conversion.h"
#include "convert/check/CheckReport.h"
#include "convert/files/TextFileError.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace orbelin::cli {

// Exit statuses.
inline constexpr int Failed = 1;
inline constexpr int Unreadable = 2;
inline constexpr int OutputLost = 3;

// What the arguments ask for.
struct Options
{
    bool check = false;
    bool results = false;
    bool strict = false;
    OutputFormat style = OutputFormat::Classic;
    bool shuffle = false;
    bool shuffleQuestions = false;
    std::vector<std::string> paths;
};

// Raised when the tool's own output cannot be written: the run ends there.
struct OutputError
{
};

// Where a run writes, in the user's language.
struct Console
{
    std::ostream& out;
    std::ostream& err;
    Language language;

    const Words& words = wordsFor(language);

    // A line on stdout, there at once: a reader at the other end of a pipe may be gone.
    void print(const std::string& line) const
    {
        out << line << '\n';
        out.flush();
        if (!out) {
            throw OutputError{};
        }
    }
    void complain(const std::string& line) const
    {
        err << line << '\n';
        err.flush();
    }
};

// Why a file failed, in the user's language. The path is the file that failed, which for a page
// that cannot be written is the page, not the question file.
inline std::string failure(const Console& console, int code)
{
    return fileError(console.words, code);
}

inline std::string failedPath(const TextFileError& error, const std::string& file)
{
    return error.path().empty() ? file : error.path();
}

} // namespace orbelin::cli
