#pragma once

#include "convert/Language.h"
#include "convert/files/FileSystem.h"
#include "convert/read/QuestionFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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
    std::string message; // in the run's language (Russian or English), in UTF-8
    // About the classic page's numbering of answers: the modern page, which counts the answers
    // marked "+" under their own question, has no such fault.
    bool classicPageOnly = false;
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
    // The report for a modern page: without the findings that only the classic page has.
    void forModernPage();
    // Every finding of the file, shown or not.
    std::uint64_t count(Severity severity) const { return m_counts[static_cast<std::size_t>(severity)]; }
    // The findings of this severity left out of `findings`.
    std::uint64_t unshown(Severity severity) const
    {
        return severity == Severity::Error
                   ? 0
                   : m_counts[static_cast<std::size_t>(severity)] - m_shown[static_cast<std::size_t>(severity)];
    }

private:
    std::array<std::uint64_t, 3> m_counts{};
    std::array<std::uint64_t, 3> m_shown{};
};

// "FILE:LINE: error: message", the form editors and build tools understand.
std::string formatFinding(std::string_view file, const Finding& finding);

namespace check {
class QuestionRules;
}

// Checks a reading pass as it goes by, such as the conversion's own first pass, so a file need not be
// read again to be checked. The notes on the file's bytes need the pass to read to the file's end
// (ReadTo::FileEnd).
class LineCheck : public LineConsumer
{
public:
    explicit LineCheck(Language language = Language::Russian);
    ~LineCheck() override;

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void fileEnd(const ByteFacts& facts) override;
    // The report, its findings in order; once, after the last line.
    CheckReport finish();

private:
    Language m_language;
    CheckReport m_report;
    std::unique_ptr<check::QuestionRules> m_rules;
    std::optional<ByteFacts> m_bytes;
};

// Reads a question file the way the window reads it after opening (the same reading and classifying
// as the conversion), in one pass, and reports what would make its test page behave otherwise than
// its author expects. Holds one question's answers at a time, never a whole line or the whole file.
class Checker
{
public:
    explicit Checker(FileSystem& fs = FileSystem::system(), Language language = Language::Russian)
        : m_fs(fs), m_language(language)
    {}

    // Throws TextFileError when the file cannot be read.
    CheckReport check(const std::string& path);

private:
    FileSystem& m_fs;
    Language m_language;
};

} // namespace orbelin
