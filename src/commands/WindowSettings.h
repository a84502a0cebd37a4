#pragma once

#include "convert/Conversion.h"
#include "convert/Language.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelin {

// What the window keeps between runs, by a name such as "files/folder": Qt's settings file on
// Linux, the registry on Windows. Each window gives a thin store; the names and what their values
// mean are kept here, the same for both.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // Empty when nothing is kept under the name.
    virtual std::string remembered(const std::string& name) const = 0;
    virtual void remember(const std::string& name, const std::string& value) = 0;
};

namespace setting {
inline const std::string LastFolder = "files/folder";                  // the folder last used in a file chooser
inline const std::string ModernPage = "page/modern";                   // "true": create writes the modern page
inline const std::string ShuffledAnswers = "page/shuffle";             // "true": the modern page shuffles its answers
inline const std::string ShuffledQuestions = "page/shuffle-questions"; // "true": and its questions
inline const std::string Language = "window/language";                 // "ru", "en"; empty: the system's
inline const std::string RecentFiles = "files/recent"; // the files opened or saved last, newest first, one a line
inline const std::string WindowPlace =
    "window/place"; // "left,top,width,height" of the outer frame; "max" after it when maximised
} // namespace setting

// The page style create writes, as last chosen in the window.
OutputFormat rememberedPageStyle(const SettingsStore& store);
void rememberPageStyle(SettingsStore& store, OutputFormat style);

// The window's outer frame, caption bar included, as it stood when it was last closed.
struct WindowPlace
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool operator==(const WindowPlace&) const = default;
};
std::optional<WindowPlace> rememberedWindowPlace(const SettingsStore& store);
void rememberWindowPlace(SettingsStore& store, const WindowPlace& place);
// The place moved, and shrunk where it must, as little as it takes to lie wholly within `area` (the
// screen's free area), so the caption bar can always be reached.
WindowPlace fittedPlace(WindowPlace place, const WindowPlace& area);

// The window's language as chosen in its menu; nothing: the system's.
std::optional<Language> rememberedLanguage(const SettingsStore& store);
void rememberLanguage(SettingsStore& store, std::optional<Language> language);

// The language the window speaks: the one forced by --lang, else the one chosen in the menu, else
// the system's.
Language windowLanguage(std::optional<Language> forced, const SettingsStore& store, Language system);

// Takes "--lang ru", "--lang=en" and the like out of the window program's arguments (after its
// name); the language it names, nothing when it names none or is not there.
std::optional<Language> takeLanguageOption(std::vector<std::string>& args);

} // namespace orbelin
