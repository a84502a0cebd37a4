#include "convert/check/Checker.h"

#include "convert/check/ByteFactNotes.h"
#include "convert/check/CheckSupport.h"
#include "convert/check/MarkupRules.h"
#include "convert/check/PictureRules.h"
#include "convert/check/PlatformRules.h"
#include "convert/check/QuestionRules.h"

namespace orbelin {

LineCheck::LineCheck(Language language, CheckTarget target)
    : m_language(language), m_target(target),
      m_rules(std::make_unique<check::QuestionRules>(m_report, language, target)),
      m_markup(std::make_unique<check::MarkupRules>(m_report, language))
{
    if (target == CheckTarget::Export) {
        m_platforms = std::make_unique<check::PlatformRules>(m_report, language);
    }
}

LineCheck::~LineCheck() = default;

void LineCheck::title()
{
    m_rules->title();
    m_markup->title();
    if (m_pictures) {
        m_pictures->title();
    }
    if (m_platforms) {
        m_platforms->title();
    }
}

void LineCheck::line(const QuestionLine& line)
{
    m_rules->line(line);
    m_markup->line(line);
    if (m_pictures) {
        m_pictures->line(line);
    }
    if (m_platforms) {
        m_platforms->line(line);
    }
}

void LineCheck::text(std::string_view piece)
{
    m_codePage.feed(piece);
    m_rules->text(piece);
    m_markup->text(piece);
    if (m_pictures) {
        m_pictures->text(piece);
    }
    if (m_platforms) {
        m_platforms->text(piece);
    }
}

void LineCheck::lineEnd(const LineFacts& facts)
{
    m_rules->lineEnd(facts);
    m_markup->lineEnd(facts);
    if (m_pictures) {
        m_pictures->lineEnd(facts);
    }
    if (m_platforms) {
        m_platforms->lineEnd(facts);
    }
}

void LineCheck::fileEnd(const ByteFacts& facts)
{
    m_bytes = facts;
}

void LineCheck::findPicturesBeside(FileSystem& fs, const std::string& questionFile)
{
    m_pictures = std::make_unique<check::PictureRules>(m_report, m_language, m_target, fs, questionFile);
}

CheckReport LineCheck::finish()
{
    m_rules->finish();
    if (m_platforms) {
        m_platforms->finish();
    }
    if (m_bytes) {
        check::noteByteFacts(*m_bytes, m_language, m_report);
        check::noteCodePage(*m_bytes, m_codePage.guess(), m_language, m_report);
    }
    check::sortFindings(m_report);
    return std::move(m_report);
}

CheckReport Checker::check(const std::string& path)
{
    LineCheck lines(m_language, m_target);
    lines.findPicturesBeside(m_fs, path);
    QuestionPass pass(path, m_fs, ReadTo::FileEnd);
    pass.add(lines);
    pass.run();
    pass.close();
    return lines.finish();
}

} // namespace orbelin
