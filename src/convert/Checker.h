#pragma once

#include "FileSystem.h"
#include "QuestionFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

enum class Severity {
    Error,   // the page does not work as its author expects: it never scores, or scores the wrong answer
    Warning, // the page works, but probably not as meant
    Note,    // the bytes of the file, which the page may show otherwise than the editor does
};

// "error", "warning" or "note": the words editors look for after FILE:LINE:.
std::string_view severityName(Severity severity);

// One thing the author of a question file should change.
struct Finding
{
    std::uint64_t line = 0; // 1 is the title line
    Severity severity = Severity::Error;
    std::string message; // Russian, in UTF-8
};

struct CheckReport
{
    // A file of any size keeps a report of bounded size: every error is kept, since each one spoils
    // the page, but warnings and notes beyond this many are only counted.
    static constexpr std::size_t MaxShown = 1000;

    std::vector<Finding> findings; // by line, errors before warnings before notes on one line
    std::uint64_t questions = 0;
    std::uint64_t answers = 0;

    void add(Finding finding);
    // Every finding of the file, shown or not.
    std::uint64_t count(Severity severity) const { return m_counts[static_cast<std::size_t>(severity)]; }
    // The findings of this severity left out of `findings`.
    std::uint64_t unshown(Severity severity) const
    {
        return severity == Severity::Error ? 0 : m_counts[static_cast<std::size_t>(severity)] - m_shown[static_cast<std::size_t>(severity)];
    }

private:
    std::array<std::uint64_t, 3> m_counts{};
    std::array<std::uint64_t, 3> m_shown{};
};

// "FILE:LINE: error: message", the form editors and build tools understand.
std::string formatFinding(std::string_view file, const Finding& finding);

class LineChecker;

// Checks the lines of a reading pass as they go by, such as the conversion's own first pass, so a
// file need not be read again to be checked. Makes every finding but the notes on raw bytes.
class LineCheck : public LineObserver
{
public:
    LineCheck();
    ~LineCheck() override;

    void title(std::string_view title) override;
    void line(const QuestionLine& line, std::string_view whole) override;
    // The report, its findings in order; once, after the last line.
    CheckReport finish();

private:
    CheckReport m_report;
    std::unique_ptr<LineChecker> m_checker;
};

// Reads a question file the way the window reads it after opening (the same reading and classifying
// as the conversion), and reports what would make its test page behave otherwise than its author
// expects. Holds one question's answers at a time, never the whole file.
class Checker
{
public:
    explicit Checker(FileSystem& fs = FileSystem::system()) : m_fs(fs) {}

    // Throws TextFileError when the file cannot be read.
    CheckReport check(const std::string& path);

private:
    FileSystem& m_fs;
};

} // namespace orbelin
