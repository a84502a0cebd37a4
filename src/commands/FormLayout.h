#pragma once

#include "commands/Words.h"

#include <string_view>

namespace orbelin {

// The main window's look as data, the same for both windows: one row per drawn control. Pixels at
// 96 dots per inch, in the client area.
enum class ControlKind { Label, PushButton, Memo, HelpButton, AllButton };

struct ControlLayout
{
    const char* name;
    ControlKind kind;
    int left;
    int top;
    int width; // labels size themselves to their caption: 0
    int height;
    std::string_view Words::*caption; // the word it shows; panes: none, so that typing starts on line 1
    int fontPixels;                   // character height of a font of the control's own; 0: the window font
    int colour;                       // that font's colour as 0xRRGGBB; WindowText: the system's window-text colour
    int tabOrder;                     // top to bottom, left to right; -1: takes no focus
};

namespace form {

inline constexpr const char* Caption = "Orbelin ver 1.00";
inline constexpr int OuterWidth = 592; // frame and caption bar included
inline constexpr int OuterHeight = 457;
inline constexpr int FontPixels = 11;       // the window font, "MS Sans Serif" 8 points
inline constexpr int DesignZeroHeight = 13; // the height of "0" in the window font at 96 dots per inch
inline constexpr int WindowText = -1;
inline constexpr int Teal = 0x008080;

// clang-format off
//                                    name             kind                     left  top width height caption              font colour   tab
inline constexpr ControlLayout Label1        {"Label1",         ControlKind::Label,       56,   8,   0,   0, &Words::programName,   24, WindowText, -1};
inline constexpr ControlLayout Label3        {"Label3",         ControlKind::Label,      232, 208,   0,   0, &Words::resultLabel,   13, WindowText, -1};
inline constexpr ControlLayout Label2        {"Label2",         ControlKind::Label,      232,  56,   0,   0, &Words::sourceLabel,   13, WindowText, -1};
inline constexpr ControlLayout Txt2HtmButton {"Txt2HtmButton",  ControlKind::PushButton,  88, 200,  89,  25, &Words::createButton,   0, WindowText,  4};
inline constexpr ControlLayout HtmText       {"HtmText",        ControlKind::Memo,        48, 232, 489, 129, nullptr,                0, WindowText,  5};
inline constexpr ControlLayout OpenFileButton{"OpenFileButton", ControlKind::PushButton,  88,  48,  81,  25, &Words::openButton,     0, WindowText,  2};
inline constexpr ControlLayout SrcText       {"SrcText",        ControlKind::Memo,        48,  80, 489, 113, nullptr,                0, WindowText,  3};
inline constexpr ControlLayout ExecButton    {"ExecButton",     ControlKind::PushButton,  88, 376,  75,  25, &Words::previewButton,  0, WindowText,  6};
inline constexpr ControlLayout CloseButton   {"CloseButton",    ControlKind::PushButton, 400, 376,  75,  25, &Words::closeButton,    0, WindowText,  7};
inline constexpr ControlLayout spravka       {"spravka",        ControlKind::HelpButton, 328,   8,  89,  33, &Words::helpButton,    13, Teal,        0};
inline constexpr ControlLayout BitBtn1       {"BitBtn1",        ControlKind::AllButton,  432,   8,  97,  33, &Words::licenceButton, 13, WindowText,  1};
// clang-format on

// In the order the window creates them.
inline constexpr const ControlLayout* Controls[] = {&Label1,      &Label3,         &Label2,  &Txt2HtmButton,
                                                    &HtmText,     &OpenFileButton, &SrcText, &ExecButton,
                                                    &CloseButton, &spravka,        &BitBtn1};

} // namespace form

// A window larger than the layout gives its panes the room: the source pane takes half of the new
// height and the result pane the rest, both the new width; what lies below a pane moves down with it.
// Design pixels; `extraWidth` and `extraHeight` are what the client area has beyond the one the
// window has at its layout's size.
struct ControlPlace
{
    int left;
    int top;
    int width;
    int height;
};

inline ControlPlace grownPlace(const ControlLayout& row, int extraWidth, int extraHeight)
{
    extraWidth = extraWidth > 0 ? extraWidth : 0;
    extraHeight = extraHeight > 0 ? extraHeight : 0;
    const int sourceShare = extraHeight / 2;
    ControlPlace place{row.left, row.top, row.width, row.height};
    if (&row == &form::SrcText) {
        place.width += extraWidth;
        place.height += sourceShare;
    } else if (&row == &form::HtmText) {
        place.top += sourceShare;
        place.width += extraWidth;
        place.height += extraHeight - sourceShare;
    } else if (row.top >= form::HtmText.top + form::HtmText.height) {
        place.top += extraHeight;
    } else if (row.top >= form::SrcText.top + form::SrcText.height) {
        place.top += sourceShare;
    }
    return place;
}

// The control's caption in the interface's words; empty for a pane.
inline std::string_view captionOf(const ControlLayout& row)
{
    return row.caption ? words().*row.caption : std::string_view();
}

} // namespace orbelin
