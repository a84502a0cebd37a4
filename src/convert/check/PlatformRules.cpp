#include "convert/check/PlatformRules.h"

#include "convert/text/Encoding.h"

#include <algorithm>
#include <utility>

namespace orbelin::check {

namespace {

// "ёж" as "еж", "Ёж" as "Еж".
std::string withoutYo(std::string_view utf8)
{
    std::string text(utf8);
    // Each replacement is as long as what it replaces, two bytes for two, so the position stays
    // right and the search goes on from it. A D1 or D0 byte only begins a character in UTF-8, so a
    // match cannot straddle two letters.
    for (std::size_t at = 0; (at = text.find("\xD1\x91", at)) != std::string::npos;) {
        text.replace(at, 2, "\xD0\xB5");
    }
    for (std::size_t at = 0; (at = text.find("\xD0\x81", at)) != std::string::npos;) {
        text.replace(at, 2, "\xD0\x95");
    }
    return text;
}

} // namespace

void PlatformRules::title()
{
    m_line = 1;
    m_exported = true;
    m_inTitle = true;
}

void PlatformRules::line(const QuestionLine& line)
{
    m_line = line.lineNumber;
    m_inTitle = false;
    // Score lines and separators are not exported, so odd characters in them cost nothing.
    m_exported = line.kind != LineKind::Score && line.kind != LineKind::Separator;
    if (line.kind == LineKind::Question) {
        // Must run before the shape reader sees the new question line, as it still needs the shape
        // of the question that has just ended.
        closeQuestion();
    }
    // A line number of 0 means the question has had no answer yet, so later answers are not
    // gathered.
    if (isAnswer(line.kind) && m_answerLine == 0) {
        m_answerLine = line.lineNumber;
        m_readingAnswer = true;
    }
    m_shape.line(line);
}

void PlatformRules::text(std::string_view piece)
{
    m_shape.text(piece);
    if (m_exported) {
        // No output is wanted here, hence the null pointer; the returned counts are summed over
        // the pieces of the line.
        m_unsafe += m_xml.append(piece, nullptr);
    }
    if (m_inTitle && !m_titleStandIn) {
        // ASCII alone, the same in either encoding; a piece may end inside it.
        std::string joined = std::exchange(m_titleTail, {});
        joined += piece;
        m_titleStandIn = joined.find(GiftBackslashStandIn) != std::string::npos;
        m_titleTail = joined.substr(joined.size() - std::min(joined.size(), GiftBackslashStandIn.size() - 1));
    }
    if (m_readingAnswer && !m_answerLong) {
        // Tested before the piece is added, so the buffer passes the limit by one piece at most.
        // With 65000 bytes held, a piece of 1000 makes 66000, over 65536: it is still added, but
        // nothing after it, and the answer is not judged.
        m_answerLong = m_answer.size() + piece.size() > MaxTypedAnswer;
        m_answer += piece;
    }
}

void PlatformRules::lineEnd(const LineFacts& facts)
{
    m_shape.lineEnd();
    m_xml.end(nullptr);
    if (m_unsafe > 0) {
        m_report.add({m_line, Severity::Warning,
                      say("в строке есть знаки, которых не бывает в тексте XML (управляющие или U+FFFE, U+FFFF): в "
                          "экспорте вместо них будет «\xEF\xBF\xBD»; удалите их",
                          "the line holds characters no XML text can carry (control characters, U+FFFE or "
                          "U+FFFF): the export writes \"\xEF\xBF\xBD\" in their place; delete them"),
                      FindingScope::ExportLoss});
    }
    // The count is for one line; kept, it would blame the next line for these characters.
    m_unsafe = 0;
    if (m_inTitle && m_titleStandIn) {
        m_report.add({m_line, Severity::Warning,
                      say("Moodle читает «&&092;» в GIFT как обратную косую черту «\\», поэтому в названии категории "
                          "в файле GIFT будет «&092;»; измените название теста",
                          "Moodle reads \"&&092;\" in GIFT as a backslash, \"\\\", so the GIFT file names the category "
                          "with \"&092;\" in its place; write the title otherwise"),
                      FindingScope::GiftLoss});
    }
    m_inTitle = false;
    // Whether the line is valid UTF-8 is known at its end, so the answer is gathered as raw bytes
    // and converted here in one go.
    if (m_readingAnswer && !facts.utf8Valid) {
        m_answer = windows1251ToUtf8(m_answer);
    }
    m_readingAnswer = false;
}

void PlatformRules::closeQuestion()
{
    // Variants matter just for a typed answer that was read whole; for the rest the gathered text
    // is thrown away below.
    if (m_answerLine > 0 && !m_answerLong && m_shape.shape().kind() == QuestionKind::Typed) {
        checkVariants();
    }
    m_answerLine = 0;
    m_answer.clear();
    m_answerLong = false;
    m_readingAnswer = false;
}

// The variants as the exports write them (the teacher's letters kept), by the exports' own rules.
void PlatformRules::checkVariants()
{
    const std::vector<std::string> variants = foldedVariants(m_answer, Folding::BlanksOnly);
    const std::size_t standIns =
        static_cast<std::size_t>(std::count_if(variants.begin(), variants.end(), holdsGiftStandIn));
    if (standIns > 0) {
        m_report.add({m_answerLine, Severity::Warning,
                      say("Moodle, читая GIFT, заменяет «&&058;», «&&035;», «&&061;», «&&123;», «&&125;», «&&126;», "
                          "«&&010» и «&&092;» своими знаками, поэтому варианты с ними в файл GIFT не попадут (Moodle "
                          "XML и QTI их сохранят), а вопрос без других вариантов станет там текстом для чтения; "
                          "измените эти варианты",
                          "Moodle's GIFT reader turns \"&&058;\", \"&&035;\", \"&&061;\", \"&&123;\", \"&&125;\", "
                          "\"&&126;\", \"&&010\" and \"&&092;\" into characters of its own, so the variants holding "
                          "one are left out of the GIFT file (Moodle XML and QTI keep them), and a question with no "
                          "other variant is a text to read there; write these variants otherwise"),
                      FindingScope::GiftLoss});
    }
    if (giftVariants(variants).size() + standIns < variants.size()) {
        m_report.add({m_answerLine, Severity::Warning,
                      say("Moodle читает ответ GIFT со знаками «->» как вопрос на соответствие, поэтому варианты "
                          "с «->» в файл GIFT не попадут (Moodle XML и QTI их сохранят); замените «->» другими "
                          "знаками или оставьте такой вариант один",
                          "Moodle reads a GIFT answer with \"->\" as a matching question, so the variants with "
                          "\"->\" are left out of the GIFT file (Moodle XML and QTI keep them); write \"->\" "
                          "otherwise or leave such a variant alone"),
                      FindingScope::GiftLoss});
    }
    for (const std::string& variant : variants) {
        // "ёж" alone is reported, but "ёж|еж" is not, since the spelling with "е" is already among
        // the variants.
        if (holdsYo(variant) && std::ranges::find(variants, withoutYo(variant)) == variants.end()) {
            m_report.add({m_answerLine, Severity::Warning,
                          say("в ответе есть «ё»: страница примет и «е», а Moodle и Canvas сравнивают буквы как "
                              "есть и ответ с «е» не засчитают; добавьте вариант с «е» через «|»",
                              "the answer holds \"ё\": the page also takes \"е\", but Moodle and Canvas compare the "
                              "letters as they are and count no answer with \"е\"; add a variant with \"е\" after "
                              "\"|\""),
                          FindingScope::ExportLoss});
            // One such finding for the question is enough, however many variants lack their pair.
            return;
        }
    }
}

} // namespace orbelin::check
