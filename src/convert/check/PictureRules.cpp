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
    const Picture picture = readPicture(m_fs, path.path, false);
    switch (picture.fault) {
    case PictureFault::None:
        return;
    case PictureFault::Missing:
        error(tag.src(), say(m_language, "не найден рядом с файлом вопросов; проверьте имя и папку",
                             "is not found beside the question file; check the name and the folder"));
        return;
    case PictureFault::Unreadable:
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
    }
}

void PictureRules::error(std::string_view src, std::string message)
{
    std::string text = say(m_language, "рисунок «", "picture \"");
    if (isValidUtf8(src)) {
        text += src;
    } else {
        appendWindows1251AsUtf8(src, text);
    }
    text += say(m_language, "» ", "\" ");
    text += message;
    text +=
        say(m_language, "; страница покажет вместо него текст из alt", "; the page shows its alt text in its place");
    m_report.add({m_line, Severity::Error, std::move(text), FindingScope::ModernPage});
}

} // namespace orbelin::check
