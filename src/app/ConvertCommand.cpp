#include "ConvertCommand.h"

#include "Checker.h"
#include "Maker.h"
#include "TextFileError.h"
#include "Txt2Htm.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>

namespace orbelin {

namespace {

constexpr const char* Usage = R"(Usage: orbelin-convert [--strict] [--page classic|modern] FILE...
       orbelin-convert --check FILE...

Turns each question file into a test page: an HTML file beside it whose name is the
question file's with its last three characters replaced by "htm" (quiz.txt gives quiz.htm).
Prints the path of each page written. A file that fails is reported on stderr and the
others are still converted; the exit status is 1 if any file failed.

A folder given as FILE stands for the *.txt files in it and in its subfolders; a summary
line then ends the run (on stderr).

Each file is checked before it is converted. Errors (a page that never shows a score, or
counts another answer than the one marked) are printed on stderr as FILE:LINE: error: ...,
and the page is still written.

Options:
  --check     check the files and write no page: print every error, warning and note
              as FILE:LINE: error|warning|note: ..., then a summary line. Exit status
              0 when no file has errors, 1 when one has, 2 when a file cannot be read
  --strict    a file with errors gets no page and counts as failed
  --page STYLE
              classic (the default): the page as it has always been, in the question
              file's own encoding; modern: a UTF-8 page for phones and screen readers
              that counts the answers marked "+" under each question, shows which
              answers were right, and keeps the answers when the page is reopened
  --help      show this text
  --version   show the version
)";

struct Options
{
    bool check = false;
    bool strict = false;
    PageStyle style = PageStyle::Classic;
    std::vector<std::string> paths;
};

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

// The question files of a run: files as given, folders by their *.txt files in name order.
struct FileList
{
    std::vector<std::string> files;
    bool walkedFolder = false;
    bool unreadableFolder = false;
};

bool isTxt(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".txt";
}

void addFolder(const std::string& folder, FileList& list, std::ostream& err)
{
    namespace fs = std::filesystem;
    list.walkedFolder = true;
    std::error_code ec;
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isTxt(it->path())) {
            found.push_back(it->path().string());
        }
    }
    if (ec) {
        err << folder << ": error: не удалось прочитать папку\n";
        list.unreadableFolder = true;
        return;
    }
    if (found.empty()) {
        err << folder << ": в папке нет файлов .txt\n";
    }
    std::sort(found.begin(), found.end());
    list.files.insert(list.files.end(), found.begin(), found.end());
}

FileList questionFiles(const std::vector<std::string>& paths, std::ostream& err)
{
    FileList list;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            addFolder(path, list, err);
        } else {
            list.files.push_back(path);
        }
    }
    return list;
}

// Why a file could not be read, in the teacher's language.
std::string readFailure(int code)
{
    switch (code) {
    case oscode::FileNotFound:
        return "файл не найден";
    case oscode::PathNotFound:
        return "неверное имя файла или папки";
    case oscode::TooManyOpenFiles:
        return "открыто слишком много файлов";
    case oscode::AccessDenied:
        return "нет доступа к файлу";
    case oscode::SharingViolation:
        return "файл занят другой программой";
    default:
        return "не удалось прочитать файл (ошибка ввода-вывода " + std::to_string(code) + ")";
    }
}

void printSummary(const Totals& totals, bool check, std::ostream& out)
{
    out << "Итого: файлов " << totals.files << ", вопросов " << totals.questions << ", ответов " << totals.answers
        << ", ошибок " << totals.errors << ", предупреждений " << totals.warnings << ", заметок " << totals.notes;
    if (totals.failed > 0) {
        out << (check ? ", не прочитано файлов " : ", не записано страниц ") << totals.failed;
    }
    if (!check && totals.warnings + totals.notes > 0) {
        out << "; предупреждения и заметки покажет orbelin-convert --check";
    }
    out << '\n';
}

