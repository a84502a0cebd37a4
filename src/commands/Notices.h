#pragma once

#include "commands/PaneText.h"
#include "convert/files/TextFileError.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orbelin {

struct CheckReport;

// The texts of the notice box, in UTF-8. Lines are joined by CR LF, with no line break after the last.

// A text of the word tables as a notice's: its line breaks CR LF, then `values` filled in.
std::string noticeText(std::string_view text, std::initializer_list<std::string_view> values = {});

// After the open dialog was closed without a file, before "test.txt" is written.
std::string cancelNotice();

// Before the browser starts: what is about to run.
std::string previewNotice(std::string_view commandLine);

// When "Просмотр" is pressed before the current file has a page.
std::string noPageNotice();

// The last line of the result pane when it shows only the beginning of a large page.
std::string pageBeginningNotice(std::string_view page, std::uint64_t size);

// When the browser could not be started on `page`.
std::string browserFailureNotice(std::string_view page);

// How a question file is laid out, with a sample, and whom to write to; then every kind of question,
// pictures and the two page styles. `examples` is the folder of the installed examples, empty when
// there is none.
std::string helpNotice(std::string_view examples = {});

// "Проверить": what the checker found, or that there is nothing to fix.
std::string checkOnlyNotice(const CheckReport& report, std::size_t shown = 10);

// A request for voluntary support, and how to reach the makers.
std::string licenceNotice();

// After a create, when the saved file has errors or warnings: at most `shown` of them, each with its
// line, then how many more. Notes on the file's bytes are left out. Empty when there is nothing to say.
std::string checkNotice(const CheckReport& report, std::size_t shown = 10);

// After an export was written: where, then what the platform will not get or gets otherwise (the
// checker's errors and warnings for the export, at most `shown` of them, as checkNotice lists them).
std::string exportNotice(std::string_view written, const CheckReport& report, std::size_t shown = 10);

// Asked before the pane's edits would be lost; `fileName` is the current file, empty when none.
std::string unsavedChangesQuestion(std::string_view fileName);

// After a file the pane cannot hold whole was opened read-only: why, and what to do; a document
// (NotWhole::Document) is named as what it is.
std::string readOnlyNotice(std::string_view fileName, NotWhole why, Document document = Document::Text);
// After a web page was opened as a question file.
std::string htmlNotice(std::string_view fileName);
// After a file in an 8-bit encoding other than Windows-1251 was opened: which, and what it means.
std::string codePageNotice(std::string_view fileName, PaneEncoding encoding);
// Asked after a save of a file no page can be made from (givesNoPage): save it as UTF-8?
std::string toUtf8Question(std::string_view fileName, PaneEncoding encoding);
// The same, asked before the class's results are marked against such a file.
std::string toUtf8ResultsQuestion(std::string_view fileName, PaneEncoding encoding);
// Asked before a save when the current file is gone from where it was loaded or saved.
std::string goneQuestion(std::string_view fileName);
// Asked after a failed save: the error's text, then whether to save elsewhere.
std::string saveElsewhereQuestion(std::string_view errorText);
// The error of a save from such a pane.
std::string readOnlyError(std::string_view fileName);

// Asked before a save over a file another program changed since the pane loaded or saved it.
std::string changedElsewhereQuestion(std::string_view fileName);
// When the window got the focus back and found its unedited file changed: it was loaded again.
std::string reloadedNotice(std::string_view fileName);

// Asked before "test.txt" that holds another text is replaced by the pane's.
std::string replaceTestTxtQuestion();

// "Вставить рисунок…" in a new test, which has no folder yet for the picture's path to start from.
std::string savePictureFirstNotice();
// When the chosen file cannot go into a page: no picture of the five kinds, or too large.
std::string notAPictureNotice(std::string_view picture, bool tooLarge);
// When the chosen file is an SVG picture that could run a script or fetch other files.
std::string activePictureNotice(std::string_view picture);
// Asked before a picture from another folder is copied beside the question file as `copy`.
std::string copyPictureQuestion(std::string_view picture, std::string_view copy);

// What the window says of a file error after the platform's message: the file (`path` when the
// error names none), what happened and what to do. `pageIsQuestionFile`: the page the conversion
// writes is the question file itself.
std::string fileErrorHelp(int code, FileOp operation, std::string_view path, bool pageIsQuestionFile);

// The error box's text: a period is added when the message is not empty and its last character
// comes after "." in code order, so "... quiz.txt" gets one and "Cannot create file " does not.
std::string withPeriod(std::string message);

} // namespace orbelin
