#include "commands/WindowSettings.h"

#include "commands/Words.h"

namespace orbelin {

PageStyle rememberedPageStyle(const SettingsStore& store)
{
    return store.remembered(setting::ModernPage) == "true" ? PageStyle::Modern : PageStyle::Classic;
}

void rememberPageStyle(SettingsStore& store, PageStyle style)
{
    store.remember(setting::ModernPage, style == PageStyle::Modern ? "true" : "false");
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
