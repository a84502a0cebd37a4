#pragma once

#include <QString>
#include <string_view>

namespace orbelin {

struct CheckReport;

// The texts of the notice box. Lines are joined by CR LF, with no line break after the last.

// After the open dialog was closed without a file, before "test.txt" is written.
QString cancelNotice();

// Before the browser starts: what is about to run.
QString previewNotice(std::string_view commandLine);

// When the browser could not be started.
QString browserFailureNotice();

// How a question file is laid out, with a sample, and whom to write to.
QString helpNotice();

// A request for voluntary support, and how to reach the makers.
QString licenceNotice();

// After a create, when the saved file has errors or warnings: at most `shown` of them, each with its
// line, then how many more. Notes on the file's bytes are left out. Empty when there is nothing to say.
QString checkNotice(const CheckReport& report, std::size_t shown = 10);

// Asked before the pane's edits would be lost; `fileName` is the current file, empty when none.
QString unsavedChangesQuestion(const QString& fileName);

// Asked before "test.txt" that holds another text is replaced by the pane's.
QString replaceTestTxtQuestion();

} // namespace orbelin
