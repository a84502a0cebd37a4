// The checker's report: what is kept of the findings, their order and their form.
#include "convert/check/CheckSupport.h"

#include <algorithm>
#include <utility>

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
    const auto scope = static_cast<std::size_t>(finding.scope);
    ++m_counts[severity];
    ++m_scopeCounts[severity][scope];
    // Each scope has a bound of its own, so that what keepFor() leaves of the report is still shown as
    // far as the bound goes.
    // Errors apart from the rest, so that no number of warnings crowds an error out.
    std::uint64_t& shownOfScope =
        finding.severity == Severity::Error ? m_scopeShownErrors[scope] : m_scopeShownBelowErrors[scope];
    if (shownOfScope < MaxShown) {
        ++shownOfScope;
        ++m_shown[severity];
        ++m_scopeShown[severity][scope];
        findings.push_back(std::move(finding));
    }
}

void CheckReport::keepFor(bool (*concerns)(FindingScope))
{
    if (!concerns(FindingScope::ClassicNumbering)) {
        answers -= std::exchange(explanations, 0); // the answers as the modern page and the exports count them
    }
    // The counts drop by every finding of the scopes left out, kept or only counted.
    for (std::size_t scope = 0; scope < FindingScopeCount; ++scope) {
        if (concerns(static_cast<FindingScope>(scope))) {
            continue;
        }
        for (std::size_t severity = 0; severity < 3; ++severity) {
            m_counts[severity] -= std::exchange(m_scopeCounts[severity][scope], 0);
            m_shown[severity] -= std::exchange(m_scopeShown[severity][scope], 0);
        }
        m_scopeShownErrors[scope] = 0;
        m_scopeShownBelowErrors[scope] = 0;
    }
    std::erase_if(findings, [concerns](const Finding& f) { return !concerns(f.scope); });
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
