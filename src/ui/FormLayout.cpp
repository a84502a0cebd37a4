#include "FormLayout.h"

namespace orbelin {

namespace {
using enum ControlKind;
const QColor windowText;                 // invalid: the palette's window-text colour
const QColor teal = QColor(0, 128, 128); // clTeal

// clang-format off
const ControlLayout layout[] = {
//   name              kind        left  top  width height caption                                   font colour      tab
    {"Label1",         Label,        56,   8,    0,    0, "Orbelin",                                   24, windowText,  -1},
    {"Label3",         Label,       232, 208,    0,    0, "Полученный HTML тест на Java Script:",      13, windowText,  -1},
    {"Label2",         Label,       232,  56,    0,    0, "Исходный текстовый файл с вопросами:",     13, windowText,  -1},
    {"Txt2HtmButton",  PushButton,   88, 200,   89,   25, "Создать тест",                               0, windowText,   0},
    {"HtmText",        Memo,         48, 232,  489,  129, "\r\n",                                       0, windowText,   1},
    {"OpenFileButton", PushButton,   88,  48,   81,   25, "Открыть",                                    0, windowText,   2},
    {"SrcText",        Memo,         48,  80,  489,  113, "\r\n",                                       0, windowText,   3},
    {"ExecButton",     PushButton,   88, 376,   75,   25, "Просмотр",                                   0, windowText,   4},
    {"CloseButton",    PushButton,  400, 376,   75,   25, "Закрыть",                                    0, windowText,   5},
    {"spravka",        HelpButton,  328,   8,   89,   33, "&Справка",                                  13, teal,         6},
    {"BitBtn1",        AllButton,   432,   8,   97,   33, "&Лицензия",                                 13, windowText,   7},
};
// clang-format on
} // namespace

std::span<const ControlLayout> formLayout()
{
    return layout;
}

} // namespace orbelin
