#pragma once

#include <QString>
#include <string_view>

namespace orbelin {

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

} // namespace orbelin
