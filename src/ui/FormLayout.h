#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <span>

namespace orbelin {

// The main window's look as data: one row per drawn control, in the order the window creates them.
// Pixels at 96 dots per inch, in the client area.
enum class ControlKind { Label, PushButton, Memo, HelpButton, AllButton };

struct ControlLayout
{
    const char* name;
    ControlKind kind;
    int left;
    int top;
    int width; // labels size themselves to their caption: 0
    int height;
    const char* caption; // UTF-8; panes: their initial text
    int fontPixels;      // character height of a font of the control's own; 0: the window font
    QColor colour;       // that font's colour; invalid: the window-text colour
    int tabOrder;        // -1: takes no focus
};

std::span<const ControlLayout> formLayout();

namespace form {
inline constexpr const char* Caption = "Orbelin ver 1.00";
inline constexpr QSize OuterSize{592, 457};
inline constexpr int FontPixels = 11;
} // namespace form

} // namespace orbelin
