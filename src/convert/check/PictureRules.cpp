#include "convert/check/PictureRules.h"

#include "convert/files/TextFileError.h"
#include "convert/text/Encoding.h"

namespace orbelin::check {

void PictureRules::text(std::string_view piece)
{
    if (m_line != 0) {
        m_finder.feed(piece, m_tags);
    }
}

void PictureRules::lineEnd(const LineFacts&)
{
    m_finder.lineEnd(m_tags);
    m_line = 0;
}

void PictureRules::image(const ImageTag& tag)
{
    if (m_target == CheckTarget::Export) {
        exportLoss(tag);
    }
    if (!tag.hasSrc) {
        return;
    }
    const PicturePath path = picturePath(m_questionFile, tag.src());
    if (path.where == PictureWhere::Outside) {
        error(tag.src(), say(m_language,
                             "лежит не в папке файла вопросов (путь абсолютный или уводит из неё), и страница его "
                             "не берёт; положите рисунок рядом с файлом и напишите путь от него",
                             "is not in the question file's folder (the path is absolute or leaves it), so the page "
                             "does not take it; put the picture beside the file and write the path from there"));
        return;
    }
    if (path.where != PictureWhere::Beside) {
        return;
    }
    const Picture picture = readPicture(m_fs, path.path, false, m_questionFile);
    switch (picture.fault) {
    case PictureFault::None:
        return;
    case PictureFault::Missing:
        error(tag.src(), say(m_language, "не найден рядом с файлом вопросов; проверьте имя и папку",
                             "is not found beside the question file; check the name and the folder"));
        return;
    case PictureFault::Unreadable:
        if (picture.code == oscode::LinkLoop) {
            error(tag.src(), say(m_language, "ведёт по кругу символических ссылок; замените ссылку самим рисунком",
                                 "leads round a loop of symbolic links; put the picture itself in place of the link"));
            return;
        }
        error(tag.src(),
              std::string(say(m_language, "не читается: ", "cannot be read: ")) + textFileMessage(picture.code));
        return;
    case PictureFault::UnknownType:
        error(tag.src(), say(m_language, "не рисунок PNG, JPEG, GIF, WebP или SVG; сохраните его в одном из них",
                             "is no PNG, JPEG, GIF, WebP or SVG picture; save it as one of them"));
        return;
    case PictureFault::TooLarge:
        error(tag.src(), say(m_language, "больше 2 МиБ; уменьшите его", "is larger than 2 MiB; make it smaller"));
        return;
    case PictureFault::Outside:
        error(tag.src(), say(m_language,
                             "ведёт по ссылке за пределы папки файла вопросов, и страница его не берёт; положите в "
                             "папку сам рисунок, а не ссылку на него",
                             "leads through a link out of the question file's folder, so the page does not take it; "
                             "put the picture itself in the folder, not a link to it"));
        return;
    case PictureFault::Active:
        error(tag.src(), say(m_language,
                             "— SVG со сценарием или ссылкой на другие файлы, и ни страница, ни экспорт его не "
                             "берут; сохраните рисунок без них (или как PNG)",
                             "is an SVG picture with a script or a link to other files, so no page or export takes "
                             "it; save it without them (or as PNG)"));
        return;
    }
}

namespace {

void appendName(Language language, std::string_view src, std::string& text)
{
    text += say(language, "рисунок «", "picture \"");
    if (isValidUtf8(src)) {
        text += src;
    } else {
        appendWindows1251AsUtf8(src, text);
    }
    text += say(language, "» ", "\" ");
}

} // namespace

// An export's title is plain text (a category's or an assessment's name), and its bands are left out;
// GIFT is text alone, with no place for a file, nor for a link Moodle would follow to one beside it.
void PictureRules::exportLoss(const ImageTag& tag)
{
    std::string text;
    appendName(m_language, tag.hasSrc ? tag.src() : std::string_view(), text);
    if (!m_kind) {
        text += say(m_language, "в экспорт не попадёт: название теста на платформе — простой текст, без рисунков",
                    "does not go into the export: a platform names the test in plain text, without pictures");
        m_report.add({m_line, Severity::Warning, std::move(text), FindingScope::ExportLoss});
        return;
    }
    if (*m_kind == LineKind::Score) {
        return; // the bands are left out, which is said at the first of them
    }
    text += say(m_language,
                "в GIFT не попадёт: GIFT не переносит файлы, и вместо рисунка будет текст из alt; чтобы рисунок "
                "был в вопросе, экспортируйте в Moodle XML",
                "does not go into GIFT: GIFT carries no files, so the picture's alt text stands in its place; to "
                "keep the picture in the question, export to Moodle XML");
    m_report.add({m_line, Severity::Warning, std::move(text), FindingScope::GiftLoss});
}

void PictureRules::error(std::string_view src, std::string message)
{
    std::string text;
    appendName(m_language, src, text);
    text += message;
    text +=
        say(m_language, "; страница покажет вместо него текст из alt", "; the page shows its alt text in its place");
    m_report.add({m_line, Severity::Error, std::move(text), FindingScope::CarriedPictures});
}

} // namespace orbelin::check
