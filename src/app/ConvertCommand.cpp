#include "ConvertCommand.h"

#include "ResultsCommand.h"
#include "convert/Conversion.h"
#include "convert/check/Checker.h"
#include "convert/files/TextFileError.h"
#include "convert/output/Maker.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

namespace orbelin {

namespace {

constexpr const char* Usage =
    R"(Usage: orbelin-convert [--strict] [--page classic|modern [--shuffle] | --to gift|moodle|qti|scorm] FILE...
       orbelin-convert --check [--page classic|modern | --to gift|moodle|qti|scorm] FILE...
       orbelin-convert --results QUIZ CODES

Turns each question file into a test page: an HTML file beside it whose name is the
question file's with its last three characters replaced by "htm" (quiz.txt gives quiz.htm;
a name of one or two characters gets ".htm": ab gives ab.htm).
Prints the path of each page written. A file that fails is reported on stderr as
PATH: message, naming the file that failed, and the others are still converted; the
exit status is 1 if any file failed. A page is written beside its name and takes its
place only when complete, so a failure leaves the previous page as it was. Two files
of one run that would give the same page are refused after the first, and so is a file
saved in UTF-16 ("Unicode"): save it as UTF-8 or ANSI to make a page of it.

A folder given as FILE stands for the *.txt files in it and in its subfolders; a summary
line then ends the run (on stderr). A folder or file of it that cannot be read makes
the exit status 2.

Each file is checked before it is converted. Errors (a page that never shows a score, or
counts another answer than the one marked) are printed on stderr as FILE:LINE: error: ...,
and the page is still written.

Messages are in Russian under a Russian locale, in English otherwise.

Options:
  --check     check the files and write no page: print every error, warning and note
              as FILE:LINE: error|warning|note: ..., then a summary line. Exit status
              0 when no file has errors, 1 when one has, 2 when a file cannot be read
  --strict    a file with errors gets no page and counts as failed
  --page STYLE
              classic (the default): the page as it has always been, in the question
              file's own encoding; modern: a UTF-8 page for phones and screen readers
              that counts the answers marked "+" under each question, shows which
              answers were right, and keeps the answers when the page is reopened.
              The errors of the classic page's answer numbering (a missing empty line
              between questions, say) do not concern a modern page and are not shown
              for one, with --check too
  --shuffle   with --page modern: each time the page is opened, the answers of every
              question come in a new order (kept for the pupil's turn, over a reload)
  --to FORMAT write an export for a learning platform instead of a page, beside the
              question file under its name with the last extension replaced:
              gift: quiz.gift.txt, UTF-8 text for Moodle's question bank import;
              moodle: quiz.moodle.xml, Moodle XML for the same import;
              qti: quiz.qti.zip, an IMS QTI 1.2 package for Canvas's course import;
              scorm: quiz.scorm.zip, the modern page as a SCORM 1.2 package that
              reports its score to the platform (and still works opened from disk).
              The first three have no score bands: the checker says so at the first
              one, and --strict then writes nothing. The SCORM page shows its bands
              itself
  --results QUIZ CODES
              mark the class's result codes: CODES holds a line "Name: CODE" (or
              Name, a tab, CODE) for each pupil, as copied from the modern page of
              QUIZ after scoring. Prints each pupil's score, attempt and score band,
              then each question's share of right answers and its most common wrong
              answer, and writes QUIZ-results.csv (for a spreadsheet program) and
              QUIZ-results.htm (a report with a bar per question) beside QUIZ.
              A line that gives no result is reported as CODES:LINE: message, and
              the exit status is then 1
  --help      show this text
  --version   show the version

Exit status 3: the output could not be written (a closed pipe, a full disk).
)";

// Exit statuses.
constexpr int Failed = 1;
constexpr int Unreadable = 2;
constexpr int OutputLost = 3;

struct Options
{
    bool check = false;
    bool results = false;
    bool strict = false;
    PageStyle style = PageStyle::Classic;
    bool shuffle = false;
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

