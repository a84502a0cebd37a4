#include "convert/output/PagePhrases.h"

#include "convert/output/Maker.h"

#include <stdexcept>

namespace orbelin {

namespace {

PagePhrases utf8Phrases()
{
    std::string credit = "<small>Тест создан программой Orbelin &copy; <a href=\"";
    credit += maker::ProjectPage;
    credit += "\">";
    credit += maker::Name;
    credit += "</a>. Пишите: <a href=\"mailto:";
    credit += maker::Email;
    credit += "\">e-mail</a></small>";
    return {
        "Нажми на кнопку &nbsp; для завершения теста:",
        " Подсчитать баллы ",
        " Сбросить ответы ",
        "Подведем итоги. Если Вы набрали:",
        credit,
    };
}

} // namespace

std::string toWindows1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (i + 1 >= utf8.size() || (c != 0xD0 && c != 0xD1)) {
            throw std::invalid_argument("toWindows1251: not Cyrillic");
        }
        const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (code >= 0x410 && code <= 0x44F) {
            out += static_cast<char>(0xC0 + (code - 0x410)); // А..я
        } else if (code == 0x401) {
            out += '\xA8'; // Ё
        } else if (code == 0x451) {
            out += '\xB8'; // ё
        } else {
            throw std::invalid_argument("toWindows1251: not Cyrillic");
        }
    }
    return out;
}

const PagePhrases& PagePhrases::utf8()
{
    static const PagePhrases phrases = utf8Phrases();
    return phrases;
}

const PagePhrases& PagePhrases::windows1251()
{
    static const PagePhrases phrases = [] {
        const PagePhrases& u = utf8();
        return PagePhrases{toWindows1251(u.instruction), toWindows1251(u.countCaption), toWindows1251(u.resetCaption),
                           toWindows1251(u.summary), toWindows1251(u.credit)};
    }();
    return phrases;
}

} // namespace orbelin
