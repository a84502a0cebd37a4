#include "commands/MenuBar.h"

#include "commands/Commands.h"
#include "commands/Words.h"
#include "convert/text/Encoding.h"

#include <algorithm>
#include <sstream>

namespace orbelin {

namespace {

std::string nameOf(const std::string& path)
{
    const std::size_t folder = path.find_last_of(PathSeparator == '/' ? "/" : "\\/");
    return path.substr(folder == std::string::npos ? 0 : folder + 1);
}

// A name shown as it is: "&" marks no access letter in it.
std::string literal(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        shown += c == '&' ? "&&" : std::string(1, c);
    }
    return shown;
}

MenuItem item(MenuCommand command, std::string_view caption, std::string_view shortcut = {})
{
    MenuItem made;
    made.command = command;
    made.caption = std::string(caption);
    made.shortcut = shortcut;
    return made;
}

MenuItem separator()
{
    return {};
}

Menu fileMenu(const MenuState& state)
{
    const Words& w = words();
    MenuItem recent = item(MenuCommand::RecentFile, w.recentMenu);
    for (std::size_t i = 0; i < state.recentFiles.size(); ++i) {
        // Numbered for the keyboard; the name first, the folder after it.
        const std::string& path = state.recentFiles[i];
        MenuItem file = item(MenuCommand::RecentFile,
                             "&" + std::to_string(i + 1) + " " + literal(nameOf(path)) + "  " + literal(path));
        file.argument = static_cast<int>(i);
        recent.submenu.push_back(file);
    }
    if (recent.submenu.empty()) {
        MenuItem none = item(MenuCommand::RecentFile, w.noRecentFiles);
        none.enabled = false;
        recent.submenu.push_back(none);
    }
    return {std::string(w.fileMenu),
            {item(MenuCommand::Open, w.openItem, "Ctrl+O"), item(MenuCommand::Save, w.saveItem, "Ctrl+S"),
             item(MenuCommand::SaveAs, w.saveAsItem, "Ctrl+Shift+S"), separator(), recent, separator(),
             item(MenuCommand::Exit, w.exitItem)}};
}

Menu testMenu(const MenuState& state)
{
    const Words& w = words();
    MenuItem make = item(MenuCommand::MakeTest, w.makeTestItem, "F5");
    make.otherShortcut = "Ctrl+Return";
    MenuItem modern = item(MenuCommand::ModernPage, w.modernPageItem);
    modern.checkable = true;
    modern.checked = state.style == OutputFormat::Modern;
    // Shuffling is the modern page's script's: offered while that page is chosen.
    MenuItem shuffle = item(MenuCommand::Shuffle, w.shuffleItem);
    shuffle.checkable = true;
    shuffle.checked = state.shuffled;
    shuffle.enabled = modern.checked;
    MenuItem shuffleQuestions = item(MenuCommand::ShuffleQuestions, w.shuffleQuestionsItem);
    shuffleQuestions.checkable = true;
    shuffleQuestions.checked = state.shuffledQuestions;
    shuffleQuestions.enabled = modern.checked;
    return {std::string(w.testMenu),
            {make, separator(), modern, shuffle, shuffleQuestions, separator(),
             item(MenuCommand::Preview, w.previewItem), item(MenuCommand::Check, w.checkItem)}};
}

Menu exportMenu()
{
    Menu menu{std::string(words().exportMenu), {}};
    const auto choices = exportChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        MenuItem choice = item(MenuCommand::Export, choices[i].caption);
        choice.argument = static_cast<int>(i);
        menu.items.push_back(choice);
    }
    return menu;
}

Menu helpMenu(const MenuState& state)
{
    const Words& w = words();
    MenuItem languages = item(MenuCommand::Language, w.languageMenu);
    const auto add = [&](std::string_view caption, int argument, std::optional<Language> language) {
        MenuItem choice = item(MenuCommand::Language, caption);
        choice.argument = argument;
        choice.checkable = true;
        choice.checked = state.language == language;
        languages.submenu.push_back(choice);
    };
    add(w.systemLanguageItem, 0, std::nullopt);
    for (std::size_t i = 0; i < std::size(Languages); ++i) {
        add(languageName(Languages[i]), static_cast<int>(i + 1), Languages[i]);
    }
    return {
        std::string(w.helpMenu),
        {item(MenuCommand::Help, w.helpItem, "F1"), item(MenuCommand::Licence, w.licenceItem), separator(), languages}};
}

} // namespace

