#pragma once

#include "convert/files/TextFile.h"
#include "convert/read/QuestionFile.h"

#include <string>
#include <string_view>

namespace orbelin {

// The test page's path: the question file's path with its last three characters replaced by "htm"
// (a path shorter than three characters loses nothing). No dot is looked for. Characters are
// UTF-8 characters where the path is valid UTF-8 (UTF-16 ones on Windows), bytes otherwise, so
// "вопрос" gives "вопhtm" and a name is never cut inside a letter.
std::string pageName(std::string_view questionFile);

// The page's first two lines, and its last two.
void BeginHtm(TextFile& page);
void EndHtm(TextFile& page);

// Which page a question file gives: the classic page, or the modern one (UTF-8, for phones and
// screen readers, scored per question).
enum class PageStyle {
    Classic,
    Modern,
};

struct ConvertOptions
{
    LineEnds lineEnds = LineEnds::Stored;
    PageStyle style = PageStyle::Classic;
    FileSystem* fileSystem = nullptr; // the real one when null
    // Sees the first pass, e.g. to check the file on the way; that pass then reads the whole file,
    // for the byte facts beyond the end of input.
    LineConsumer* firstPass = nullptr;
};

// Writes the test page of the question file `fileName` under its page name and returns that name.
// Reads the question file twice, a line at a time; throws TextFileError at the first failing file
// operation, with both files closed.
std::string Txt2Htm(const std::string& fileName, const ConvertOptions& options = {});

} // namespace orbelin
