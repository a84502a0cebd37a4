// The checker's report: what is kept of the findings, their order and their form.
#include "convert/check/CheckSupport.h"

#include <algorithm>

namespace orbelin {

std::string_view severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    return "note";
}

void CheckReport::add(Finding finding)
{
    const auto severity = static_cast<std::size_t>(finding.severity);
    ++m_counts[severity];
    if (finding.severity == Severity::Error || m_shown[1] + m_shown[2] < MaxShown) {
        ++m_shown[severity];
        findings.push_back(std::move(finding));
    }
}

void CheckReport::keepFor(bool (*concerns)(FindingScope))
{
    // Only errors belong to one page style, and every error is shown: the counts drop by what was erased.
    const auto erased = std::erase_if(findings, [concerns](const Finding& f) { return !concerns(f.scope); });
    const auto error = static_cast<std::size_t>(Severity::Error);
    m_counts[error] -= erased;
    m_shown[error] -= erased;
}

std::string formatFinding(std::string_view file, const Finding& finding)
{
    std::string text(file);
    text += ':';
    text += std::to_string(finding.line);
    text += ": ";
    text += severityName(finding.severity);
    text += ": ";
    text += finding.message;
    return text;
}

namespace check {

std::string listOf(const std::vector<std::string>& items, Language language)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += i + 1 == items.size() ? say(language, " и ", " and ") : ", ";
        }
        text += items[i];
    }
    return text;
}

void sortFindings(CheckReport& report)
{
    std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.severity < b.severity;
    });
}

} // namespace check

} // namespace orbelin
