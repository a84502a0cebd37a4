#pragma once

// What the checker reports: its findings, in order and bounded in number, and their form.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// Which outputs a finding is about: page styles, exports.
enum class FindingScope {
    EveryPage,
    // The classic page's numbering of answers: the modern page counts the answers marked "+" under
    // their own question and has no such fault.
    ClassicNumbering,
    // The modern page's own behaviour, such as a question left with a single button.
    ModernPage,
    // What an export for a learning platform leaves out or changes (score bands, which its question
    // formats cannot carry): the pages show the file as written.
    ExportLoss,
    // What Moodle's question bank alone takes otherwise, from GIFT and Moodle XML alike (a question
    // with "??" scores some of the right answers).
    MoodleBankLoss,
    // What GIFT alone cannot carry: pictures, a typed answer's variants with "->".
    GiftLoss,
    // What Canvas alone takes otherwise, from the QTI package (a question with "??" scores some of the
    // right answers).
    CanvasLoss,
    // A picture an output carries inside itself (the modern page, Moodle XML, the QTI package) that it
    // cannot read: its alt text stands in its place.
    CarriedPictures,
};

// How many scopes there are, for counting findings by scope.
inline constexpr std::size_t FindingScopeCount = static_cast<std::size_t>(FindingScope::CarriedPictures) + 1;

// Whether a finding is about what an export loses, which refuses the export with --strict.
inline bool isExportLoss(FindingScope scope)
{
    return scope == FindingScope::ExportLoss || scope == FindingScope::MoodleBankLoss ||
           scope == FindingScope::GiftLoss || scope == FindingScope::CanvasLoss;
}

// What a check is for: pages only, or an export too, which adds what the export loses or changes
// (FindingScope::ExportLoss) to the findings.
enum class CheckTarget { Pages, Export };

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
    // The page styles it is about; most findings concern every page.
    FindingScope scope = FindingScope::EveryPage;
};

struct CheckReport
{
    // A file of any size keeps a report of bounded size: beyond this many errors of one scope, and
    // this many warnings and notes of one scope, findings are only counted. The counts stay exact, so
    // a run still fails on an error it does not list, and says how many it left out.
    static constexpr std::size_t MaxShown = 1000;

    std::vector<Finding> findings; // by line, errors before warnings before notes on one line
    std::uint64_t questions = 0;
    std::uint64_t answers = 0;
    // Of them, "!" lines: answers on the classic page only, explanations everywhere else.
    std::uint64_t explanations = 0;

    void add(Finding finding);
    // Keeps only the findings that concern the page being written (see pageConcerns).
    void keepFor(bool (*concerns)(FindingScope));
    // Every finding of the file, shown or not.
    std::uint64_t count(Severity severity) const { return m_counts[static_cast<std::size_t>(severity)]; }
    // The findings of this severity left out of `findings`.
    std::uint64_t unshown(Severity severity) const
    {
        return m_counts[static_cast<std::size_t>(severity)] - m_shown[static_cast<std::size_t>(severity)];
    }

private:
    using Counts = std::array<std::array<std::uint64_t, FindingScopeCount>, 3>; // by severity, then scope

    std::array<std::uint64_t, 3> m_counts{};
    std::array<std::uint64_t, 3> m_shown{};
    // By scope too, so that keepFor() can tell what it leaves out without every finding being kept.
    Counts m_scopeCounts{};
    Counts m_scopeShown{};
    std::array<std::uint64_t, FindingScopeCount> m_scopeShownErrors{};
    std::array<std::uint64_t, FindingScopeCount> m_scopeShownBelowErrors{}; // warnings and notes kept
};

// "FILE:LINE: error: message", the form editors and build tools understand.
std::string formatFinding(std::string_view file, const Finding& finding);

} // namespace orbelin
