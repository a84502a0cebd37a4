#pragma once

// The teacher's pictures: the modern page, Moodle XML and the QTI package carry each one a relative src
// names inside themselves, so a picture they cannot carry is shown by its alt text only, and the
// teacher should hear of it. GIFT carries none.

#include "convert/check/CheckSupport.h"
#include "convert/read/Pictures.h"
#include "convert/read/QuestionPass.h"

#include <optional>
#include <string>

namespace orbelin::check {

class PictureRules : public LineConsumer
{
public:
    PictureRules(CheckReport& report, Language language, CheckTarget target, FileSystem& fs, std::string questionFile)
        : m_report(report), m_language(language), m_target(target), m_fs(fs), m_questionFile(std::move(questionFile))
    {}

    void title() override
    {
        m_line = 1;
        m_kind = std::nullopt;
    }
    void line(const QuestionLine& line) override
    {
        m_line = line.kind == LineKind::Separator ? 0 : line.lineNumber;
        m_kind = line.kind;
    }
    void text(std::string_view piece) override;
    void lineEnd(const LineFacts& facts) override;

private:
    // Only the tags matter here, not the text between them.
    class Tags : public ImageTagFinder::Sink
    {
    public:
        explicit Tags(PictureRules& rules) : m_rules(rules) {}
        void text(std::string_view) override {}
        void image(const ImageTag& tag) override { m_rules.image(tag); }

    private:
        PictureRules& m_rules;
    };

    void image(const ImageTag& tag);
    void error(std::string_view src, std::string message);
    void exportLoss(const ImageTag& tag);

    CheckReport& m_report;
    Language m_language;
    CheckTarget m_target;
    FileSystem& m_fs;
    std::string m_questionFile;
    Number m_line = 0;              // 0 outside a title, question, answer or score line
    std::optional<LineKind> m_kind; // none for the title
    ImageTagFinder m_finder;
    Tags m_tags{*this};
};

} // namespace orbelin::check
