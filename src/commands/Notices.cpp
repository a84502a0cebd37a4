#include "commands/Notices.h"

#include "commands/Words.h"
#include "convert/check/Checker.h"
#include "convert/files/FileSystem.h"
#include "convert/output/Maker.h"

#include <initializer_list>

namespace orbelin {

namespace {

// The tables break lines with LF; the notice box's lines end in CR LF. Done before the values go in,
// so a file name keeps its own bytes.
std::string crlf(std::string_view text)
{
    std::string lines;
    for (const char c : text) {
        if (c == '\n') {
            lines += '\r';
        }
        lines += c;
    }
    return lines;
}

std::string notice(std::string_view text, std::initializer_list<std::string_view> values = {})
{
    return fill(crlf(text), values);
}

std::string_view nameOnly(std::string_view fileName)
{
    const std::size_t folder = fileName.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    return fileName.substr(folder == std::string_view::npos ? 0 : folder + 1);
}

} // namespace

std::string noticeText(std::string_view text, std::initializer_list<std::string_view> values)
{
    return notice(text, values);
}

std::string cancelNotice()
{
    return notice(words().cancelNotice);
}

std::string previewNotice(std::string_view commandLine)
{
    return notice(words().previewNotice, {commandLine});
}

std::string noPageNotice()
{
    return notice(words().noPageNotice);
}

std::string pageBeginningNotice(std::string_view page, std::uint64_t size)
{
    return notice(words().pageBeginningNotice, {std::to_string(size), page});
}

std::string browserFailureNotice(std::string_view page)
{
    return notice(words().browserFailureNotice, {page});
}

std::string helpNotice(std::string_view examples)
{
    // A sample in the window's language that the teacher can open, and the one of every kind.
    const auto example = [&](std::string_view name) {
        if (examples.empty()) {
            return std::string(name);
        }
        const bool separated = examples.back() == '/' || examples.back() == PathSeparator;
        return std::string(examples) + (separated ? "" : std::string(1, PathSeparator)) + std::string(name);
    };
    const std::string sample = example(interfaceLanguage() == Language::Russian ? "russian-utf8.txt" : "capitals.txt");
    return notice(words().helpNotice, {sample, fill(words().contactLine, {maker::Name, maker::Email})}) + "\r\n\r\n" +
           notice(words().helpMore, {fill(words().helpExample, {example("question-kinds.txt")})});
}

std::string licenceNotice()
{
    return notice(words().licenceNotice, {maker::Version, maker::ProjectPage, maker::Name, maker::Email});
}

namespace {

// The errors and warnings, at most `shown` of them, each on its own line, then how many more.
void appendFindings(std::string& text, const CheckReport& report, std::size_t shown)
{
    const std::uint64_t total = report.count(Severity::Error) + report.count(Severity::Warning);
    const Words& w = words();
    std::size_t listed = 0;
    for (const Finding& finding : report.findings) {
        if (finding.severity == Severity::Note || listed == shown) {
            continue;
        }
        const std::string_view kind = finding.severity == Severity::Error ? w.errorKind : w.warningKind;
        text += "\r\n" + fill(w.checkLine, {std::to_string(finding.line), kind, finding.message});
        ++listed;
    }
    if (total > listed) {
        text += "\r\n" + fill(w.checkMore, {std::to_string(total - listed)});
    }
}

} // namespace

std::string checkNotice(const CheckReport& report, std::size_t shown)
{
    if (report.count(Severity::Error) + report.count(Severity::Warning) == 0) {
        return {};
    }
    std::string text(words().checkHeading);
    appendFindings(text, report, shown);
    return text;
}

std::string checkOnlyNotice(const CheckReport& report, std::size_t shown)
{
    if (report.count(Severity::Error) + report.count(Severity::Warning) == 0) {
        return std::string(words().checkClean);
    }
    std::string text(words().checkFoundHeading);
    appendFindings(text, report, shown);
    return text;
}

std::string exportNotice(std::string_view written, const CheckReport& report, std::size_t shown)
{
    std::string text = notice(words().exportWritten, {written});
    if (report.count(Severity::Error) + report.count(Severity::Warning) > 0) {
        text += "\r\n\r\n" + std::string(words().exportCheckHeading);
        appendFindings(text, report, shown);
    }
    return text;
}

std::string unsavedChangesQuestion(std::string_view fileName)
{
    if (fileName.empty()) {
        return notice(words().unsavedNoFile);
    }
    return notice(words().unsavedFile, {nameOnly(fileName)});
}

namespace {

std::string_view documentName(Document document)
{
    const Words& w = words();
    switch (document) {
    case Document::Docx:
        return w.wordDocument;
    case Document::Doc:
        return w.oldWordDocument;
    case Document::Odt:
        return w.odtDocument;
    case Document::Rtf:
        return w.rtfDocument;
    case Document::Pdf:
        return w.pdfDocument;
    case Document::Text:
    case Document::Html:
        break;
    }
    return {};
}

} // namespace

std::string readOnlyNotice(std::string_view fileName, NotWhole why, Document document)
{
    const Words& w = words();
    if (document != Document::Text && document != Document::Html) {
        return notice(w.readOnlyNotice, {nameOnly(fileName), fill(w.documentWhy, {documentName(document)}),
                                         document == Document::Pdf ? w.pdfFix : w.documentFix});
    }
    const bool nul = why == NotWhole::Nul;
    return notice(w.readOnlyNotice, {nameOnly(fileName), nul ? w.readOnlyNul : w.readOnlyUtf16,
                                     nul ? w.readOnlyNulFix : w.readOnlyUtf16Fix});
}

std::string htmlNotice(std::string_view fileName)
{
    return notice(words().htmlNotice, {nameOnly(fileName)});
}

std::string codePageNotice(std::string_view fileName, PaneEncoding encoding)
{
    return notice(words().codePageNotice, {nameOnly(fileName), encodingName(encoding)});
}

std::string toUtf8Question(std::string_view fileName, PaneEncoding encoding)
{
    return notice(words().toUtf8Question, {nameOnly(fileName), encodingName(encoding)});
}

std::string toUtf8ResultsQuestion(std::string_view fileName, PaneEncoding encoding)
{
    return notice(words().toUtf8ResultsQuestion, {nameOnly(fileName), encodingName(encoding)});
}

std::string goneQuestion(std::string_view fileName)
{
    return notice(words().goneQuestion, {nameOnly(fileName)});
}

std::string saveElsewhereQuestion(std::string_view errorText)
{
    return std::string(errorText) + "\r\n\r\n" + notice(words().saveElsewhere);
}

std::string fileErrorHelp(int code, FileOp operation, std::string_view path, bool pageIsQuestionFile)
{
    const Words& w = words();
    const bool reading = operation == FileOp::Open || operation == FileOp::Read || operation == FileOp::Status ||
                         operation == FileOp::List;
    std::string help;
    switch (code) {
    case oscode::NotAFile:
    case oscode::IsAFolder:
        help = w.helpNotAFile;
        break;
    case oscode::FileNotFound:
    case oscode::PathNotFound:
        help = reading ? w.helpNotFound : w.helpFolderGone;
        break;
    case oscode::TooManyOpenFiles:
    case oscode::NotEnoughMemory:
        help = w.helpResources;
        break;
    case oscode::AccessDenied:
        help = reading ? w.helpAccessDeniedRead : w.helpAccessDeniedWrite;
        break;
    case oscode::SharingViolation:
        help = pageIsQuestionFile ? w.helpPageIsQuestionFile : w.helpHeld;
        break;
    case oscode::DiskFull:
    case oscode::FileTooLarge:
        help = w.helpDiskFull;
        break;
    case oscode::InvalidName:
    case oscode::FileNameTooLong:
        help = w.helpInvalidName;
        break;
    case oscode::ChangedWhileRead:
        help = w.helpChangedWhileRead;
        break;
    default:
        help = fill(w.helpOther, {std::to_string(code)});
        break;
    }
    return notice(w.fileErrorFile, {path, help});
}

std::string readOnlyError(std::string_view fileName)
{
    return notice(words().readOnlyError, {nameOnly(fileName)});
}

std::string changedElsewhereQuestion(std::string_view fileName)
{
    return notice(words().changedElsewhere, {nameOnly(fileName)});
}

std::string reloadedNotice(std::string_view fileName)
{
    return notice(words().reloadedNotice, {nameOnly(fileName)});
}

std::string replaceTestTxtQuestion()
{
    return notice(words().replaceTestTxt);
}

std::string savePictureFirstNotice()
{
    return notice(words().savePictureFirst);
}

std::string notAPictureNotice(std::string_view picture, bool tooLarge)
{
    return notice(tooLarge ? words().pictureTooLarge : words().notAPicture, {nameOnly(picture)});
}

std::string activePictureNotice(std::string_view picture)
{
    return notice(words().pictureActive, {nameOnly(picture)});
}

std::string copyPictureQuestion(std::string_view picture, std::string_view copy)
{
    return notice(words().copyPicture, {picture, nameOnly(copy)});
}

std::string withPeriod(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

} // namespace orbelin
