// What orbelin-convert says when a file is not what it should be, in both languages, and with which
// exit status.
#include "CommandRun.h"
#include "TestSupport.h"
#include "commands/Words.h"
#include "convert/Conversion.h"
#include "convert/files/TextFileError.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;
using namespace std::string_literals;

namespace {

// The well-formed test the cases below start from. It stays plain ASCII because utf16() turns each
// char into one code unit.
const std::string Quiz = "Quiz\r\n?Q\r\n+yes\r\nno\r\n\r\n=0-1: done\r\n";

// ASCII text as UTF-16 without a byte-order mark.
std::string utf16(const std::string& text, bool bigEndian)
{
    std::string out;
    for (const char c : text) {
        // The braces make a string of these two chars: 'Q' becomes 00 51 in big-endian order and
        // 51 00 in little-endian. With parentheses the first value would be taken as a repeat
        // count.
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

TEST(FileMessages, Utf16WithoutByteOrderMarkIsRefusedByName)
{
    TempDir dir;
    const std::string file = dir.path("quiz.txt");
    for (const bool bigEndian : {false, true}) {
        writeBytes(file, utf16(Quiz, bigEndian));
        for (const std::vector<std::string>& style :
             {std::vector<std::string>{}, {"--page", "modern"}, {"--to", "gift"}, {"--to", "qti"}}) {
            // The empty style is a run with no option at all, and back() must not be called on it.
            SCOPED_TRACE((bigEndian ? "big-endian " : "little-endian ") + (style.empty() ? "" : style.back()));
            std::vector<std::string> args = style;
            args.push_back(file);
            const CommandOutcome english = runConvertInProcess(args, Language::English);
            EXPECT_EQ(english.status, 1);
            EXPECT_EQ(english.err, file + ": the file is saved in UTF-16 (\"Unicode\"), which gives no page; save it "
                                          "as UTF-8 or in ANSI (Windows-1251)\n");
            const CommandOutcome russian = runConvertInProcess(args, Language::Russian);
            EXPECT_EQ(russian.status, 1);
            EXPECT_NE(russian.err.find(file + ": файл сохранён в UTF-16"), std::string::npos) << russian.err;
            // The folder is shared by all the runs, so a file left by any earlier style or
            // language would show up here too.
            EXPECT_EQ(dir.names(), std::vector<std::string>{"quiz.txt"}) << "no page, no export";
        }
        const CommandOutcome check = runConvertInProcess({"--check", file}, Language::English);
        EXPECT_NE(check.out.find(file + ":1: note: the file is saved in UTF-16"), std::string::npos) << check.out;
    }
    // An 8-bit file with a stray NUL is no such text.
    writeBytes(file, "Quiz\r\n?Q\0\r\n+yes\r\nno\r\n"s);
    // The s suffix on the literal above keeps the bytes after the NUL; a plain literal would end
    // at "?Q" and the stray NUL would not be tested.
    EXPECT_EQ(runConvertInProcess({file}).status, 0);
}

TEST(FileMessages, AFolderAndAChangedFileSayWhatHappened)
{
    TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    writeBytes(quiz, Quiz);
    std::filesystem::create_directory(dir.path("codes"));
    const struct
    {
        Language language;
        const char* folder;
    } languages[] = {{Language::English, "a folder, not a codes file"},
                     {Language::Russian, "это папка, а не файл кодов"}};
    for (const auto& [language, folder] : languages) {
        // The folder is passed where the codes file belongs. This ends with status 2, while the
        // UTF-16 refusal above ends with 1.
        const CommandOutcome codes = runConvertInProcess({"--results", quiz, dir.path("codes")}, language);
        EXPECT_EQ(codes.status, 2);
        EXPECT_EQ(codes.err, dir.path("codes") + ": " + folder + "\n");
    }

    // A results file that cannot be written: ResultsOption.AResultsFileThatCannotBeWrittenFailsTheRun.

    EXPECT_EQ(fileError(wordsFor(Language::English), oscode::ExportChangedWhileRead),
              "File changed while it was read; the export was not replaced");
    // Only the wording is looked up here, with no conversion behind it; the next test makes the
    // error happen.
    EXPECT_EQ(fileError(wordsFor(Language::Russian), oscode::ExportChangedWhileRead),
              "Файл изменился, пока его читали; экспорт не заменён");
}

// An export whose question file changes between its passes is not replaced, and says so.
TEST(FileMessages, ChangedFileLeavesTheExportAsItWas)
{
    TempDir dir;
    const std::string quiz = dir.path("quiz.txt");
    for (const OutputFormat style :
         {OutputFormat::Gift, OutputFormat::Moodle, OutputFormat::Qti, OutputFormat::Scorm}) {
        // Written afresh for each style, since the hook of the round before left the changed text
        // in the file.
        writeBytes(quiz, Quiz);
        const std::string exported = outputName(quiz, style);
        writeBytes(exported, "yesterday's");
        FaultyFileSystem changing;
        changing.beforeOpenRead = [&](int opened) {
            if (opened == 1) {
                // Moving the "+" from "yes" to "no" changes the right answer but keeps the length
                // of the file, so a comparison of sizes alone could not notice it.
                writeBytes(quiz, "Quiz\r\n?Q\r\nyes\r\n+no\r\n\r\n=0-1: done\r\n");
            }
        };
        try {
            convertQuestionFile(quiz, {.style = style, .fileSystem = &changing});
            ADD_FAILURE() << exported << " written from a file that changed";
        } catch (const TextFileError& e) {
            EXPECT_EQ(e.code(), oscode::ExportChangedWhileRead) << exported;
            EXPECT_STREQ(e.what(), "File changed while it was read; the export was not replaced");
        }
        // The old export must survive byte for byte, so a truncated or half-written one fails as
        // well.
        EXPECT_EQ(readBytes(exported), "yesterday's");
    }
}

} // namespace