    const char* say(const char* russian, const char* english) const { return orbelin::say(language, russian, english); }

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

// Why a file failed, in the user's language. The path is the file that failed, which for a page
// that cannot be written is the page, not the question file.
std::string failure(const Console& console, int code)
{
    switch (code) {
    case oscode::NotAFile:
        return console.say("это не обычный файл, а канал, устройство или сокет", "not a regular file but a FIFO, "
                                                                                 "device or socket");
    case oscode::FileNotFound:
        return console.say("файл не найден", "File not found");
    case oscode::PathNotFound:
        return console.say("неверное имя файла или папки", "Invalid filename");
    case oscode::TooManyOpenFiles:
        return console.say("открыто слишком много файлов", "Too many open files");
    case oscode::AccessDenied:
        return console.say("нет доступа к файлу", "File access denied");
    case oscode::NotEnoughMemory:
        return console.say("не хватает памяти", "Not enough memory");
    case oscode::SharingViolation:
        return console.say("файл открыт другой программой или это сам файл вопросов",
                           "the file is open in another program, or is the question file itself (I/O error 32)");
    case oscode::InvalidName:
        return console.say("Windows не допускает такого имени: точка или пробел в конце имени или запрещённый знак",
                           "Windows allows no such name: a dot or blank at the end of a name, or a character it "
                           "forbids (I/O error 123)");
    case oscode::DiskFull:
        return console.say("диск заполнен или файл превысил допустимый размер",
                           "the disk is full or the file is over its size limit (I/O error 112)");
    case oscode::Utf16Text:
        return console.say("файл сохранён в UTF-16 («Юникод»), из него страницы не сделать; сохраните его в UTF-8 "
                           "или в ANSI (Windows-1251)",
                           "the file is saved in UTF-16 (\"Unicode\"), which gives no page; save it as UTF-8 or in "
                           "ANSI (Windows-1251)");
    default:
        return console.say("ошибка ввода-вывода ", "I/O error ") + std::to_string(code);
    }
}

std::string failedPath(const TextFileError& error, const std::string& file)
{
    return error.path().empty() ? file : error.path();
}

// The question files of a run: files as given, folders by their *.txt files in name order.
class FileList
{
public:
    FileList(const Console& console, FileSystem& fs) : m_console(console), m_fs(fs) {}

    void add(const std::string& path)
    {
        try {
            if (m_fs.status(path).kind == FileKind::Folder) {
                m_walkedFolder = true;
                const std::size_t before = m_files.size();
                const std::size_t unreadableBefore = m_unreadable;
                walk(path);
                // A folder that could not be read has said so; nothing more is known of its files.
                if (m_files.size() == before && m_unreadable == unreadableBefore) {
                    m_console.complain(path +
                                       m_console.say(": в папке нет файлов .txt", ": the folder holds no .txt files"));
                }
                return;
            }
        } catch (const TextFileError& e) {
            unreadable(failedPath(e, path), e.code());
            return;
        }
        m_files.push_back(path);
    }

    const std::vector<std::string>& files() const { return m_files; }
    bool walkedFolder() const { return m_walkedFolder; }
    bool unreadableFolder() const { return m_unreadable > 0; }
    // Found in a folder walk: a file of it that cannot be read counts as the folder's, exit status 2.
    bool walked(const std::string& file) const { return m_walked.contains(file); }

private:
    static bool isTxt(const std::string& name)
    {
        if (name.size() < 4) {
            return false;
        }
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        return ext == ".txt";
    }

    // Entries by name in byte order, the same on every system; a folder's files come before its
    // subfolders' only where the names say so. Linked folders are not followed.
    void walk(const std::string& folder)
    {
        std::vector<FolderEntry> entries;
        try {
            // Windows shows some links as plain folders (and Wine every Unix link): a folder met
            // again is not entered again, so a loop of links ends.
            const FileStatus status = m_fs.status(folder);
            if ((status.volume != 0 || status.index != 0) && !m_entered.emplace(status.volume, status.index).second) {
                return;
            }
            entries = m_fs.list(folder);
        } catch (const TextFileError& e) {
            unreadable(failedPath(e, folder), e.code());
            return;
        }
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        for (const FolderEntry& entry : entries) {
            const std::string path =
                folder + (folder.ends_with(PathSeparator) ? "" : std::string(1, PathSeparator)) + entry.name;
            if (entry.kind == FileKind::Folder) {
                if (!entry.link) {
                    walk(path);
                }
            } else if (isTxt(entry.name)) {
                m_files.push_back(path); // reading tells what is wrong with one that is no file
                m_walked.insert(path);
            }
        }
    }

    void unreadable(const std::string& path, int code)
    {
        m_console.complain(path + ": error: " + failure(m_console, code));
        ++m_unreadable;
    }