int runCheck(const FileList& list, std::ostream& out, std::ostream& err)
{
    Totals totals;
    for (const std::string& file : list.files) {
        ++totals.files;
        try {
            const CheckReport report = Checker().check(file);
            for (const Finding& finding : report.findings) {
                out << formatFinding(file, finding) << '\n';
            }
            if (report.unshown() > 0) {
                out << file << ": не показано сообщений: " << report.unshown() << " (показаны первые "
                    << CheckReport::MaxShown << ")\n";
            }
            totals.add(report);
        } catch (const TextFileError& e) {
            err << file << ": error: " << readFailure(e.code()) << '\n';
            ++totals.failed;
        }
    }
    printSummary(totals, true, out);
    if (totals.failed > 0 || list.unreadableFolder) {
        return 2;
    }
    return totals.errors > 0 ? 1 : 0;
}

// Counts the file's findings and shows its errors, the ones that spoil the page.
void reportErrors(const std::string& file, const CheckReport& report, Totals& totals, std::ostream& err)
{
    totals.add(report);
    for (const Finding& finding : report.findings) {
        if (finding.severity == Severity::Error) {
            err << formatFinding(file, finding) << '\n';
        }
    }
}

int runConvert(const FileList& list, bool strict, PageStyle style, std::ostream& out, std::ostream& err)
{
    Totals totals;
    int status = list.unreadableFolder ? 1 : 0;
    for (const std::string& file : list.files) {
        ++totals.files;
        std::optional<CheckReport> report;
        if (strict) {
            // The page may be written only once the file is known to be free of errors.
            try {
                report = Checker().check(file);
            } catch (const TextFileError&) {
                // The conversion meets the same failure and reports it in its own words.
            }
            if (report && report->count(Severity::Error) > 0) {
                reportErrors(file, *report, totals, err);
                err << file << ": страница не записана: в файле есть ошибки (--strict)\n";
                ++totals.failed;
                status = 1;
                continue;
            }
        }
        // Otherwise the conversion's own first pass checks the lines as it reads them.
        LineCheck lines;
        try {
            const ConvertOptions options{.lineEnds = LineEnds::AsLoaded, .style = style, .firstPass = &lines};
            const std::string page = Txt2Htm(file, options);
            if (!report) {
                report = lines.finish();
            }
            reportErrors(file, *report, totals, err);
            out << page << '\n';
        } catch (const TextFileError& e) {
            if (report) {
                reportErrors(file, *report, totals, err);
            }
            err << file << ": " << e.what() << '\n';
            ++totals.failed;
            status = 1;
        }
    }
    if (list.walkedFolder) {
        printSummary(totals, false, err);
    }
    return status;
}

bool pageStyle(const std::string& name, PageStyle& style)
{
    if (name == "classic") {
        style = PageStyle::Classic;
    } else if (name == "modern") {
        style = PageStyle::Modern;
    } else {
        return false;
    }
    return true;
}

} // namespace

int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    bool optionsEnded = false;
    bool styleNext = false;
    for (const std::string& arg : args) {
        if (styleNext || (!optionsEnded && arg.starts_with("--page="))) {
            const std::string name = styleNext ? arg : arg.substr(7);
            styleNext = false;
            if (!pageStyle(name, options.style)) {
                err << "orbelin-convert: unknown page style " << name << " (classic or modern)\n"
                    << "Try 'orbelin-convert --help'.\n";
                return 2;
            }
        } else if (!optionsEnded && arg == "--page") {
            styleNext = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            out << Usage;
            return 0;
        } else if (!optionsEnded && arg == "--version") {
            out << "orbelin-convert " << maker::Version << '\n';
            return 0;
        } else if (!optionsEnded && arg == "--check") {
            options.check = true;
        } else if (!optionsEnded && arg == "--strict") {
            options.strict = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            err << "orbelin-convert: unknown option " << arg << "\n"
                << "Try 'orbelin-convert --help'.\n";
            return 2;
        } else {
            options.paths.push_back(arg);
        }
    }
    if (styleNext) {
        err << "orbelin-convert: --page needs a style: classic or modern\n"
            << "Try 'orbelin-convert --help'.\n";
        return 2;
    }
    if (options.paths.empty()) {
        err << "orbelin-convert: no question file given\n"
            << "Try 'orbelin-convert --help'.\n";
        return 2;
    }

    const FileList list = questionFiles(options.paths, err);
    return options.check ? runCheck(list, out, err) : runConvert(list, options.strict, options.style, out, err);
}

} // namespace orbelin
