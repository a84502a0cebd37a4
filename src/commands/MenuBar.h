#pragma once

#include "convert/Conversion.h"
#include "convert/Language.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// The window's menu bar, the same for both windows: each builds its menus from this table and hands
// the chosen item back to the commands (Commands::choose), so every feature is in sight, with the
// shortcuts people expect. The buttons and the create button's context menu stay as they were.
enum class MenuCommand {
    Separator,
    Open,
    Save,
    SaveAs,
    RecentFile, // argument: its place in the list, 0 the latest
    Exit,       // the window's own: it closes as the close button does
    MakeTest,
    ModernPage,
    Shuffle,
    ShuffleQuestions,
    Preview,
    Check,
    Export, // argument: its place in exportChoices()
    ClassResults,
    Help,
    Licence,
    Language, // argument: 0 the system's, then 1 + its place in Languages
};

struct MenuItem
{
    MenuCommand command = MenuCommand::Separator;
    std::string caption;       // "&" before the access letter
    int argument = 0;          // which file, export or language
    std::string_view shortcut; // as "Ctrl+Shift+S", "F5", "Ctrl+Return"; empty: none
    std::string_view otherShortcut;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItem> submenu; // a submenu when not empty
};

struct Menu
{
    std::string caption;
    std::vector<MenuItem> items;
};

// What the items' states follow.
struct MenuState
{
    OutputFormat style = OutputFormat::Classic;
    bool shuffled = false;
    bool shuffledQuestions = false;
    std::optional<Language> language; // chosen in the menu; nothing: the system's
    std::vector<std::string> recentFiles;
};

std::vector<Menu> menuBar(const MenuState& state);

// A shortcut as its parts, for a window that builds its own key table.
struct Shortcut
{
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::string key; // "O", "F5", "Return"
};
Shortcut parseShortcut(std::string_view text);

// The letter at the same key in the other of the two keyboard layouts (Latin and Russian), so an
// access key answers to its key whichever layout is on: 'c' for 'с', 'с' for 'c'; nothing for a
// character on no letter key. Both in lower case, UTF-8.
std::string sameKeyLetter(std::string_view letter);

// Whether the typed letter is on the key of the caption's access letter ("&" before it), in either
// layout and either case: "&Файл" answers to "ф", "Ф", "a" and "A".
bool onAccessKey(std::string_view caption, std::string_view typed);

// The file names the file menu lists, newest first, as kept between runs (setting::RecentFiles).
inline constexpr std::size_t RecentFilesKept = 8;
std::vector<std::string> recentFileList(const std::string& kept);
std::string withRecentFile(const std::string& kept, const std::string& path);
std::string withoutRecentFile(const std::string& kept, const std::string& path);

} // namespace orbelin