    const Console& m_console;
    FileSystem& m_fs;
    std::vector<std::string> m_files;
    std::set<std::string> m_walked;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_entered; // folders by volume and index
    bool m_walkedFolder = false;
    std::size_t m_unreadable = 0; // folders that could not be read
};

void printSummary(const Console& console, const Totals& totals, bool check, std::ostream& to)
{
    to << console.say("Итого: файлов ", "Total: files ") << totals.files << console.say(", вопросов ", ", questions ")
       << totals.questions << console.say(", ответов ", ", answers ") << totals.answers
       << console.say(", ошибок ", ", errors ") << totals.errors << console.say(", предупреждений ", ", warnings ")
       << totals.warnings << console.say(", заметок ", ", notes ") << totals.notes;
    if (totals.failed > 0) {
        to << (check ? console.say(", не прочитано файлов ", ", files not read ")
                     : console.say(", не записано страниц ", ", pages not written "))
           << totals.failed;
    }
    if (!check && totals.warnings + totals.notes > 0) {
        to << console.say("; предупреждения и заметки покажет orbelin-convert --check",
                          "; orbelin-convert --check shows the warnings and notes");
    }
    to << '\n';
    to.flush();
    if (!to) {
        throw OutputError{};
    }
}

void printUnshown(const Console& console, const std::string& file, const CheckReport& report)
{
    const std::uint64_t warnings = report.unshown(Severity::Warning);
    const std::uint64_t notes = report.unshown(Severity::Note);
    if (warnings + notes > 0) {
        console.print(file + console.say(": не показано предупреждений: ", ": warnings not shown: ") +
                      std::to_string(warnings) + console.say(", заметок: ", ", notes not shown: ") +
                      std::to_string(notes) + console.say(" (все ошибки показаны)", " (every error is shown)"));
    }
}

// What the checker found that concerns pages of this style.
CheckReport checkedFor(PageStyle style, CheckReport report)
{
    keepFindingsFor(style, report);
    return report;
}

int runCheck(const Console& console, const FileList& list, FileSystem& fs, PageStyle style)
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

// Counts the file's findings and shows its errors, the ones that spoil the page.
void reportErrors(const Console& console, const std::string& file, const CheckReport& report, Totals& totals)
{
    totals.add(report);
    for (const Finding& finding : report.findings) {
        if (finding.severity == Severity::Error) {
            console.complain(formatFinding(file, finding));
        }
    }
}

// One run's conversions: each page is written once, and every file is tried whatever the others did.
class Conversions
{
public:
    Conversions(const Console& console, FileSystem& fs, bool strict, PageStyle style, bool shuffle)
        : m_console(console), m_fs(fs), m_strict(strict), m_style(style), m_shuffle(shuffle)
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
            fail(file, m_console.say("страница ", "its page ") + page +
                           m_console.say(" уже записана из файла ", " is already written from ") + it->second);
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
            fail(file, m_console.say("страница не записана: в файле есть ошибки (--strict)",
                                     "no page written: the file has errors (--strict)"));
            return false;
        }
        m_console.complain(formatFinding(file, *loss));
        fail(file, m_console.say("экспорт не записан: в нём пропало бы то, что названо выше (--strict)",
                                 "no export written: it would lose what is named above (--strict)"));
        return false;
    }

    // Otherwise the conversion's own first pass checks the lines as it reads them.
    void write(const std::string& file)
    {
        LineCheck lines(m_console.language, checkTarget(m_style));
        lines.findPicturesBeside(m_fs, file);
        std::optional<CheckReport> report = std::move(m_report);
        m_report.reset();
        const ConvertOptions options{.lineEnds = LineEnds::AsLoaded,
                                     .style = m_style,
                                     .fileSystem = &m_fs,
                                     .firstPass = &lines,
                                     .shuffle = m_shuffle};
        const std::string page = Txt2Htm(file, options);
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
    PageStyle m_style;
    bool m_shuffle;
    Totals m_totals;
    int m_status = 0;
    std::map<std::string, std::string> m_pages; // resolved page name -> the file that gave it
    std::optional<CheckReport> m_report;
};

int runConvert(const Console& console, const FileList& list, FileSystem& fs, const Options& options)
{
    Conversions conversions(console, fs, options.strict, options.style, options.shuffle);
    for (const std::string& file : list.files()) {
        conversions.convert(file, list.walked(file));
    }
    if (list.walkedFolder()) {
        printSummary(console, conversions.totals(), false, console.err);
    }
    return list.unreadableFolder() ? Unreadable : conversions.status();
}

