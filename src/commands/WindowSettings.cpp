#include "commands/WindowSettings.h"

#include "commands/Words.h"

#include <algorithm>
#include <cstdio>

namespace orbelin {

OutputFormat rememberedPageStyle(const SettingsStore& store)
{
    return store.remembered(setting::ModernPage) == "true" ? OutputFormat::Modern : OutputFormat::Classic;
}

void rememberPageStyle(SettingsStore& store, OutputFormat style)
{
    store.remember(setting::ModernPage, style == OutputFormat::Modern ? "true" : "false");
}

std::optional<WindowPlace> rememberedWindowPlace(const SettingsStore& store)
{
    const std::string kept = store.remembered(setting::WindowPlace);
    WindowPlace place;
    char rest[8] = {};
    const int read =
        std::sscanf(kept.c_str(), "%d,%d,%d,%d,%7s", &place.left, &place.top, &place.width, &place.height, rest);
    if (read < 4 || place.width <= 0 || place.height <= 0) {
        return std::nullopt;
    }
    place.maximised = read == 5 && std::string_view(rest) == "max";
    return place;
}

void rememberWindowPlace(SettingsStore& store, const WindowPlace& place)
{
    store.remember(setting::WindowPlace, std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                                             std::to_string(place.width) + "," + std::to_string(place.height) +
                                             (place.maximised ? ",max" : ""));
}

WindowPlace fittedPlace(WindowPlace place, const WindowPlace& area)
{
    place.width = std::min(place.width, area.width);
    place.height = std::min(place.height, area.height);
    place.left = std::clamp(place.left, area.left, area.left + area.width - place.width);
    place.top = std::clamp(place.top, area.top, area.top + area.height - place.height);
    return place;
}

std::optional<Language> rememberedLanguage(const SettingsStore& store)
{
    return languageNamed(store.remembered(setting::Language));
}

void rememberLanguage(SettingsStore& store, std::optional<Language> language)
{
    store.remember(setting::Language, language ? std::string(languageCode(*language)) : std::string());
}

Language windowLanguage(std::optional<Language> forced, const SettingsStore& store, Language system)
{
    if (forced) {
        return *forced;
    }
    return rememberedLanguage(store).value_or(system);
}

std::optional<Language> takeLanguageOption(std::vector<std::string>& args)
{
    std::optional<Language> language;
    for (auto arg = args.begin(); arg != args.end();) {
        if (*arg == "--lang" && arg + 1 != args.end()) {
            language = languageNamed(arg[1]);
            arg = args.erase(arg, arg + 2);
        } else if (arg->starts_with("--lang=")) {
            language = languageNamed(std::string_view(*arg).substr(7));
            arg = args.erase(arg);
        } else {
            ++arg;
        }
    }
    return language;
}

} // namespace orbelin
