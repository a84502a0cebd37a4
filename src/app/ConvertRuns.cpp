#include "ConvertRuns.h"

#include "convert/check/Checker.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>

namespace orbelin::cli {

namespace {

struct Totals
{
    std::uint64_t files = 0;
    std::uint64_t questions = 0;
    std::uint64_t answers = 0;
    std::uint64_t errors = 0;
    std::uint64_t warnings = 0;
    std::uint64_t notes = 0;
    std::uint64_t failed = 0; // unread files with --check, pages not written otherwise

    void add(const CheckReport& report)
    {
        questions += report.questions;
        answers += report.answers;
        errors += report.count(Severity::Error);
        warnings += report.count(Severity::Warning);
        notes += report.count(Severity::Note);
    }
};

void printSummary(const Console& console, const Totals& totals, bool check, std::ostream& to)
{
    const Words& w = console.words;
    const auto number = [](std::uint64_t n) { return std::to_string(n); };
    to << fill(w.summary, {number(totals.files), number(totals.questions), number(totals.answers),
                           number(totals.errors), number(totals.warnings), number(totals.notes)});
    if (totals.failed > 0) {
        to << fill(check ? w.filesNotRead : w.pagesNotWritten, {number(totals.failed)});
    }
    if (!check && totals.warnings + totals.notes > 0) {
        to << w.checkShowsTheRest;
    }
    to << '\n';
    to.flush();
    if (!to) {
        throw OutputError{};
    }
}

void printUnshown(const Console& console, const std::string& file, const CheckReport& report)
{
    const std::uint64_t errors = report.unshown(Severity::Error);
    const std::uint64_t warnings = report.unshown(Severity::Warning);
    const std::uint64_t notes = report.unshown(Severity::Note);
    if (errors > 0) {
        console.print(file + fill(console.words.unshownErrors,
                                  {std::to_string(errors), std::to_string(warnings), std::to_string(notes)}));
    } else if (warnings + notes > 0) {
        console.print(file + fill(console.words.unshown, {std::to_string(warnings), std::to_string(notes)}));
    }
}

// What the checker found that concerns pages of this style.
CheckReport checkedFor(OutputFormat style, CheckReport report)
{
    keepFindingsFor(style, report);
    return report;
}

} // namespace

int runCheck(const Console& console, const FileList& list, FileSystem& fs, OutputFormat style)
{
    Totals totals;
    for (const std::string& file : list.files()) {
        ++totals.files;
        try {
            const CheckReport report = checkedFor(style, Checker(fs, console.language, checkTarget(style)).check(file));
            for (const Finding& finding : report.findings) {
                console.print(formatFinding(file, finding));
            }
            printUnshown(console, file, report);
            totals.add(report);
        } catch (const TextFileError& e) {
            console.complain(failedPath(e, file) + ": error: " + failure(console, e.code()));
            ++totals.failed;
        } catch (const std::bad_alloc&) {
            console.complain(file + ": error: " + failure(console, oscode::NotEnoughMemory));
            ++totals.failed;
        }
    }
    printSummary(console, totals, true, console.out);
    if (totals.failed > 0 || list.unreadableFolder()) {
        return Unreadable;
    }
    return totals.errors > 0 ? Failed : 0;
}

namespace {

// Counts the file's findings and shows its errors, the ones that spoil the page.
void reportErrors(const Console& console, const std::string& file, const CheckReport& report, Totals& totals)
{
    totals.add(report);
    for (const Finding& finding : report.findings) {
        if (finding.severity == Severity::Error) {
            console.complain(formatFinding(file, finding));
        }
    }
    if (const std::uint64_t errors = report.unshown(Severity::Error); errors > 0) {
        console.complain(file + fill(console.words.unshownErrorsOnly, {std::to_string(errors)}));
    }
}

// One run's conversions: each page is written once, and every file is tried whatever the others did.
class Conversions
{
public:
    Conversions(const Console& console, FileSystem& fs, const Options& options)
        : m_console(console), m_fs(fs), m_strict(options.strict), m_style(options.style), m_shuffle(options.shuffle),
          m_shuffleQuestions(options.shuffleQuestions)
    {}

