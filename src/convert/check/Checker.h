#pragma once

#include "convert/Language.h"
#include "convert/check/CheckReport.h"
#include "convert/files/FileSystem.h"
#include "convert/read/QuestionPass.h"
#include "convert/text/Encoding.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

namespace check {
class QuestionRules;
class MarkupRules;
class PictureRules;
class PlatformRules;
} // namespace check

// Checks a reading pass as it goes by, such as the conversion's own first pass, so a file need not be
// read again to be checked. The notes on the file's bytes need the pass to read to the file's end
// (ReadTo::FileEnd).
class LineCheck : public LineConsumer
{
public:
    explicit LineCheck(Language language = Language::Russian, CheckTarget target = CheckTarget::Pages);
    ~LineCheck() override;

    void title() override;
    void line(const QuestionLine& line) override;
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;
    void fileEnd(const ByteFacts& facts) override;
    // Also looks at the pictures the file's <img> tags name, beside `questionFile`; before the first line.
    void findPicturesBeside(FileSystem& fs, const std::string& questionFile);
    // The report, its findings in order; once, after the last line.
    CheckReport finish();

private:
    Language m_language;
    CheckTarget m_target;
    CheckReport m_report;
    std::unique_ptr<check::QuestionRules> m_rules;
    std::unique_ptr<check::MarkupRules> m_markup;
    std::unique_ptr<check::PictureRules> m_pictures;
    std::unique_ptr<check::PlatformRules> m_platforms; // for an export only
    std::optional<ByteFacts> m_bytes;
    CodePageGuess m_codePage;
};

// Reads a question file the way the window reads it after opening (the same reading and classifying
// as the conversion), in one pass, and reports what would make its test page behave otherwise than
// its author expects. Holds one question's answers at a time, never a whole line or the whole file.
class Checker
{
public:
    explicit Checker(FileSystem& fs = FileSystem::system(), Language language = Language::Russian,
                     CheckTarget target = CheckTarget::Pages)
        : m_fs(fs), m_language(language), m_target(target)
    {}

    // Throws TextFileError when the file cannot be read.
    CheckReport check(const std::string& path);

private:
    FileSystem& m_fs;
    Language m_language;
    CheckTarget m_target;
};

} // namespace orbelin
