#pragma once

#include <string>

namespace orbelin {

// The page's fixed Russian phrases, in one encoding.
struct PagePhrases
{
    std::string instruction;  // "Нажми на кнопку &nbsp; для завершения теста:"
    std::string countCaption; // " Подсчитать баллы "
    std::string resetCaption; // " Сбросить ответы "
    std::string summary;      // "Подведем итоги. Если Вы набрали:"
    std::string credit;       // the whole credit line

    // Windows-1251, the page's own encoding.
    static const PagePhrases& windows1251();
    // For pages of question files written in UTF-8, so that a browser does not mix two encodings.
    static const PagePhrases& utf8();
};

} // namespace orbelin