    // `walked`: found in a folder walk, where a file that cannot be read makes the exit status 2.
    void convert(const std::string& file, bool walked)
    {
        ++m_totals.files;
        try {
            if (claimPage(file) && (!m_strict || checkedClean(file))) {
                write(file);
            }
        } catch (const TextFileError& e) {
            fail(failedPath(e, file), failure(m_console, e.code()));
            // A UTF-16 file was read; what it holds is the teacher's to change, as with any bad input.
            if (walked && failedPath(e, file) == file && e.code() != oscode::Utf16Text) {
                m_status = Unreadable;
            }
        } catch (const std::bad_alloc&) {
            fail(file, failure(m_console, oscode::NotEnoughMemory));
        }
    }

    const Totals& totals() const { return m_totals; }
    int status() const { return m_status; }

private:
    // Two files of one run that map to one page (quiz.txt and quiz.TXT, say) would overwrite each other.
    bool claimPage(const std::string& file)
    {
        const std::string page = outputName(file, m_style);
        const auto [it, claimed] = m_pages.emplace(m_fs.resolve(page), file);
        if (!claimed) {
            fail(file, fill(m_console.words.pageTaken, {page, it->second}));
        }
        return claimed;
    }

    // The page may be written only once the file is known to be free of errors.
    bool checkedClean(const std::string& file)
    {
        const CheckReport report =
            checkedFor(m_style, Checker(m_fs, m_console.language, checkTarget(m_style)).check(file));
        // What an export would lose refuses it too: only the export's findings are left of that scope.
        const auto loss = std::ranges::find_if(report.findings, isExportLoss, &Finding::scope);
        if (report.count(Severity::Error) == 0 && loss == report.findings.end()) {
            m_report = report;
            return true;
        }
        reportErrors(m_console, file, report, m_totals);
        if (report.count(Severity::Error) > 0) {
            fail(file, std::string(m_console.words.strictNoPage));
            return false;
        }
        m_console.complain(formatFinding(file, *loss));
        fail(file, std::string(m_console.words.strictNoExport));
        return false;
    }

    // Otherwise the conversion's own first pass checks the lines as it reads them.
    void write(const std::string& file)
    {
        LineCheck lines(m_console.language, checkTarget(m_style));
        // The pictures' findings are all of the scopes below: the classic page, which keeps every
        // <img> as written, is spared looking at them.
        if (concerns(m_style, FindingScope::CarriedPictures) || concerns(m_style, FindingScope::ExportLoss) ||
            concerns(m_style, FindingScope::GiftLoss)) {
            lines.findPicturesBeside(m_fs, file);
        }
        std::optional<CheckReport> report = std::move(m_report);
        m_report.reset();
        const ConvertOptions options{.style = m_style,
                                     .fileSystem = &m_fs,
                                     .firstPass = &lines,
                                     .shuffle = m_shuffle,
                                     .shuffleQuestions = m_shuffleQuestions};
        const std::string page = convertQuestionFile(file, options);
        reportErrors(m_console, file, report ? *report : checkedFor(m_style, lines.finish()), m_totals);
        m_console.print(page);
    }

    void fail(const std::string& path, const std::string& why)
    {
        m_console.complain(path + ": " + why);
        ++m_totals.failed;
        m_status = std::max(m_status, Failed);
    }

    const Console& m_console;
    FileSystem& m_fs;
    bool m_strict;
    OutputFormat m_style;
    bool m_shuffle;
    bool m_shuffleQuestions;
    Totals m_totals;
    int m_status = 0;
    std::map<std::string, std::string> m_pages; // resolved page name -> the file that gave it
    std::optional<CheckReport> m_report;
};

} // namespace

int runConvert(const Console& console, const FileList& list, FileSystem& fs, const Options& options)
{
    Conversions conversions(console, fs, options);
    for (const std::string& file : list.files()) {
        conversions.convert(file, list.walked(file));
    }
    if (list.walkedFolder()) {
        printSummary(console, conversions.totals(), false, console.err);
    }
    return list.unreadableFolder() ? Unreadable : conversions.status();
}

} // namespace orbelin::cli
