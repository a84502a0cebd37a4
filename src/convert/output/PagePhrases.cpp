/*
 * Builds the classic page's phrases once in UTF-8 and derives the Windows-1251 set from them, so
 * the wording is edited in one place. Both sets are made on first use and then shared by
 * reference.
 */
#include "convert/output/PagePhrases.h"

#include "convert/output/Maker.h"
#include "convert/text/Encoding.h"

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
    // The values are matched to the fields by position, and all are strings: two swapped lines
    // would still compile.
    return {
        "Нажми на кнопку &nbsp; для завершения теста:",
        " Подсчитать баллы ",
        " Сбросить ответы ",
        "Подведем итоги. Если Вы набрали:",
        credit,
    };
}

} // namespace

const PagePhrases& PagePhrases::utf8()
{
    static const PagePhrases phrases = utf8Phrases();
    return phrases;
}

const PagePhrases& PagePhrases::windows1251()
{
    // Calling utf8() here makes the source set ready first, whichever set is asked for first.
    static const PagePhrases phrases = [] {
        const PagePhrases& u = utf8();
        return PagePhrases{utf8ToWindows1251(u.instruction), utf8ToWindows1251(u.countCaption),
                           utf8ToWindows1251(u.resetCaption), utf8ToWindows1251(u.summary),
                           utf8ToWindows1251(u.credit)};
    }();
    return phrases;
}

} // namespace orbelin
