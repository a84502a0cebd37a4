#include "Settings.h"

#include "WinText.h"
#include "commands/Words.h"

#include <algorithm>

namespace orbelin::win32 {

namespace {

// Where QSettings("Orbelin", "Orbelin") keeps "group/name" on Windows: the group a key under
// Software\Orbelin\Orbelin, the name a value in it.
std::pair<std::wstring, std::wstring> settingPlace(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    std::wstring group = slash == std::string::npos ? std::wstring() : wide(name.substr(0, slash));
    std::replace(group.begin(), group.end(), L'/', L'\\');
    const std::wstring key = L"Software\\Orbelin\\Orbelin" + (group.empty() ? group : L"\\" + group);
    return {key, wide(slash == std::string::npos ? name : name.substr(slash + 1))};
}

// Earlier versions kept the page style as a number.
std::string rememberedNumber(const std::wstring& key, const std::wstring& value)
{
    DWORD number = 0;
    DWORD size = sizeof number;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_DWORD, nullptr, &number, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return number != 0 ? "true" : "false";
}

} // namespace

std::string Registry::remembered(const std::string& name) const
{
    const auto [key, value] = settingPlace(name);
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size < sizeof(wchar_t)) {
        return rememberedNumber(key, value);
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    text.resize(size / sizeof(wchar_t) - 1); // without the terminating NUL
    return utf8(text);
}

void Registry::remember(const std::string& name, const std::string& value)
{
    const auto [key, valueName] = settingPlace(name);
    const std::wstring text = wide(value);
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

Language systemWindowLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian : Language::English;
}

void chooseWindowLanguage(std::vector<std::wstring>& arguments)
{
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        rest.push_back(utf8(arguments[i]));
    }
    const std::optional<Language> forced = takeLanguageOption(rest);
    arguments.resize(std::min<std::size_t>(arguments.size(), 1));
    for (const std::string& argument : rest) {
        arguments.push_back(wide(argument));
    }
    chooseLanguage(windowLanguage(forced, Registry(), systemWindowLanguage()));
}

} // namespace orbelin::win32