std::vector<Menu> menuBar(const MenuState& state)
{
    return {fileMenu(state), testMenu(state), exportMenu(),
            Menu{std::string(words().classMenu), {item(MenuCommand::ClassResults, words().classResultsItem)}},
            helpMenu(state)};
}

Shortcut parseShortcut(std::string_view text)
{
    Shortcut shortcut;
    while (true) {
        const std::size_t plus = text.find('+');
        if (plus == std::string_view::npos || plus + 1 == text.size()) {
            break;
        }
        const std::string_view modifier = text.substr(0, plus);
        shortcut.ctrl |= modifier == "Ctrl";
        shortcut.shift |= modifier == "Shift";
        shortcut.alt |= modifier == "Alt";
        text.remove_prefix(plus + 1);
    }
    shortcut.key = std::string(text);
    return shortcut;
}

namespace {

// The letter keys of the two layouts, key by key: Latin (US) and Russian (ЙЦУКЕН).
constexpr std::string_view LatinKeys = "`qwertyuiop[]asdfghjkl;'zxcvbnm,.";
constexpr std::u16string_view RussianKeys = u"ёйцукенгшщзхъфывапролджэячсмитьбю";

char16_t lowerCase(char16_t c)
{
    if (c >= u'А' && c <= u'Я') {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c == u'Ё') {
        return u'ё';
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char16_t>(c + 0x20);
    }
    return c;
}

} // namespace

std::string sameKeyLetter(std::string_view letter)
{
    const std::u16string text = utf8ToUtf16(letter);
    if (text.size() != 1) {
        return {};
    }
    const char16_t c = lowerCase(text[0]);
    if (c < 0x80) {
        const std::size_t at = LatinKeys.find(static_cast<char>(c));
        return at == std::string_view::npos ? std::string() : utf16ToUtf8(RussianKeys.substr(at, 1));
    }
    const std::size_t at = RussianKeys.find(c);
    return at == std::u16string_view::npos ? std::string() : std::string(1, LatinKeys[at]);
}

bool onAccessKey(std::string_view caption, std::string_view typed)
{
    std::size_t amp = caption.find('&');
    while (amp != std::string_view::npos && amp + 1 < caption.size() && caption[amp + 1] == '&') {
        amp = caption.find('&', amp + 2); // "&&" is an "&" shown
    }
    if (amp == std::string_view::npos || amp + 1 >= caption.size()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(caption[amp + 1]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::u16string letter = utf8ToUtf16(caption.substr(amp + 1, length));
    const std::u16string key = utf8ToUtf16(typed);
    if (letter.size() != 1 || key.size() != 1) {
        return false;
    }
    return lowerCase(letter[0]) == lowerCase(key[0]) ||
           utf8ToUtf16(sameKeyLetter(typed)) == std::u16string(1, lowerCase(letter[0]));
}

std::vector<std::string> recentFileList(const std::string& kept)
{
    std::vector<std::string> files;
    std::istringstream lines(kept);
    for (std::string line; std::getline(lines, line) && files.size() < RecentFilesKept;) {
        if (!line.empty() && std::ranges::find(files, line) == files.end()) {
            files.push_back(line);
        }
    }
    return files;
}

namespace {

std::string joined(const std::vector<std::string>& files)
{
    std::string kept;
    for (const std::string& file : files) {
        kept += (kept.empty() ? "" : "\n") + file;
    }
    return kept;
}

} // namespace

std::string withRecentFile(const std::string& kept, const std::string& path)
{
    std::vector<std::string> files = recentFileList(kept);
    std::erase(files, path);
    files.insert(files.begin(), path);
    files.resize(std::min(files.size(), RecentFilesKept));
    return joined(files);
}

std::string withoutRecentFile(const std::string& kept, const std::string& path)
{
    std::vector<std::string> files = recentFileList(kept);
    std::erase(files, path);
    return joined(files);
}

} // namespace orbelin