bool exportFormat(const std::string& name, PageStyle& style)
{
    if (name == "gift") {
        style = PageStyle::Gift;
    } else if (name == "moodle") {
        style = PageStyle::Moodle;
    } else if (name == "qti") {
        style = PageStyle::Qti;
    } else if (name == "scorm") {
        style = PageStyle::Scorm;
    } else {
        return false;
    }
    return true;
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

int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Language language,
                      FileSystem& fs)
{
    const Console console{out, err, language};
    Options options;
    bool optionsEnded = false;
    bool styleNext = false;
    bool formatNext = false;
    for (const std::string& arg : args) {
        if (styleNext || (!optionsEnded && arg.starts_with("--page="))) {
            const std::string name = styleNext ? arg : arg.substr(7);
            styleNext = false;
            if (!pageStyle(name, options.style)) {
                err << "orbelin-convert: " << console.say("неизвестный вид страницы ", "unknown page style ") << name
                    << console.say(" (classic или modern)\n", " (classic or modern)\n")
                    << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
                return Unreadable;
            }
        } else if (formatNext || (!optionsEnded && arg.starts_with("--to="))) {
            const std::string name = formatNext ? arg : arg.substr(5);
            formatNext = false;
            if (!exportFormat(name, options.style)) {
                err << "orbelin-convert: " << console.say("неизвестный формат экспорта ", "unknown export format ")
                    << name << " (gift, moodle, qti, scorm)\n"
                    << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
                return Unreadable;
            }
        } else if (!optionsEnded && arg == "--page") {
            styleNext = true;
        } else if (!optionsEnded && arg == "--to") {
            formatNext = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            out << Usage;
            return out.flush() ? 0 : OutputLost;
        } else if (!optionsEnded && arg == "--version") {
            out << "orbelin-convert " << maker::Version << '\n';
            return out.flush() ? 0 : OutputLost;
        } else if (!optionsEnded && arg == "--check") {
            options.check = true;
        } else if (!optionsEnded && arg == "--strict") {
            options.strict = true;
        } else if (!optionsEnded && arg == "--shuffle") {
            options.shuffle = true;
        } else if (!optionsEnded && arg == "--results") {
            options.results = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            err << "orbelin-convert: " << console.say("неизвестный параметр ", "unknown option ") << arg << "\n"
                << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
            return Unreadable;
        } else {
            options.paths.push_back(arg);
        }
    }
    if (formatNext) {
        err << "orbelin-convert: "
            << console.say("после --to нужен формат экспорта: gift, moodle, qti или scorm\n",
                           "--to needs an export format: gift, moodle, qti or scorm\n")
            << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
        return Unreadable;
    }
    if (styleNext) {
        err << "orbelin-convert: "
            << console.say("после --page нужен вид страницы: classic или modern\n",
                           "--page needs a style: classic or modern\n")
            << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
        return Unreadable;
    }
    // Only the modern page's script can put the answers in order for each pupil.
    if (options.shuffle && options.style != PageStyle::Modern) {
        err << "orbelin-convert: "
            << console.say("--shuffle перемешивает ответы только на современной странице: добавьте --page modern\n",
                           "--shuffle shuffles the answers on the modern page only: add --page modern\n")
            << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
        return Unreadable;
    }
    if (options.paths.empty()) {
        err << "orbelin-convert: " << console.say("не указан файл вопросов\n", "no question file given\n")
            << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
        return Unreadable;
    }

    if (options.results) {
        if (options.paths.size() != 2 || options.check || options.strict || options.style != PageStyle::Classic) {
            err << "orbelin-convert: "
                << console.say("после --results нужны файл вопросов и файл кодов, и ничего больше\n",
                               "--results takes a question file and a codes file, and nothing else\n")
                << console.say("Справка: orbelin-convert --help\n", "Try 'orbelin-convert --help'.\n");
            return Unreadable;
        }
        const ResultsConsole results{out, err, language, [&](int code) { return failure(console, code); }};
        return runResultsCommand(options.paths[0], options.paths[1], results, fs);
    }
    try {
        FileList list(console, fs);
        for (const std::string& path : options.paths) {
            list.add(path);
        }
        return options.check ? runCheck(console, list, fs, options.style) : runConvert(console, list, fs, options);
    } catch (const OutputError&) {
        err << "orbelin-convert: "
            << console.say("не удалось вывести результат; работа прервана\n", "cannot write the output; stopped\n");
        return OutputLost;
    }
}

} // namespace orbelin
