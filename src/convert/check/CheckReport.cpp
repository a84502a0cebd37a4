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
    // A finding about one output only is always kept, so that keepFor() can count what it leaves out.
    if (finding.severity == Severity::Error || finding.scope != FindingScope::EveryPage ||
        m_shown[1] + m_shown[2] < MaxShown) {
        ++m_shown[severity];
        findings.push_back(std::move(finding));
    }
}

void CheckReport::keepFor(bool (*concerns)(FindingScope))
{
    // Every finding about one output only is shown: the counts drop by what was erased.
    std::erase_if(findings, [this, concerns](const Finding& f) {
        if (concerns(f.scope)) {
            return false;
        }
        --m_counts[static_cast<std::size_t>(f.severity)];
        --m_shown[static_cast<std::size_t>(f.severity)];
        return true;
    });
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
